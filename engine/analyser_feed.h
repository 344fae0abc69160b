#pragma once

// The channel's analyser history: the last kAnalyserLength output values
// scaled to full scale 1, kept while something reads them (the display's
// analyser). With no reader no block pays for it; once one comes back the
// history restarts from silence behind the next block.

#include <cstdint>

#include "engine/equalizer_state.h"

namespace velmora {

// The block's `count` output values enter the history.
void FeedAnalyser(const EqualizerState& state, ChannelState& channel, const double* output, int32_t count);
// The history becomes silence.
void ClearAnalyser(const EqualizerState& state, ChannelState& channel);

}  // namespace velmora
