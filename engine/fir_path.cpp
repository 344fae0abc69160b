#include "engine/fir_path.h"

#include <algorithm>

#include "dsp/primitives.h"
#include "engine/pin_convert.h"

namespace velmora {
namespace {

void CopyValues(double* dst, const double* src, int32_t count)
{
    VecCopy(src, dst, count);
}

bool FirPathReady(const EqualizerState& state, const ChannelState& channel)
{
    return channel.firHistory != nullptr && channel.firKernel != nullptr && channel.firOutput != nullptr &&
           state.firScratch != nullptr && state.fftSpec != nullptr;
}

// One overlap-save step over a window of 2·firLength samples, the older half
// and then firLength new ones; firLength results go to dst, which may be
// newer itself. Bypassed, the result is the window's middle: the input
// delayed by firLength/2, as the centred kernel delays it.
void FirWindowStep(EqualizerState& state, const ChannelState& channel, bool filtered, const double* older,
                   const double* newer, double* dst)
{
    const int32_t n = state.firLength;
    if (filtered) {
        FftOverlapSaveStep(older, newer, channel.firKernel, dst, state.firScratch, state.fftSpec, state.fftBuffer);
    } else {
        CopyValues(dst + (n - n / 2), newer, n / 2);
        CopyValues(dst, older + n / 2, n - n / 2);
    }
}

double* HistoryHalf(const EqualizerState& state, const ChannelState& channel, int32_t half)
{
    return channel.firHistory + (half == 0 ? 0 : state.firLength.Load());
}

// One step over the history, whose newer half holds firLength new samples;
// then the newer half becomes the older.
void FirStep(EqualizerState& state, ChannelState& channel, bool filtered, double* dst)
{
    const int32_t newer = channel.firNewerHalf == 0 ? 0 : 1;
    FirWindowStep(state, channel, filtered, HistoryHalf(state, channel, 1 - newer), HistoryHalf(state, channel, newer),
                  dst);
    channel.firNewerHalf = 1 - newer;
}

// Block b's window is blocks b-1 and b of the input, which lie side by side
// in src; the first block's older half is the history. Aligned, the older
// half of the history keeps the last block for the next piece; the other
// half is scratch.
void RunAligned(EqualizerState& state, ChannelState& channel, bool filtered, const double* src, int32_t count,
                double* dst)
{
    const int32_t n = state.firLength;
    const int32_t whole = count / n;
    for (int32_t b = 0; b < whole; ++b) {
        const double* older = b == 0 ? OlderFirHistory(state, channel) : src + (b - 1) * n;
        FirWindowStep(state, channel, filtered, older, src + b * n, dst + b * n);
    }
    if (whole > 0)
        CopyValues(OlderFirHistory(state, channel), src + (whole - 1) * n, n);
    VecZero(dst + whole * n, count - whole * n);
}

// The same with the results written over the input: the steps run from the
// last block back, so that each window is still intact when it is read. The
// last block goes to the other half of the history first, which becomes the
// older one once the first step has read the history.
void RunAlignedInPlace(EqualizerState& state, ChannelState& channel, bool filtered, double* samples, int32_t count)
{
    const int32_t n = state.firLength;
    const int32_t whole = count / n;
    if (whole > 0)
        CopyValues(HistoryHalf(state, channel, channel.firNewerHalf), samples + (whole - 1) * n, n);
    for (int32_t b = whole - 1; b >= 0; --b) {
        const double* older = b == 0 ? OlderFirHistory(state, channel) : samples + (b - 1) * n;
        FirWindowStep(state, channel, filtered, older, samples + b * n, samples + b * n);
    }
    if (whole > 0)
        channel.firNewerHalf = channel.firNewerHalf == 0 ? 1 : 0;
    VecZero(samples + whole * n, count - whole * n);
}

// take(pos, m, to) puts the piece's input samples [pos, pos + m) at `to`,
// always before the outputs [pos, pos + m) are written.
template <class Take>
void RunUnaligned(EqualizerState& state, ChannelState& channel, bool filtered, int32_t count, double* dst, Take take)
{
    const int32_t n = state.firLength;
    int32_t fill = std::clamp(channel.firFill, 0, n - 1);
    int32_t pos = 0;
    while (pos < count) {
        const int32_t m = std::min(n - fill, count - pos);
        take(pos, m, HistoryHalf(state, channel, channel.firNewerHalf) + fill);
        CopyValues(dst + pos, channel.firOutput + fill, m);
        pos += m;
        fill += m;
        if (fill == n) {
            FirStep(state, channel, filtered, channel.firOutput);
            fill = 0;
        }
    }
    channel.firInPos = 0;
    channel.firFill = fill;
}

}  // namespace

double* OlderFirHistory(const EqualizerState& state, const ChannelState& channel)
{
    return HistoryHalf(state, channel, channel.firNewerHalf == 0 ? 1 : 0);
}

void RunFirPath(EqualizerState& state, ChannelState& channel, int32_t n, double* dst)
{
    if (!FirPathReady(state, channel)) {
        VecZero(dst, n);
        return;
    }
    const bool filtered = state.bypass == 0 && channel.channelBypass == 0;
    if (state.blockAligned == 1)
        RunAligned(state, channel, filtered, state.inWork, n, dst);
    else
        RunUnaligned(state, channel, filtered, n, dst,
                     [&](int32_t pos, int32_t m, double* to) { CopyValues(to, state.inWork + pos, m); });
}

void RunAlignedFirOnSamples(EqualizerState& state, ChannelState& channel, const double* src, int32_t count, double* dst)
{
    if (!FirPathReady(state, channel)) {
        VecZero(dst, count);
        return;
    }
    const bool filtered = state.bypass == 0 && channel.channelBypass == 0;
    if (dst == src)
        RunAlignedInPlace(state, channel, filtered, dst, count);
    else
        RunAligned(state, channel, filtered, src, count, dst);
}

bool RunUnalignedFirFromPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, int32_t first,
                            int32_t count, double* dst)
{
    if (!FirPathReady(state, channel)) {
        VecZero(dst, count);
        return ReadPinOrSilence(in, first, count, state.inWork);
    }
    const bool filtered = state.bypass == 0 && channel.channelBypass == 0;
    bool silent = true;
    RunUnaligned(state, channel, filtered, count, dst, [&](int32_t pos, int32_t m, double* to) {
        silent = ReadPinOrSilence(in, first + pos, m, to) && silent;
    });
    return silent;
}

}  // namespace velmora
