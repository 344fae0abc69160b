#pragma once

#include <array>

namespace velmora::design {

inline constexpr int kCutSections = 4;
inline constexpr double kHighCutHz = 20000.0;
inline constexpr double kLowCutHz = 10.0;

// Four sections of six taps each (b0, b1, b2, a0, a1, a2), the BiquadInitAlloc
// layout; not normalised.
using CutFilterTaps = std::array<double, 6 * kCutSections>;

// 8th-order Butterworth filters by the bilinear transform with pre-warping.
// The high cut (20 kHz low-pass) is the identity when fs/2 <= 20000. Both
// expect sampleRate > 0.
CutFilterTaps HighCutTaps(double sampleRate);
CutFilterTaps LowCutTaps(double sampleRate);

}  // namespace velmora::design
