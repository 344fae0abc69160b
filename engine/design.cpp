#include "engine/design.h"

#include "dsp/design/biquad_design.h"
#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"

namespace velmora {
namespace {

// The channels a design call covers: one, all six for kAllChannels, none for
// any other value.
struct ChannelRange {
    int first;
    int end;
};

ChannelRange RangeOf(int channel)
{
    if (channel == kAllChannels)
        return {0, kChannelCount};
    if (channel >= 0 && channel < kChannelCount)
        return {channel, channel + 1};
    return {0, 0};
}

bool FirResourcesPresent(const EqualizerState& state, const ChannelState& channel)
{
    return channel.firKernel != nullptr && state.firScratch != nullptr && state.fftSpec != nullptr;
}

}  // namespace

void DesignBiquadEq(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket)
{
    if (sampleRate <= 0)
        return;
    const ScopedExclusive exclusive(bracket);
    const ChannelRange range = RangeOf(channel);
    for (int c = range.first; c < range.end; ++c) {
        ChannelState& target = state.channels[c];
        if (target.dirty != 1)
            continue;
        target.dirty = 0;
        for (int band = 0; band < kBandCount; ++band) {
            const design::BiquadTaps taps =
                design::BandTaps(band, state.bandFrequency[band], target.curve[band], sampleRate);
            if (target.bandFilter[band] != nullptr)
                IirSetTaps(taps.data(), target.bandFilter[band]);
        }
    }
}

void DesignFirEq(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket)
{
    const ScopedExclusive exclusive(bracket);
    const ChannelRange range = RangeOf(channel);
    for (int c = range.first; c < range.end; ++c) {
        ChannelState& target = state.channels[c];
        // Without its buffers a channel stays dirty, so the design after the
        // next CreateFirResources still covers it.
        if (target.dirty != 1 || !FirResourcesPresent(state, target))
            continue;
        target.dirty = 0;
        design::DesignFirKernel(target.firKernel, state.firLength, sampleRate, state.bandFrequency.data(),
                                target.curve.data(), state.firScratch, state.fftSpec, state.fftBuffer);
    }
}

void DesignActive(EqualizerState& state, int32_t sampleRate, int channel, ExclusiveBracket& bracket)
{
    if (state.algorithm == algorithm::kFir)
        DesignFirEq(state, sampleRate, channel, bracket);
    else
        DesignBiquadEq(state, sampleRate, channel, bracket);
}

}  // namespace velmora
