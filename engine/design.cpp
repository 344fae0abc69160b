#include "engine/design.h"

#include "dsp/design/biquad_design.h"
#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

FirKernelSource SourceOf(const EqualizerState& state, const EqCurve& curve, int32_t sampleRate)
{
    FirKernelSource source;
    source.valid = true;
    source.tapCount = state.firLength;
    source.sampleRate = sampleRate;
    source.plan = state.fftSpec;
    source.bandHz = state.bandFrequency;
    source.gainsDb = curve;
    return source;
}

// Compared bit for bit: equal bits give the design's exact bits, where -0 and
// 0 or two NaNs are not worth the thought.
bool SameBits(double a, double b)
{
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

template <size_t kCount>
bool SameBits(const std::array<double, kCount>& a, const std::array<double, kCount>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), [](double x, double y) { return SameBits(x, y); });
}

bool SameSource(const FirKernelSource& a, const FirKernelSource& b)
{
    return a.valid && b.valid && a.tapCount == b.tapCount && a.sampleRate == b.sampleRate && a.plan == b.plan &&
           SameBits(a.bandHz, b.bandHz) && SameBits(a.gainsDb, b.gainsDb);
}

// A channel that already holds the wanted kernel, or nullptr.
const ChannelState* HolderOf(const EqualizerState& state, const FirKernelSource& wanted, const ChannelState& target)
{
    for (const ChannelState& other : state.channels) {
        if (&other != &target && other.firKernel != nullptr && SameSource(other.kernelSource, wanted))
            return &other;
    }
    return nullptr;
}

// Channels often share a curve (linked channels, a new resolution, a fresh
// effect): a kernel copy costs a few microseconds where a design costs a
// fraction of a millisecond.
void DesignOrCopyFirKernel(EqualizerState& state, ChannelState& target, int32_t sampleRate, ExclusiveBracket& bracket)
{
    const FirKernelSource wanted = SourceOf(state, bracket.DesignCurve(target), sampleRate);
    if (const ChannelState* holder = HolderOf(state, wanted, target))
        std::memcpy(target.firKernel, holder->firKernel, static_cast<size_t>(state.firBlock) * sizeof(double));
    else
        design::DesignFirKernel(target.firKernel, state.firLength, sampleRate, state.bandFrequency.data(),
                                wanted.gainsDb.data(), state.firScratch, state.fftSpec, state.fftBuffer);
    target.kernelSource = wanted;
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
        const EqCurve curve = bracket.DesignCurve(target);
        for (int band = 0; band < kBandCount; ++band) {
            const design::BiquadTaps taps = design::BandTaps(band, state.bandFrequency[band], curve[band], sampleRate);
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
        DesignOrCopyFirKernel(state, target, sampleRate, bracket);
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
