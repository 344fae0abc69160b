/*
 * Builds a complete equalizer state from a setting and six curves, and frees it again. The
 * constructor fills in the plain settings first, because the creation routines that follow work on
 * that state; the object passes itself to the last of them as the bracket.
 */
#include "engine/standalone_equalizer.h"

#include "engine/filter_resources.h"

namespace velmora {

StandaloneEqualizer::StandaloneEqualizer(const EqualizerSetting& setting, const ChannelCurves& curvesDb)
    : state_(std::make_unique<EqualizerState>())
{
    EqualizerState& state = *state_;
    state.bandFrequency = kBandCentreHz;
    state.algorithm = setting.algorithm;
    state.firLength = setting.firLength;
    state.firBlock = 2 * setting.firLength;
    state.highCut = setting.highCut ? 1 : 0;
    state.lowCut = setting.lowCut ? 1 : 0;
    // The curves have to be in place before CreateFirResources designs from them.
    for (int c = 0; c < kChannelCount; ++c)
        state.channels[c].curve = curvesDb[static_cast<size_t>(c)];
    CreateCutFilters(state, setting.sampleRate);
    CreateBandFilters(state);
    // Marks every channel dirty and designs it with the active algorithm.
    CreateFirResources(state, setting.sampleRate, *this);
}

// Frees in the reverse order of creation; state_ itself goes only after this body.
StandaloneEqualizer::~StandaloneEqualizer()
{
    FreeFirResources(*state_);
    FreeBandFilters(*state_);
    FreeCutFilters(*state_);
}

}  // namespace velmora
