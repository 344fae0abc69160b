#include "engine/fir_path.h"

#include <algorithm>

#include "dsp/primitives.h"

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

// One overlap-save step over the history, whose upper half holds firLength
// new samples; firLength results go to dst, then the new half becomes the old.
void FirStep(EqualizerState& state, ChannelState& channel, bool filtered, double* dst)
{
    const int32_t n = state.firLength;
    double* history = channel.firHistory;
    if (filtered) {
        FftFwdRealToPack(history, state.firScratch, state.fftSpec, state.fftBuffer);
        PackMulInPlace(channel.firKernel, state.firScratch, state.firBlock);
        FftInvPackToRealInPlace(state.firScratch, state.fftSpec, state.fftBuffer);
        CopyValues(dst, state.firScratch + n, n);
    } else {
        CopyValues(dst, history + n / 2, n);
    }
    CopyValues(history, history + n, n);
}

void RunAligned(EqualizerState& state, ChannelState& channel, bool filtered, int32_t count)
{
    const int32_t n = state.firLength;
    const int32_t whole = count / n;
    for (int32_t b = 0; b < whole; ++b) {
        CopyValues(channel.firHistory + n, state.inWork + b * n, n);
        FirStep(state, channel, filtered, state.outWork + b * n);
    }
    VecZero(state.outWork + whole * n, count - whole * n);
}

void RunUnaligned(EqualizerState& state, ChannelState& channel, bool filtered, int32_t count)
{
    const int32_t n = state.firLength;
    int32_t fill = std::clamp(channel.firFill, 0, n - 1);
    int32_t pos = 0;
    while (pos < count) {
        const int32_t m = std::min(n - fill, count - pos);
        CopyValues(channel.firHistory + n + fill, state.inWork + pos, m);
        CopyValues(state.outWork + pos, channel.firOutput + fill, m);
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

void RunFirPath(EqualizerState& state, ChannelState& channel, int32_t n)
{
    if (!FirPathReady(state, channel)) {
        VecZero(state.outWork, n);
        return;
    }
    const bool filtered = state.bypass == 0 && channel.channelBypass == 0;
    if (state.blockAligned == 1)
        RunAligned(state, channel, filtered, n);
    else
        RunUnaligned(state, channel, filtered, n);
}

}  // namespace velmora
