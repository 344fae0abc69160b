#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/equalizer_state.h"

namespace velmora {

// The FIR resolution the effect makes of a request: clamped to
// kFirLengthMin..kFirLengthMax, then raised to a power of two.
inline int32_t EffectiveFirLength(int32_t requested)
{
    const int32_t clamped = std::clamp(requested, kFirLengthMin, kFirLengthMax);
    int32_t length = kFirLengthMin;
    while (length < clamped)
        length *= 2;
    return length;
}

}  // namespace velmora
