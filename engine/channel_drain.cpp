/*
 * Tests whether a channel still holds signal, and wipes it. The test follows the switches through
 * the cut stage and then the equalizer stage, reading just the memory the current mode uses. The
 * wipe ignores the switches, so nothing old is left for another mode to emit.
 */
#include "engine/channel_drain.h"

#include "dsp/primitives.h"
#include "engine/filter_resources.h"

namespace velmora {
namespace {

// Two values per section: four-section cut cascades, order-2 band filters.
constexpr int32_t kCutLineLength = 8;
constexpr int32_t kBandLineLength = 2;

bool AllBelow(const double* values, int32_t count, double level)
{
    // A missing buffer holds no signal, so it cannot keep a channel from counting as drained.
    if (values == nullptr || count <= 0)
        return true;
    double minimum = 0.0;
    double maximum = 0.0;
    VecMinMax(values, count, &minimum, &maximum);
    return maximum < level && minimum > -level;
}

bool StateBelow(const IirState* filter, int32_t lineLength, double level)
{
    if (filter == nullptr)
        return true;
    // Sized for the longer cut line; a band filter has two values, and lineLength keeps the unset
    // rest out of the test.
    double line[kCutLineLength];
    IirGetDelayLine(filter, line);
    return AllBelow(line, lineLength, level);
}

bool CutStageBelow(const EqualizerState& state, const ChannelState& channel, double level)
{
    if (state.bypass != 0)
        return AllBelow(channel.cutDelay, kCutDelayLength, level);
    return (state.highCut == 0 || StateBelow(channel.highCutFilter, kCutLineLength, level)) &&
           (state.lowCut == 0 || StateBelow(channel.lowCutFilter, kCutLineLength, level));
}

bool EqualizerStageBelow(const EqualizerState& state, const ChannelState& channel, double level)
{
    if (state.algorithm == algorithm::kFir) {
        // Unaligned blocks gather across calls, so for them firOutput can hold signal as well as
        // the history.
        return AllBelow(channel.firHistory, state.firBlock, level) &&
               (state.blockAligned == 1 || AllBelow(channel.firOutput, state.firLength, level));
    }
    // Either bypass puts the delay line at the start of firHistory in the filters' place, so their
    // states are not asked.
    if (state.bypass != 0 || channel.channelBypass != 0)
        return AllBelow(channel.firHistory, kBiquadBypassDelay, level);
    for (const IirState* filter : channel.bandFilter)
        if (!StateBelow(filter, kBandLineLength, level))
            return false;
    return true;
}

void ZeroIfPresent(double* values, int32_t count)
{
    if (values != nullptr)
        VecZero(values, count);
}

}  // namespace

bool NothingLeftToEmit(const EqualizerState& state, const ChannelState& channel, double level)
{
    return CutStageBelow(state, channel, level) && EqualizerStageBelow(state, channel, level);
}

void ClearPipeline(const EqualizerState& state, ChannelState& channel)
{
    ZeroIfPresent(channel.firHistory, state.firBlock);
    ZeroIfPresent(channel.firOutput, state.firLength);
    ResetBandFilterLines(channel);
    ResetCutFilterLines(channel, true, true);
    VecZero(channel.cutDelay, kCutDelayLength);
    VecZero(channel.analyserHistory, kAnalyserLength);
}

}  // namespace velmora
