/*
 * Keeps a sliding window of a channel's scaled output, oldest value first, with analyserCurrent
 * telling whether the window joins on to the next block.
 */
#include "engine/analyser_feed.h"

#include "dsp/primitives.h"

namespace velmora {

void FeedAnalyser(const EqualizerState& state, ChannelState& channel, const double* output, int32_t count)
{
    if (state.analyserInUse == 0) {
        channel.analyserCurrent = 0;
        return;
    }
    double* history = channel.analyserHistory;
    // A block this long replaces the whole window, so analyserCurrent need not be looked at: 10000
    // values leave numbers 1808 to 9999.
    if (count >= kAnalyserLength) {
        VecMulConst(output + (count - kAnalyserLength), state.fullScaleInv, history, kAnalyserLength);
    } else {
        // A history left while nobody read it holds nothing of the output
        // since: silence stands in for it.
        if (channel.analyserCurrent == 1)
            VecCopy(history + count, history, kAnalyserLength - count);
        else
            VecZero(history, kAnalyserLength - count);
        VecMulConst(output, state.fullScaleInv, history + (kAnalyserLength - count), count);
    }
    channel.analyserCurrent = 1;
}

void ClearAnalyser(const EqualizerState& state, ChannelState& channel)
{
    if (state.analyserInUse == 0) {
        // The old values stay; the cleared flag keeps FeedAnalyser from shifting them on.
        channel.analyserCurrent = 0;
        return;
    }
    VecZero(channel.analyserHistory, kAnalyserLength);
    channel.analyserCurrent = 1;
}

}  // namespace velmora
