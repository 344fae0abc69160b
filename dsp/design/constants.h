#pragma once

namespace velmora::design {

// Written out rather than taken from <numbers> so the designs read as their
// formulas do.
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

}  // namespace velmora::design
