#pragma once

// The sample rates the commands' --rate takes, for runs that have no audio
// file to give one.

#include <cstdint>

namespace velmora::host::cli {

inline constexpr int32_t kRateMinHz = 8000;
inline constexpr int32_t kRateMaxHz = 384000;
// The rate of editor and response without --rate.
inline constexpr int32_t kDefaultRateHz = 44100;

}  // namespace velmora::host::cli
