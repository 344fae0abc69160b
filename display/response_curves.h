#pragma once

// The numbers behind the display's four curves for one channel, with no
// window: the "band" staircase, the "smooth" target, the measured "real"
// response on the response grid, and the analyser's "FFT" levels on its own
// grid. Every array is made with the object; nothing is allocated per
// update or per frame.

#include <cstdint>
#include <memory>

#include "dsp/analyser/analyser_frame.h"
#include "dsp/response/band_staircase.h"
#include "dsp/response/log_grid.h"
#include "dsp/response/target_curve.h"
#include "engine/equalizer_state.h"
#include "engine/exclusive.h"
#include "engine/response_meter.h"

namespace velmora {

// n points of x and y, ready for the graph's SetCurveData.
struct CurvePoints {
    int32_t count = 0;
    const double* x = nullptr;
    const double* y = nullptr;
};

class ResponseCurves {
public:
    explicit ResponseCurves(const BandTable& bandHz);
    ~ResponseCurves();
    ResponseCurves(const ResponseCurves&) = delete;
    ResponseCurves& operator=(const ResponseCurves&) = delete;

    // The response grid for the rate and the current half, and the analyser grid.
    void SetDisplaySampleRate(double sampleRate);
    // responseHalf for the algorithm (8192 for the biquad, firLength for the
    // FIR) and the response grid for it at the current rate.
    void RebuildResponseGrid(int32_t algorithm, int32_t firLength);

    CurvePoints Band(const EqCurve& curve);
    CurvePoints Smooth(const EqCurve& curve);
    // The channel's filters as they run now, measured inside one host
    // bracket. When the resolution changed since the grid was built, the grid
    // follows the measured half first. Count 0 when nothing was measured.
    CurvePoints Real(EqualizerState& state, int channel, ExclusiveBracket& bracket);

    // One analyser frame of the channel's history (copied inside the host
    // bracket) on the plot's scale.
    CurvePoints AnalyserFrame(const EqualizerState& state, int channel, ExclusiveBracket& bracket,
                              const analyser::FrameSettings& settings);
    // The levels kept for smoothing over time, cleared.
    void ClearAnalyserLevels();

    double displayRate = 0.0;
    int32_t responseHalf = 0;
    response::LogGrid responseGrid;
    response::LogGrid analyserGrid;

private:
    BandTable bandHz_;
    double bandX_[response::kStaircasePoints] = {};
    double bandY_[response::kStaircasePoints] = {};
    double targetX_[response::kTargetPoints] = {};
    double targetY_[response::kTargetPoints] = {};
    ResponseMeter meter_;
    std::unique_ptr<analyser::FrameBuffers> frame_;
    std::unique_ptr<double[]> history_;
    std::unique_ptr<double[]> analyserLevels_;
    double analyserY_[response::kGridPoints] = {};
    FftSpec* analyserSpec_ = nullptr;
    std::unique_ptr<uint8_t[]> analyserBuffer_;
};

}  // namespace velmora
