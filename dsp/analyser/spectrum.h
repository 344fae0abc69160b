#pragma once

// The steps of one analyser frame: the output history's spectrum as
// amplitudes, smoothed across frequency, in dB, smoothed over time and mapped
// from the user's floor onto the plot's ±24 dB.

#include <cstdint>

namespace velmora::analyser {

inline constexpr int32_t kFftLength = 8192;  // the analyser history's length
inline constexpr int32_t kBins = kFftLength / 2;
// 1/4096: a full-scale sine centred on a bin gives an amplitude of 1.
inline constexpr double kAmplitudeScale = 0.000244140625;
inline constexpr double kAmplitudeFloor = 1e-18;
// 20·log10(kAmplitudeFloor): the level of silence.
inline constexpr double kSilenceDb = -360.0;
inline constexpr double kDbPerNeper = 8.685889638065;  // 20 / ln 10
inline constexpr double kNewFrameWeight = 0.35;
inline constexpr double kOldFrameWeight = 0.65;
inline constexpr double kPlotTopDb = 24.0;

// The smoothing window's edges as frequency ratios: 2^(-1/24) and 2^(1/24).
double SmoothLow();
double SmoothHigh();

// values: a packed spectrum of 2·bins values; afterwards values[0 .. bins)
// hold |Xk|/4096 + 1e-18, k = 0 .. bins - 1 (the Nyquist value is dropped).
void PackToAmplitudes(double* values, int32_t bins);

// dst[i] = mean of src over bins i - d .. i + d, d = floor(i·(high - low)),
// the window cut to end at bin 4095; bins with d = 0 (below 18) are copied.
void SmoothSpectrum(const double* src, double* dst, double low, double high);

// Amplitudes to dB in place: natural log times 20/ln 10.
void AmplitudesToDb(double* values, int32_t count);

// A non-finite level (a NaN or infinite sample in the history) becomes the
// silence level, so that it cannot enter the levels kept for smoothing.
void ReplaceNonFinite(double* levels, int32_t count);

// out = levels·0.35 + previous·0.65, and previous = out. levels and previous
// are scaled in place on the way.
void SmoothOverTime(double* levels, double* previous, double* out, int32_t count);

// A level of floorDb lands on -24 (the bottom of the plot), 0 dB on +24.
// floorDb < 0.
void MapFromFloor(double* levels, int32_t count, int32_t floorDb);

}  // namespace velmora::analyser
