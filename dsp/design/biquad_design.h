#pragma once

#include <array>

namespace velmora::design {

// One second-order section in the IirInitAlloc/IirSetTaps layout for order 2:
// b0, b1, b2, a0, a1, a2.
using BiquadTaps = std::array<double, 6>;

inline constexpr BiquadTaps kIdentityTaps = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};

// The lowest band is a 5-octave bell centred far below its table frequency so
// that it lifts everything from a few hertz up to about the second band.
inline constexpr double kBand0CentreHz = 3.906;
inline constexpr double kBand0WidthOctaves = 5.0;
inline constexpr double kBandWidthOctaves = 0.3333333333333333;
// 2^(1/6): a band is dropped once its upper third-octave edge reaches Nyquist.
inline constexpr double kUpperEdgeRatio = 1.122462048309;

// Cookbook peaking section, bandwidth in octaves, gain as a linear amplitude
// factor; normalised so that a0 = 1. A centre exactly at fs/2 is the identity.
BiquadTaps PeakingTaps(double centreHz, double widthOctaves, double linearGain, double sampleRate);

// The taps of band `band` (0..29) of a channel: band 0 special-cased, bands
// whose upper edge reaches Nyquist the identity. sampleRate must be > 0.
BiquadTaps BandTaps(int band, double bandCentreHz, double gainDb, double sampleRate);

}  // namespace velmora::design
