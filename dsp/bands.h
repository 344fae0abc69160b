#pragma once

// The equalizer's bands: 30 on the 1/3-octave grid, 24.8 Hz first. The
// designs, the engine, every file format and the editor count them.

namespace velmora {

inline constexpr int kBandCount = 30;

}  // namespace velmora
