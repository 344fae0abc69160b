#pragma once

// Turning curves into filters. Only channels whose dirty flag is 1 are
// redesigned (and their flag cleared); each design runs inside the host's
// exclusive section, which is entered and left even when no channel is dirty.

#include "engine/equalizer_state.h"
#include "engine/exclusive.h"

namespace velmora {

inline constexpr int kAllChannels = -1;

// 30 peaking sections per channel, loaded with IirSetTaps (delay lines kept).
// A sample rate of 0 or less does nothing at all, not even the bracket.
void DesignBiquadEq(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket);
// The linear-phase FIR kernel of firLength taps as a packed spectrum in firKernel.
void DesignFirEq(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket);
// The design of the active algorithm.
void DesignActive(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket);

}  // namespace velmora
