/*
 * Measures the response of a channel's live filters into one buffer and copies a channel's
 * analyser history, both inside the host's exclusive bracket. Measure picks the biquad or the FIR
 * route by the active algorithm; either route adds the switched-on cut filters, checks that their
 * delay lines fit saved_ and leaves its levels in buffer_. The next successful measurement
 * overwrites those levels, so a caller reads LevelsDb before measuring again.
 */
#include "engine/response_meter.h"

#include <algorithm>

#include "dsp/primitives.h"
#include "dsp/response/measurement.h"

namespace velmora {

namespace {

constexpr int kResponseOrder = 14;  // 2 · kBiquadResponseHalf points
constexpr int32_t kBufferLength = std::max(response::kImpulseLength, 2 * kFirLengthMax);
// Every band plus both cuts, so the array in MeasureBiquad cannot overflow.
constexpr int32_t kMaxMeasuredStates = kBandCount + 2;

// kResponseOrder has to follow any change of these two: 2^14 = 16384 = 2 · 8192.
static_assert(2 * kBiquadResponseHalf == response::kImpulseLength);

}  // namespace

ResponseMeter::ResponseMeter() : buffer_(new double[kBufferLength]())
{
    FftInitAlloc(&responseSpec_, kResponseOrder, kFftDivInvByN, 0);
    int bytes = 0;
    FftGetBufSize(responseSpec_, &bytes);
    // With a size of 0 responseBuffer_ stays null.
    if (bytes > 0)
        responseBuffer_ = new uint8_t[static_cast<size_t>(bytes)];
}

ResponseMeter::~ResponseMeter()
{
    delete[] responseBuffer_;
    FftFree(responseSpec_);
    delete[] buffer_;
}

int32_t ResponseMeter::Measure(EqualizerState& state, int channel, ExclusiveBracket& bracket)
{
    if (channel < 0 || channel >= kChannelCount)
        return 0;
    // Taken before the algorithm is read and held until the measurement returns, so the choice and
    // the filters belong together.
    const ScopedExclusive exclusive(bracket);
    ChannelState& target = state.channels[channel];
    return state.algorithm == algorithm::kFir ? MeasureFir(state, target) : MeasureBiquad(state, target);
}

// The cut filters switched on, high cut first; a missing one is left out.
int32_t ResponseMeter::CollectCuts(const EqualizerState& state, const ChannelState& target, IirState** states) const
{
    int32_t count = 0;
    if (state.highCut != 0 && target.highCutFilter != nullptr)
        states[count++] = target.highCutFilter;
    if (state.lowCut != 0 && target.lowCutFilter != nullptr)
        states[count++] = target.lowCutFilter;
    return count;
}

int32_t ResponseMeter::MeasureBiquad(EqualizerState& state, ChannelState& target)
{
    IirState* states[kMaxMeasuredStates];
    int32_t count = 0;
    for (IirState* band : target.bandFilter) {
        if (band != nullptr)
            states[count++] = band;
    }
    // The cuts are appended behind the bands found, so null bands leave no gaps.
    count += CollectCuts(state, target, states + count);
    if (responseSpec_ == nullptr || response::DelayLineTotal(states, count) > kMeasuredDelayCapacity)
        return 0;
    response::MeasureIirResponseDb(buffer_, response::kImpulseLength, states, count, saved_, responseSpec_,
                                   responseBuffer_);
    return kBiquadResponseHalf;
}

int32_t ResponseMeter::MeasureFir(EqualizerState& state, ChannelState& target)
{
    const int32_t firBlock = state.firBlock;
    // firBlock is also checked against buffer_, which receives the result.
    if (target.firKernel == nullptr || state.fftSpec == nullptr || firBlock <= 0 || firBlock > kBufferLength)
        return 0;
    IirState* cuts[2];
    const int32_t cutCount = CollectCuts(state, target, cuts);
    if (response::DelayLineTotal(cuts, cutCount) > kMeasuredDelayCapacity)
        return 0;
    response::MeasureFirResponseDb(target.firKernel, firBlock, cuts, cutCount, saved_, state.fftSpec,
                                   state.fftBuffer, buffer_);
    // A firBlock of 8192 gives 4096 levels.
    return firBlock / 2;
}

void CopyAnalyserHistory(const EqualizerState& state, int channel, double* dst, ExclusiveBracket& bracket)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    const ScopedExclusive exclusive(bracket);
    VecCopy(state.channels[channel].analyserHistory, dst, kAnalyserLength);
}

}  // namespace velmora
