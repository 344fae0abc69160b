#pragma once

#include <cstdint>

#include "engine/equalizer_state.h"
#include "engine/pin_buffer.h"

namespace velmora {

// The FIR equalizer of one channel over n samples of inWork into dst (outWork,
// or the output pin itself), by overlap-save with FFT length firBlock. A bypassed channel passes through
// the same blocking delayed by firLength/2, the kernel's own delay.
//
// Aligned blocks (blockAligned 1) run one FIR step per whole sub-block of
// firLength samples, latency firLength/2; a remainder that does not fill a
// sub-block is not taken in and its outputs are zero. Unaligned blocks are
// gathered across calls in firOutput, latency firLength + firLength/2.
void RunFirPath(EqualizerState& state, ChannelState& channel, int32_t n, double* dst);
// The half of firHistory the next FIR step reads as its older half; with
// aligned blocks, the last block taken.
double* OlderFirHistory(const EqualizerState& state, const ChannelState& channel);
// The same for aligned blocks over `count` finite samples of src (the input
// pin's own, say); dst is src itself or does not overlap it.
void RunAlignedFirOnSamples(EqualizerState& state, ChannelState& channel, const double* src, int32_t count,
                            double* dst);
// The same for unaligned blocks, taking samples [first, first + count) of
// the input pin straight into the history, as the blocking reaches them;
// true when they were silence. dst may be the input pin's own samples, but
// must not overlap them otherwise.
bool RunUnalignedFirFromPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, int32_t first,
                            int32_t count, double* dst);

}  // namespace velmora
