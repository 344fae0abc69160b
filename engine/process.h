#pragma once

#include "engine/equalizer_state.h"
#include "engine/pin_buffer.h"

namespace velmora {

// One host block: six input pins to six output pins. Always returns 1.
// Allocates nothing, takes no lock, never designs; runs with denormals off.
//
// Block rules the host does not fix:
// - without work buffers (before Start, or a block length of 0 or less at
//   Start) or at a sample rate of 0 nothing is read or written;
// - an input count of 0 or less leaves the channel and its output untouched;
// - a block longer than the work buffers runs in pieces that fit them;
// - output samples beyond the input count are written as silence;
// - with blockAligned 1 a block that is not a multiple of firLength gives
//   silence for its remainder, which does not enter the FIR history.
int32_t ProcessBlock(EqualizerState& state, int32_t sampleRate, PinBuffer* const* inputs,
                     PinBuffer* const* outputs);

}  // namespace velmora
