#include "engine/process.h"

#include <algorithm>

#include "dsp/primitives.h"
#include "engine/analyser_feed.h"
#include "engine/bypass_path.h"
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

void RunCutStage(EqualizerState& state, ChannelState& channel, double* work, int32_t count)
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
            IirFilterCascadeInPlace(work, count, cuts, used);
        return;
    }
    // The bypassed cascades are replaced by their nominal group delay.
    const int32_t delay = kCutDelayPerFilter * ((state.highCut != 0 ? 1 : 0) + (state.lowCut != 0 ? 1 : 0));
    DelayThroughLine(work, count, channel.cutDelay, delay, state.cutDelayScratch);
}

// The biquads filter the work buffer in place: their result stays there.
double* RunBiquadPath(EqualizerState& state, ChannelState& channel, double* work, int32_t count)
{
    if (state.bypass == 0 && channel.channelBypass == 0)
        IirFilterCascadeInPlace(work, count, channel.bandFilter, kBandCount);
    else if (channel.firHistory != nullptr)
        DelayThroughLine(work, count, channel.firHistory, kBiquadBypassDelay, state.eqDelayScratch);
    return work;
}

// The samples [first, first + count) of a float64 pin that holds them all,
// else null.
double* Float64Samples(const PinBuffer* pin, int32_t first, int32_t count)
{
    if (pin == nullptr || pin->data == nullptr || SampleKindOf(pin->format) != SampleKind::kFloat64 ||
        first + count > pin->count)
        return nullptr;
    return static_cast<double*>(pin->data) + first;
}

// A float64 output pin that holds the whole piece takes the FIR path's
// result itself; otherwise it goes to outWork and is converted from there.
// The input is in inWork by then, so an in-place pin loses nothing.
double* FirResultBuffer(EqualizerState& state, const PinBuffer* out, int32_t first, int32_t count)
{
    double* samples = Float64Samples(out, first, count);
    return samples != nullptr ? samples : state.outWork;
}

// Writing dst[0, count) cannot overwrite input not yet read: dst is the
// input pin's own samples from `first` on, or lies outside the input pin
// (whose extent is taken at the widest sample kind).
bool WritableWhileReading(const PinBuffer& in, int32_t first, const double* dst, int32_t count)
{
    if (in.data == nullptr)
        return true;
    if (dst == static_cast<const double*>(in.data) + first && SampleKindOf(in.format) == SampleKind::kFloat64)
        return true;
    const auto inStart = reinterpret_cast<uintptr_t>(in.data);
    const auto inEnd = inStart + static_cast<uintptr_t>(in.count) * sizeof(double);
    const auto dstStart = reinterpret_cast<uintptr_t>(dst);
    const auto dstEnd = dstStart + static_cast<uintptr_t>(count) * sizeof(double);
    return inEnd <= dstStart || dstEnd <= inStart;
}

// The biquad path works in place, so a float64 output pin that holds the
// piece can be its work buffer when the input read into it loses nothing.
double* BiquadWorkBuffer(EqualizerState& state, const PinBuffer& in, const PinBuffer* out, int32_t first, int32_t count)
{
    double* samples = Float64Samples(out, first, count);
    return samples != nullptr && WritableWhileReading(in, first, samples, count) ? samples : state.inWork;
}

// FIR blocks with no cut stage read the input pin itself.
bool FirReadsPin(const EqualizerState& state, const PinBuffer& in, int32_t first, const double* result, int32_t count)
{
    return state.algorithm == algorithm::kFir && state.highCut == 0 && state.lowCut == 0 &&
           WritableWhileReading(in, first, result, count);
}

// Aligned blocks read every input block twice, as the newer and then the
// older half of a window, so the result is the input's own samples or lies
// apart from them; and the pin's samples are used as they are only when all
// are finite.
// *silent tells whether they were silence; false when the piece cannot run so.
bool RunAlignedFromPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, int32_t first, int32_t count,
                       double* result, bool* silent)
{
    const double* src = Float64Samples(&in, first, count);
    if (src == nullptr)
        return false;
    const auto from = reinterpret_cast<uintptr_t>(src), to = reinterpret_cast<uintptr_t>(result);
    const auto bytes = static_cast<uintptr_t>(count) * sizeof(double);
    if (from != to && from < to + bytes && to < from + bytes)
        return false;
    double minimum = 0.0;
    double maximum = 0.0;
    bool finite = false;
    VecMinMaxAllFinite(src, count, &minimum, &maximum, &finite);
    if (!finite)
        return false;
    RunAlignedFirOnSamples(state, channel, src, count, result);
    *silent = minimum == 0.0 && maximum == 0.0;
    return true;
}

// The master gain, the analyser and the drain test after the path ran.
const double* FinishPiece(EqualizerState& state, ChannelState& channel, const PinBuffer& in, double* result,
                          int32_t count, bool silent)
{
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

// A piece whose input needs no work buffer runs straight from the input
// pin; null when the piece is not one.
const double* RunFromPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, PinBuffer* out,
                         int32_t first, int32_t count)
{
    bool silent = false;
    if (DelayPinToPin(state, channel, in, out, first, count, &silent))
        return FinishPiece(state, channel, in, static_cast<double*>(out->data) + first, count, silent);
    double* result = FirResultBuffer(state, out, first, count);
    if (!FirReadsPin(state, in, first, result, count))
        return nullptr;
    if (state.blockAligned == 1) {
        if (!RunAlignedFromPin(state, channel, in, first, count, result, &silent))
            return nullptr;
    } else {
        silent = RunUnalignedFirFromPin(state, channel, in, first, count, result);
    }
    return FinishPiece(state, channel, in, result, count, silent);
}

const double* RunThroughWorkBuffers(EqualizerState& state, ChannelState& channel, const PinBuffer& in, PinBuffer* out,
                                    int32_t first, int32_t count)
{
    const bool fir = state.algorithm == algorithm::kFir;
    double* work = fir ? state.inWork : BiquadWorkBuffer(state, in, out, first, count);
    const bool silent = ReadPinOrSilence(in, first, count, work);
    // A drained channel has nothing left to emit, and its analyser history
    // is already clear.
    if (silent && channel.drained == 1)
        return nullptr;
    channel.drained = 0;
    RunCutStage(state, channel, work, count);
    double* result = nullptr;
    if (fir) {
        result = FirResultBuffer(state, out, first, count);
        RunFirPath(state, channel, count, result);
    } else {
        result = RunBiquadPath(state, channel, work, count);
    }
    return FinishPiece(state, channel, in, result, count, silent);
}

// One piece of a channel's block from the input pin; returns the buffer that
// holds the piece's output (a work buffer, or the output pin's own samples),
// or null when the output is silence.
const double* RunPiece(EqualizerState& state, ChannelState& channel, const PinBuffer& in, PinBuffer* out, int32_t first,
                       int32_t count)
{
    if (state.mute != 0) {
        // Muted: silence out, and no filter state advances; nothing then
        // depends on the input.
        ClearAnalyser(state, channel);
        return nullptr;
    }
    // A drained channel goes through the work buffers, which skip silence
    // cheaply.
    if (channel.drained == 0) {
        if (const double* result = RunFromPin(state, channel, in, out, first, count))
            return result;
    }
    return RunThroughWorkBuffers(state, channel, in, out, first, count);
}

// A null result is silence.
void WriteOutput(const double* result, PinBuffer* out, int32_t first, int32_t count)
{
    if (out == nullptr || out->data == nullptr || first >= out->count)
        return;
    const SampleKind kind = SampleKindOf(out->format);
    const int32_t written = std::min(count, out->count - first);
    if (result == nullptr)
        ZeroPinSamples(kind, first, written, *out);
    else
        WritePinSamples(result, kind, first, written, *out);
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
