#pragma once

// How much each level does: level 1 is quick enough for every test run on
// both targets, level 5 is the full matrix.

#include <array>

namespace velmora::host::validate {

inline constexpr int kLevelMin = 1;
inline constexpr int kLevelMax = 5;

// The value for a level, 1..5.
template <typename Value>
Value ForLevel(int level, const std::array<Value, kLevelMax>& values)
{
    const int clamped = level < kLevelMin ? kLevelMin : (level > kLevelMax ? kLevelMax : level);
    return values[static_cast<size_t>(clamped - 1)];
}

}  // namespace velmora::host::validate
