#include "engine/filter_resources.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "dsp/design/biquad_design.h"
#include "dsp/design/cut_filter_design.h"
#include "dsp/primitives.h"
#include "engine/design.h"

namespace velmora {
namespace {

constexpr int kBandFilterOrder = 2;

// calloc, not a zero-filled new[]: fresh pages from the system are zero
// already, and a buffer left untouched then costs no page at all (most of an
// effect's FIR lines belong to channels that no pin ever feeds).
double* NewZeroed(int32_t count)
{
    return static_cast<double*>(std::calloc(static_cast<size_t>(count), sizeof(double)));
}

void FreeArray(double*& values)
{
    std::free(values);
    values = nullptr;
}

void FreeState(IirState*& filter)
{
    if (filter != nullptr)
        IirFree(filter);
    filter = nullptr;
}

void ZeroValues(double* values, int32_t count)
{
    if (values != nullptr)
        VecZero(values, count);
}

void ResetFirPosition(ChannelState& channel)
{
    channel.firInPos = 0;
    channel.firFill = 0;
    channel.firNewerHalf = 1;
}

// After Start every line of a channel is zero, which is what a drained
// channel is: leading silence then skips the path, and a channel that no pin
// feeds costs nothing. That gives the path's own bits except for unaligned
// FIR blocks, whose gathering phase a skipped piece would shift.
bool StartsDrained(const EqualizerState& state)
{
    return state.algorithm != algorithm::kFir || state.blockAligned == 1;
}

int FftOrder(int32_t fftLength)
{
    return static_cast<int>(std::floor(std::log(static_cast<double>(fftLength)) / std::log(2.0) + 0.0001));
}

}  // namespace

void AllocateWorkBuffers(EqualizerState& state, int32_t blockLength)
{
    FreeWorkBuffers(state);
    if (blockLength > 0) {
        state.inWork = NewZeroed(blockLength);
        state.outWork = NewZeroed(blockLength);
        if (state.inWork == nullptr || state.outWork == nullptr)
            FreeWorkBuffers(state);
        else
            state.workLength = blockLength;
    }
    UpdateBlockAligned(state, state.workLength);
    // The FIR output goes with the history: left over, the first blocks of
    // the new run would replay the end of the previous one. Fresh lines are
    // left untouched where the channels start drained (the pages of a channel
    // no pin feeds are then never touched); elsewhere the path's first step
    // reads them, and zeroing now is the cheaper first touch.
    const bool zeroLines = !state.firLinesZero || !StartsDrained(state);
    for (ChannelState& channel : state.channels) {
        ResetBandFilterLines(channel);
        if (zeroLines) {
            ZeroValues(channel.firHistory, state.firBlock);
            ZeroValues(channel.firOutput, state.firLength);
        }
        ResetFirPosition(channel);
    }
    // From here on a Process may write the lines.
    state.firLinesZero = false;
}

void UpdateBlockAligned(EqualizerState& state, int32_t blockLength)
{
    state.blockAligned = blockLength > 0 && state.firLength > 0 && blockLength % state.firLength == 0 ? 1 : 0;
}

void FreeWorkBuffers(EqualizerState& state)
{
    FreeArray(state.inWork);
    FreeArray(state.outWork);
    state.workLength = 0;
}

void CreateCutFilters(EqualizerState& state, int32_t sampleRate)
{
    FreeCutFilters(state);
    if (sampleRate <= 0)
        return;
    const design::CutFilterTaps highCut = design::HighCutTaps(sampleRate);
    const design::CutFilterTaps lowCut = design::LowCutTaps(sampleRate);
    for (ChannelState& channel : state.channels) {
        BiquadInitAlloc(&channel.highCutFilter, highCut.data(), design::kCutSections, nullptr);
        BiquadInitAlloc(&channel.lowCutFilter, lowCut.data(), design::kCutSections, nullptr);
    }
}

void FreeCutFilters(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        FreeState(channel.highCutFilter);
        FreeState(channel.lowCutFilter);
    }
}

void CreateBandFilters(EqualizerState& state)
{
    FreeBandFilters(state);
    for (ChannelState& channel : state.channels) {
        for (IirState*& filter : channel.bandFilter)
            IirInitAlloc(&filter, design::kIdentityTaps.data(), kBandFilterOrder, nullptr);
    }
}

void FreeBandFilters(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        for (IirState*& filter : channel.bandFilter)
            FreeState(filter);
    }
}

void CreateFirResources(EqualizerState& state, int32_t sampleRate, ExclusiveBracket& bracket)
{
    FreeFirResources(state);
    state.firScratch = NewZeroed(state.firBlock);
    FftInitAlloc(&state.fftSpec, FftOrder(state.firBlock), kFftDivInvByN, 0);
    int bufferBytes = 0;
    FftGetBufSize(state.fftSpec, &bufferBytes);
    if (bufferBytes > 0)
        state.fftBuffer = new (std::nothrow) uint8_t[static_cast<size_t>(bufferBytes)];
    // Process writes the lines only while work buffers exist; without them
    // the fresh lines stay zero until the next AllocateWorkBuffers.
    state.firLinesZero = state.inWork == nullptr;
    for (int c = 0; c < kChannelCount; ++c) {
        ChannelState& channel = state.channels[c];
        channel.firHistory = NewZeroed(state.firBlock);
        channel.firKernel = NewZeroed(state.firBlock);
        channel.firOutput = NewZeroed(state.firLength);
        ResetFirPosition(channel);
        channel.dirty = 1;
        DesignActive(state, sampleRate, c, bracket);
    }
}

void FreeFirResources(EqualizerState& state)
{
    FreeArray(state.firScratch);
    if (state.fftSpec != nullptr)
        FftFree(state.fftSpec);
    state.fftSpec = nullptr;
    delete[] state.fftBuffer;
    state.fftBuffer = nullptr;
    for (ChannelState& channel : state.channels) {
        FreeArray(channel.firHistory);
        FreeArray(channel.firKernel);
        FreeArray(channel.firOutput);
        channel.kernelSource = FirKernelSource{};
    }
}

// The first 60 history values are the bypass line only in biquad mode; in FIR
// mode they are FIR history that the bypassed path goes on using.
void ResetBypassLines(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        VecZero(channel.cutDelay, kCutDelayLength);
        if (state.algorithm == algorithm::kBiquad)
            ZeroValues(channel.firHistory, kBiquadBypassDelay);
    }
}

void ResetAfterUnmute(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        ResetBandFilterLines(channel);
        ZeroValues(channel.firHistory, state.firBlock);
        ZeroValues(channel.firOutput, state.firLength);
        ResetFirPosition(channel);
    }
}

void ResetForFirAlgorithm(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        ResetFirPosition(channel);
        ZeroValues(channel.firHistory, state.firBlock);
        ZeroValues(channel.firOutput, state.firLength);
    }
}

void ResetForBiquadAlgorithm(EqualizerState& state)
{
    for (ChannelState& channel : state.channels) {
        ZeroValues(channel.firHistory, state.firLength);
        ResetBandFilterLines(channel);
    }
}

void ResetBandFilterLines(ChannelState& channel)
{
    for (IirState* filter : channel.bandFilter) {
        if (filter != nullptr)
            IirSetDelayLine(filter, nullptr);
    }
}

void ResetForStart(const EqualizerState& state, ChannelState& channel)
{
    VecZero(channel.analyserHistory, kAnalyserLength);
    ResetCutFilterLines(channel, true, true);
    VecZero(channel.cutDelay, kCutDelayLength);
    channel.drained = StartsDrained(state) ? 1 : 0;
}

void ResetCutFilterLines(ChannelState& channel, bool highCut, bool lowCut)
{
    if (highCut && channel.highCutFilter != nullptr)
        IirSetDelayLine(channel.highCutFilter, nullptr);
    if (lowCut && channel.lowCutFilter != nullptr)
        IirSetDelayLine(channel.lowCutFilter, nullptr);
}

}  // namespace velmora
