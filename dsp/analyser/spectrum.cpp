/*
 * Provides the separate steps that turn a packed spectrum into plot levels, most of them working
 * in place. Their order matters: amplitudes are smoothed before the logarithm, and non-finite
 * levels are replaced before any blending over time.
 */
#include "dsp/analyser/spectrum.h"

#include <algorithm>
#include <cmath>

#include "dsp/vector_ops.h"

namespace velmora::analyser {

namespace {
constexpr double kSmoothExponent = 0.041666666666666664;  // 1/24
}  // namespace

double SmoothLow()
{
    return std::pow(0.5, kSmoothExponent);
}

double SmoothHigh()
{
    return std::pow(2.0, kSmoothExponent);
}

void PackToAmplitudes(double* values, int32_t bins)
{
    // Bin 0 is stored as a single real value with no imaginary part.
    values[0] = std::fabs(values[0]) * kAmplitudeScale + kAmplitudeFloor;
    // Bin k reads values 2k-1 and 2k, never below k: increasing k is safe in place.
    for (int32_t k = 1; k < bins; ++k) {
        const double re = values[2 * k - 1];
        const double im = values[2 * k];
        values[k] = std::sqrt(re * re + im * im) * kAmplitudeScale + kAmplitudeFloor;
    }
}

// Averages each bin with d neighbours on either side, d growing with frequency. The ratio is about
// 0.0578, so bins up to 17 pass unchanged and bin 100 averages 95 to 105.
void SmoothSpectrum(const double* src, double* dst, double low, double high)
{
    const double widthRatio = high - low;
    for (int32_t i = 0; i < kBins; ++i) {
        auto d = static_cast<int32_t>(std::floor(i * widthRatio));
        // Near the top the window narrows: bin 4000 of 4096 gets d = 96 instead of 231.
        if (i + d > kBins)
            d = kBins - i;
        const int32_t lo = std::max(i - d, 0);
        const int32_t hi = std::min(i + d, kBins - 1);
        double sum = 0.0;
        VecSum(src + lo, hi - lo + 1, &sum);
        dst[i] = sum / (hi - lo + 1);
    }
}

void AmplitudesToDb(double* values, int32_t count)
{
    VecLnInPlace(values, count);
    VecMulConstInPlace(kDbPerNeper, values, count);
}

// A NaN or infinity let through would stay in SmoothOverTime's previous frame for good.
void ReplaceNonFinite(double* levels, int32_t count)
{
    for (int32_t k = 0; k < count; ++k) {
        if (!std::isfinite(levels[k]))
            levels[k] = kSilenceDb;
    }
}

void SmoothOverTime(double* levels, double* previous, double* out, int32_t count)
{
    VecMulConstInPlace(kNewFrameWeight, levels, count);
    VecMulConstInPlace(kOldFrameWeight, previous, count);
    VecAdd(levels, previous, out, count);
    VecCopy(out, previous, count);
}

// floorDb must be negative. With -80, a level of -80 maps to -kPlotTopDb, -40 to 0 and 0 to
// +kPlotTopDb; lower levels are not clamped.
void MapFromFloor(double* levels, int32_t count, int32_t floorDb)
{
    const double floor = floorDb;
    VecAddConstInPlace(-floor, levels, count);
    VecMulConstInPlace(2.0 * kPlotTopDb / -floor, levels, count);
    VecAddConstInPlace(-kPlotTopDb, levels, count);
}

}  // namespace velmora::analyser
