#pragma once

#include <cstdint>

namespace velmora::response {

// 1e-18 is added to every magnitude before its logarithm: silence becomes
// -360 dB instead of -inf.
inline constexpr double kLogFloor = 1e-18;

// A packed spectrum of `length` values becomes, in place, length/2 levels in
// dB: |X0|, then |Xk| for k = 1 .. length/2 - 1. The Nyquist value is dropped
// and the upper half of the buffer is left as it was.
void PackToDb(double* buffer, int32_t length);

}  // namespace velmora::response
