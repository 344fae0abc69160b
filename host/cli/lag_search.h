#pragma once

// The constant lag between two recordings of the same signal, found as the
// peak of their cross-correlation (by FFT) over the channels' sum.

#include <cstdint>
#include <vector>

namespace velmora::host::cli {

// How many frames later the signal stands in b than in a (negative: earlier),
// within ±maxLagFrames. a and b are interleaved frames of the same channel
// count; only their first kLagSearchFrames frames are looked at. 0 when
// either holds nothing but silence.
int64_t FindLag(const std::vector<double>& a, const std::vector<double>& b, int channels, int64_t maxLagFrames);

inline constexpr int64_t kLagSearchFrames = int64_t{1} << 20;

}  // namespace velmora::host::cli
