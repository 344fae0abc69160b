#pragma once

#include <cstdint>

namespace velmora::host::cli {

// The display's analyser timer: one frame every 120 ms while the effect runs.
inline constexpr double kAnalyserTickSeconds = 0.120;
// Frames older than this many ticks before the moment shown weigh less than
// 0.65^80 ≈ 1e-15 of their level in the smoothed curve: they are not drawn.
inline constexpr int64_t kAnalyserSettlingTicks = 80;

}  // namespace velmora::host::cli
