#pragma once

// Creating, resetting and freeing what the audio path runs on. None of these
// talk to the host; callers that change what a running Process may see wrap
// them in the host's exclusive section.

#include "engine/equalizer_state.h"
#include "engine/exclusive.h"

namespace velmora {

// Work buffers of blockLength zeroed doubles each, band-filter delay lines,
// FIR history and FIR output reset, blockAligned recomputed for the buffers
// made. Frees earlier work buffers first. A block length of 0 or less gives
// no work buffers.
void AllocateWorkBuffers(EqualizerState& state, int32_t blockLength);
void FreeWorkBuffers(EqualizerState& state);
// blockAligned = 1 when blockLength is positive and a multiple of firLength.
void UpdateBlockAligned(EqualizerState& state, int32_t blockLength);

// The 20 kHz low-pass and 10 Hz high-pass cascades of every channel for the
// sample rate; a rate of 0 or less leaves them null.
void CreateCutFilters(EqualizerState& state, int32_t sampleRate);
void FreeCutFilters(EqualizerState& state);

// The 180 band filters as identity order-2 filters.
void CreateBandFilters(EqualizerState& state);
void FreeBandFilters(EqualizerState& state);

// FIR buffers and the FFT plan for the current firLength/firBlock; every
// channel is marked dirty and designed with the active algorithm.
void CreateFirResources(EqualizerState& state, int32_t sampleRate, ExclusiveBracket& bracket);
void FreeFirResources(EqualizerState& state);

// The resets that switching a setting implies, per channel.
void ResetBypassLines(EqualizerState& state);          // bypass switched: cut delay, biquad bypass line
void ResetAfterUnmute(EqualizerState& state);          // mute switched off
void ResetForFirAlgorithm(EqualizerState& state);      // before the FIR design
void ResetForBiquadAlgorithm(EqualizerState& state);   // before the biquad design
void ResetBandFilterLines(ChannelState& channel);
// What Start clears per channel after the work buffers and the design:
// analyser history, cut-filter delay lines and cut delay; the channel then
// starts drained where a drained channel's silence is the path's own.
void ResetForStart(const EqualizerState& state, ChannelState& channel);
// The delay lines of the chosen cut cascades (a switched-on cut starts from rest).
void ResetCutFilterLines(ChannelState& channel, bool highCut, bool lowCut);

}  // namespace velmora
