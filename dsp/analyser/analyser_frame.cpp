/*
 * Turns a block of samples into plot levels: transform, amplitudes, smoothing across bins, dB,
 * optional smoothing over time, then mapping and interpolation onto the grid.
 */
#include "dsp/analyser/analyser_frame.h"

#include "dsp/fft.h"
#include "dsp/vector_ops.h"

namespace velmora::analyser {

int32_t ComputeAnalyserFrame(const double* history, FrameBuffers& buffers, double* levels,
                             const FrameSettings& settings, const FftSpec* plan, uint8_t* fftBuffer,
                             const response::LogGrid& grid, double* y)
{
    double* spectrum = buffers.spectrum;
    FftFwdRealToPack(history, spectrum, plan, fftBuffer);
    PackToAmplitudes(spectrum, kBins);
    SmoothSpectrum(spectrum, buffers.smoothed, SmoothLow(), SmoothHigh());
    AmplitudesToDb(buffers.smoothed, kBins);
    ReplaceNonFinite(buffers.smoothed, kBins);
    // Either branch leaves the frame in spectrum. Mapping comes afterwards, so the kept levels
    // stay in dB whatever the floor is.
    if (settings.smoothInTime)
        SmoothOverTime(buffers.smoothed, levels, spectrum, kBins);
    else
        VecCopy(buffers.smoothed, spectrum, kBins);
    MapFromFloor(spectrum, kBins, settings.floorDb);
    return response::InterpolateOnGrid(grid, spectrum, kBins, y);
}

}  // namespace velmora::analyser
