#pragma once

// The host of an effect made directly in a test or benchmark: it answers the
// stream queries (the pin value 0, the sample rate) and ignores every other
// opcode.

#include <cstdint>

#include "shell/qv_types.h"

namespace velmora::testing {

template <int32_t kSampleRate>
int32_t QuietHost(QVEffect*, int32_t opcode, intptr_t a, intptr_t)
{
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 0 : kSampleRate;
    return 0;
}

}  // namespace velmora::testing
