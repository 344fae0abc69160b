#pragma once

// When a channel may skip a silent block. Silence in is not silence out
// while the channel still holds signal: its FIR history and output, the
// bypass and cut delay lines and the IIR states carry the tail of what came
// before. A channel is drained once everything its active path holds has
// fallen below kDrainLevel of the pin's full scale; it is then cleared to
// exact zero, so that silent blocks may give silence without running the
// path and what follows starts from rest.

#include "engine/equalizer_state.h"

namespace velmora {

// -320 dB. A biquad's states understate what it still has to emit: the free
// response of a low band can exceed them by 60 dB (24.8 Hz at 192 kHz), and
// the later bands and the master gain add up to 48 dB more. At this level
// the tail the shortcut drops stays below -200 dB of full scale.
inline constexpr double kDrainLevel = 1e-16;

// True when every delay line and filter state of the path that the current
// switches select is below `level` in magnitude.
bool NothingLeftToEmit(const EqualizerState& state, const ChannelState& channel, double level);

// Every delay line and filter state of the channel, and its analyser
// history, to zero; the FIR blocking position is kept.
void ClearPipeline(const EqualizerState& state, ChannelState& channel);

}  // namespace velmora
