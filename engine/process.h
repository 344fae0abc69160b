#pragma once

#include "engine/equalizer_state.h"
#include "engine/pin_buffer.h"

namespace velmora {

// One host block: six input pins to six output pins. Always returns 1.
// Allocates nothing, takes no lock, never designs.
int32_t ProcessBlock(EqualizerState& state, int32_t sampleRate, PinBuffer* const* inputs,
                     PinBuffer* const* outputs);

}  // namespace velmora
