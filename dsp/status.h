#pragma once

#include <cstdint>

namespace velmora {

// Every primitive returns one of these. Negative values are errors (nothing
// was computed); positive values are warnings (the whole vector was processed).
inline constexpr int32_t kStsNoErr = 0, kStsSizeErr = -6, kStsNullPtrErr = -8, kStsMemAllocErr = -9,
                         kStsDivByZeroErr = -10, kStsFftOrderErr = -15, kStsFftFlagErr = -16,
                         kStsContextMatchErr = -17, kStsBadLevelErr = -19, kStsOrderErr = -25,
                         kStsLnZeroArg = 7, kStsLnNegArg = 8;

}  // namespace velmora
