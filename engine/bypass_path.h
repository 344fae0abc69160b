#pragma once

// A bypassed channel without cut delay is a pure delay: the equalizer's own
// (60 samples for the biquads, firLength/2 for aligned FIR blocks), through
// the same history the full path keeps. Between float64 pins that are one
// and the same or do not overlap it runs in one pass from the input pin to
// the output pin, with the same samples and the same history as the path
// through the work buffers.

#include <cstdint>

#include "engine/equalizer_state.h"
#include "engine/pin_buffer.h"

namespace velmora {

// Samples [first, first + count) of both pins. False, with nothing touched,
// when the piece does not qualify; otherwise the output pin holds the
// delayed input (master gain not yet applied) and *silent says whether the
// input was silence.
bool DelayPinToPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, PinBuffer* out, int32_t first,
                   int32_t count, bool* silent);

}  // namespace velmora
