#include "engine/process.h"

#include <algorithm>

#include "dsp/primitives.h"
#include "engine/channel_drain.h"
#include "engine/delay_line.h"
#include "engine/fir_path.h"
#include "engine/pin_convert.h"

namespace velmora {
namespace {

constexpr int32_t kCutDelayPerFilter = 8;

bool WorkBuffersPresent(const EqualizerState& state)
{
    return state.inWork != nullptr && state.outWork != nullptr && state.workLength > 0;
}

// A host block longer than the work buffers runs in pieces that fit them. In
// aligned FIR mode a piece stays a whole number of FIR blocks.
int32_t PieceLength(const EqualizerState& state)
{
    const int32_t n = state.firLength;
    if (state.algorithm == algorithm::kFir && state.blockAligned == 1 && n > 0 && state.workLength >= n)
        return state.workLength - state.workLength % n;
    return state.workLength;
}

// inWork = samples [first, first + count) of the pin; true when they are
// silent. A pin without data or of no known format is silence.
bool ReadInput(EqualizerState& state, const PinBuffer& in, int32_t first, int32_t count)
{
    const SampleKind kind = SampleKindOf(in.format);
    if (in.data == nullptr || kind == SampleKind::kUnknown) {
        VecZero(state.inWork, count);
        return true;
    }
    return ReadPinSamples(in, kind, first, count, state.inWork);
}

void RunCutStage(EqualizerState& state, ChannelState& channel, int32_t count)
{
    if (state.bypass == 0) {
        // One fused pass over both cascades gives the results of one filter
        // call after the other.
        IirState* cuts[2];
        int32_t used = 0;
        if (state.highCut != 0 && channel.highCutFilter != nullptr)
            cuts[used++] = channel.highCutFilter;
        if (state.lowCut != 0 && channel.lowCutFilter != nullptr)
            cuts[used++] = channel.lowCutFilter;
        if (used > 0)
            IirFilterCascadeInPlace(state.inWork, count, cuts, used);
        return;
    }
    // The bypassed cascades are replaced by their nominal group delay.
    const int32_t delay = kCutDelayPerFilter * ((state.highCut != 0 ? 1 : 0) + (state.lowCut != 0 ? 1 : 0));
    DelayThroughLine(state.inWork, count, channel.cutDelay, delay, state.cutDelayScratch);
}

// The biquads filter inWork in place: their result stays there.
double* RunBiquadPath(EqualizerState& state, ChannelState& channel, int32_t count)
{
    if (state.bypass == 0 && channel.channelBypass == 0)
        IirFilterCascadeInPlace(state.inWork, count, channel.bandFilter, kBandCount);
    else if (channel.firHistory != nullptr)
        DelayThroughLine(state.inWork, count, channel.firHistory, kBiquadBypassDelay, state.eqDelayScratch);
    return state.inWork;
}

void FeedAnalyser(const EqualizerState& state, ChannelState& channel, const double* result, int32_t count)
{
    double* history = channel.analyserHistory;
    if (count >= kAnalyserLength) {
        VecMulConst(result + (count - kAnalyserLength), state.fullScaleInv, history, kAnalyserLength);
        return;
    }
    VecCopy(history + count, history, kAnalyserLength - count);
    VecMulConst(result, state.fullScaleInv, history + (kAnalyserLength - count), count);
}

// A float64 output pin that holds the whole piece takes the FIR path's
// result itself; otherwise it goes to outWork and is converted from there.
// The input is in inWork by then, so an in-place pin loses nothing.
double* FirResultBuffer(EqualizerState& state, const PinBuffer* out, int32_t first, int32_t count)
{
    if (out != nullptr && out->data != nullptr && SampleKindOf(out->format) == SampleKind::kFloat64 &&
        first + count <= out->count)
        return static_cast<double*>(out->data) + first;
    return state.outWork;
}

// One piece of a channel's block from the input pin; returns the buffer that
// holds the piece's output (a work buffer, or the output pin's own samples).
const double* RunPiece(EqualizerState& state, ChannelState& channel, const PinBuffer& in, const PinBuffer* out,
                       int32_t first, int32_t count)
{
    const bool silent = ReadInput(state, in, first, count);
    if (state.mute != 0) {
        // Muted: silence out, and no filter state advances.
        VecZero(state.outWork, count);
        VecZero(channel.analyserHistory, kAnalyserLength);
        return state.outWork;
    }
    // A drained channel has nothing left to emit, and its analyser history
    // is already clear.
    if (silent && channel.drained == 1) {
        VecZero(state.outWork, count);
        return state.outWork;
    }
    channel.drained = 0;
    RunCutStage(state, channel, count);
    double* result = nullptr;
    if (state.algorithm == algorithm::kFir) {
        result = FirResultBuffer(state, out, first, count);
        RunFirPath(state, channel, count, result);
    } else {
        result = RunBiquadPath(state, channel, count);
    }
    VecMulConstInPlace(state.masterGain, result, count);
    FeedAnalyser(state, channel, result, count);
    // Silence in while the tail played out: once nothing is left, start
    // the next sound from exact zero.
    if (silent && NothingLeftToEmit(state, channel, kDrainLevel * PinFullScale(SampleKindOf(in.format)))) {
        ClearPipeline(state, channel);
        channel.drained = 1;
    }
    return result;
}

void WriteOutput(const double* result, PinBuffer* out, int32_t first, int32_t count)
{
    if (out == nullptr || out->data == nullptr || first >= out->count)
        return;
    WritePinSamples(result, SampleKindOf(out->format), first, std::min(count, out->count - first), *out);
}

void ProcessChannel(EqualizerState& state, ChannelState& channel, const PinBuffer* in, PinBuffer* out)
{
    if (in == nullptr || in->count <= 0)
        return;
    // A drained channel whose pins carry no data has nothing to read, emit
    // or advance: what a piece would do is zero buffers nobody reads.
    if (in->data == nullptr && channel.drained == 1 && (out == nullptr || out->data == nullptr))
        return;
    const int32_t blockLength = in->count;
    const int32_t pieceLength = PieceLength(state);
    for (int32_t first = 0; first < blockLength; first += pieceLength) {
        const int32_t count = std::min(pieceLength, blockLength - first);
        WriteOutput(RunPiece(state, channel, *in, out, first, count), out, first, count);
    }
    // Output samples the input block did not cover get silence, not whatever
    // an earlier channel left in outWork.
    if (out != nullptr && out->data != nullptr && out->count > blockLength)
        ZeroPinSamples(SampleKindOf(out->format), blockLength, out->count - blockLength, *out);
}

}  // namespace

int32_t ProcessBlock(EqualizerState& state, int32_t sampleRate, PinBuffer* const* inputs,
                     PinBuffer* const* outputs)
{
    if (sampleRate == 0 || !WorkBuffersPresent(state) || inputs == nullptr || outputs == nullptr)
        return 1;
    const ScopedDenormalsOff denormalsOff;
    for (int c = 0; c < kChannelCount; ++c)
        ProcessChannel(state, state.channels[c], inputs[c], outputs[c]);
    return 1;
}

}  // namespace velmora
