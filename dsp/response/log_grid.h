#pragma once

#include <cstdint>

namespace velmora::response {

// The display's frequency axis: 200 points evenly spaced in log10(Hz) from
// 22 Hz to 22 kHz.
inline constexpr int32_t kGridPoints = 200;
inline constexpr double kGridLowHz = 22.0;
inline constexpr double kGridHighHz = 22000.0;

// A grid over the bins of an FFT of length 2·half: x in log10(Hz), y for the
// curve's values, bin the fractional bin index of each point. Points
// start <= j < end are used.
struct LogGrid {
    double x[kGridPoints] = {};
    double y[kGridPoints] = {};
    double bin[kGridPoints] = {};
    int32_t start = 0;
    int32_t end = 0;
};

// x, bin positions and the used range for `half` bins at sampleRate. The
// range ends one point before the first point above Nyquist (never below 0),
// or at 199 when no point lies above it, so the last point below Nyquist and
// the 22 kHz point are never used. A rate of 0 or less uses no point.
void ComputeLogGrid(LogGrid& grid, int32_t half, double sampleRate);

// y[j - start] for every used point j: values (valueCount of them, one a bin)
// interpolated linearly at the point's bin position. Returns the number of
// points written, end - start.
int32_t InterpolateOnGrid(const LogGrid& grid, const double* values, int32_t valueCount, double* y);

}  // namespace velmora::response
