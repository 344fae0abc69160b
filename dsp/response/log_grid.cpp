/*
 * Lays a logarithmic frequency axis over FFT bins and resamples a curve with one value a bin onto
 * it. ComputeLogGrid must run first: it sets the bin positions and the range that
 * InterpolateOnGrid walks.
 */
#include "dsp/response/log_grid.h"

#include <cmath>

namespace velmora::response {

namespace {

int32_t UsedEnd(const LogGrid& grid, double sampleRate)
{
    if (sampleRate <= 0.0)
        return 0;
    const double nyquistLog = std::log10(sampleRate / 2.0);
    // Relies on x rising with j. At 32000 Hz point 190 is the first above 16 kHz, so end is 189
    // and point 188 the last one used.
    for (int32_t j = 0; j < kGridPoints; ++j) {
        if (grid.x[j] > nyquistLog)
            return j > 0 ? j - 1 : 0;
    }
    return kGridPoints - 1;
}

}  // namespace

void ComputeLogGrid(LogGrid& grid, int32_t half, double sampleRate)
{
    const double low = std::log10(kGridLowHz);
    const double step = (std::log10(kGridHighHz) - low) / (kGridPoints - 1);
    const double binsPerHz = sampleRate > 0.0 ? 2.0 * half / sampleRate : 0.0;
    for (int32_t j = 0; j < kGridPoints; ++j) {
        grid.x[j] = low + j * step;
        grid.bin[j] = std::pow(10.0, grid.x[j]) * binsPerHz;
    }
    grid.start = 0;
    // Must follow the loop, because UsedEnd reads the x values just written.
    grid.end = UsedEnd(grid, sampleRate);
}

int32_t InterpolateOnGrid(const LogGrid& grid, const double* values, int32_t valueCount, double* y)
{
    for (int32_t j = grid.start; j < grid.end; ++j) {
        const double position = grid.bin[j];
        const auto i0 = static_cast<int32_t>(position);
        // Used points lie below Nyquist, so i0 + 1 is a bin; the guard keeps
        // a grid made for another length from reading past the values.
        if (i0 + 1 >= valueCount) {
            y[j - grid.start] = values[valueCount - 1];
            continue;
        }
        // Position 10.25 gives three quarters of value 10 plus one quarter of value 11.
        y[j - grid.start] = values[i0] + (position - i0) * (values[i0 + 1] - values[i0]);
    }
    return grid.end - grid.start;
}

}  // namespace velmora::response
