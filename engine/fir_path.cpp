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

// One overlap-save step over a window of 2·firLength samples, the old half
// and then firLength new ones; firLength results go to dst.
void FirWindowStep(EqualizerState& state, const ChannelState& channel, bool filtered, const double* window, double* dst)
{
    const int32_t n = state.firLength;
    if (filtered) {
        FftFwdRealToPack(window, state.firScratch, state.fftSpec, state.fftBuffer);
        PackMulInPlace(channel.firKernel, state.firScratch, state.firBlock);
        FftInvPackToRealInPlace(state.firScratch, state.fftSpec, state.fftBuffer);
        CopyValues(dst, state.firScratch + n, n);
    } else {
        CopyValues(dst, window + n / 2, n);
    }
}

// One step over the history, whose upper half holds firLength new samples;
// then the new half becomes the old.
void FirStep(EqualizerState& state, ChannelState& channel, bool filtered, double* dst)
{
    const int32_t n = state.firLength;
    FirWindowStep(state, channel, filtered, channel.firHistory, dst);
    CopyValues(channel.firHistory, channel.firHistory + n, n);
}

// Within a piece, block b's window is blocks b-1 and b of the input, which
// lie side by side in inWork: only the first block goes through the history,
// and only the last is kept in it (in both halves, as after FirStep).
void RunAligned(EqualizerState& state, ChannelState& channel, bool filtered, int32_t count)
{
    const int32_t n = state.firLength;
    const int32_t whole = count / n;
    double* history = channel.firHistory;
    for (int32_t b = 0; b < whole; ++b) {
        if (b == 0)
            CopyValues(history + n, state.inWork, n);
        const double* window = b == 0 ? history : state.inWork + (b - 1) * n;
        FirWindowStep(state, channel, filtered, window, state.outWork + b * n);
    }
    if (whole > 0) {
        CopyValues(history, state.inWork + (whole - 1) * n, n);
        CopyValues(history + n, history, n);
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
