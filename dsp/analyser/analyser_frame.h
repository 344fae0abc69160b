#pragma once

#include <cstdint>

#include "dsp/analyser/spectrum.h"
#include "dsp/response/log_grid.h"

namespace velmora {
struct FftSpec;
}

namespace velmora::analyser {

// The arrays one frame works in, made once with their owner: nothing is
// allocated per frame.
struct FrameBuffers {
    double spectrum[kFftLength] = {};  // FFT output, then amplitudes, then mapped levels
    double smoothed[kBins] = {};       // smoothed amplitudes, then dB
};

struct FrameSettings {
    bool smoothInTime = false;
    int32_t floorDb = -80;
};

// One frame from an 8192-sample history (no window applied): the levels on
// the plot at the used points of grid (a grid for 4096 bins), in y from index
// 0. levels holds the previous frame in dB (4096 values); it is updated only
// when smoothing in time. plan: a real FFT of 8192 points without forward
// scaling. Returns the number of points written.
int32_t ComputeAnalyserFrame(const double* history, FrameBuffers& buffers, double* levels,
                             const FrameSettings& settings, const FftSpec* plan, uint8_t* fftBuffer,
                             const response::LogGrid& grid, double* y);

}  // namespace velmora::analyser
