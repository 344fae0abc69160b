#include "engine/bypass_path.h"

#include <algorithm>

#include "dsp/primitives.h"
#include "engine/fir_path.h"
#include "engine/pin_convert.h"

namespace velmora {
namespace {

// Where the equalizer's delay line lies and what the input leaves in it.
struct DelayPlan {
    const double* line;  // `delay` values, oldest first
    int32_t delay;
    double* kept;  // receives the last `keep` input values taken
    int32_t keep;
    int32_t taken;  // input samples that enter the line; the rest of the piece is silence out
};

// The cut stage does nothing: bypassed with no cut filter switched on (no
// delay), or only the channel bypassed with no cut filter running.
bool CutStageIsIdentity(const EqualizerState& state)
{
    return state.highCut == 0 && state.lowCut == 0;
}

bool FirDelayPlan(const EqualizerState& state, ChannelState& channel, int32_t count, DelayPlan* plan)
{
    const int32_t n = state.firLength;
    const bool ready = channel.firHistory != nullptr && channel.firKernel != nullptr && channel.firOutput != nullptr &&
                       state.firScratch != nullptr && state.fftSpec != nullptr;
    // Only aligned blocks are a plain delay of the piece; unaligned ones
    // gather across calls.
    if (!ready || state.blockAligned != 1 || n <= 0 || count < n)
        return false;
    // The aligned history's older half holds the last block taken.
    double* last = OlderFirHistory(state, channel);
    *plan = {last + n / 2, n - n / 2, last, n, count - count % n};
    return true;
}

bool BiquadDelayPlan(ChannelState& channel, int32_t count, DelayPlan* plan)
{
    if (channel.firHistory == nullptr || count < kBiquadBypassDelay)
        return false;
    *plan = {channel.firHistory, kBiquadBypassDelay, channel.firHistory, kBiquadBypassDelay, count};
    return true;
}

bool Overlap(const double* a, const double* b, int32_t count)
{
    const auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    const auto bytes = static_cast<uintptr_t>(count) * sizeof(double);
    return x < y + bytes && y < x + bytes;
}

// Finite copy of src into dst, widening [*low, *high] to what was written.
void CopyFinite(const double* src, double* dst, int32_t count, double* low, double* high)
{
    if (count <= 0)
        return;
    double minimum = 0.0;
    double maximum = 0.0;
    VecCopyFiniteMinMax(src, dst, count, &minimum, &maximum);
    *low = minimum < *low ? minimum : *low;
    *high = maximum > *high ? maximum : *high;
}

// The line first, then the input behind it; the line takes the input's end
// only once it has been read out.
bool RunDelay(const DelayPlan& plan, const double* src, double* dst, int32_t count, double* scratch)
{
    double low = 0.0;
    double high = 0.0;
    VecCopy(plan.line, dst, plan.delay);
    CopyFinite(src, dst + plan.delay, plan.taken - plan.delay, &low, &high);
    CopyFinite(src + (plan.taken - plan.keep), plan.kept, plan.keep, &low, &high);
    // What is not taken is silence out, but its samples count for the
    // silence test all the same.
    if (count > plan.taken) {
        CopyFinite(src + plan.taken, scratch, count - plan.taken, &low, &high);
        VecZero(dst + plan.taken, count - plan.taken);
    }
    return low == 0.0 && high == 0.0;
}

// The same over samples that are the input and the output at once: the
// values the line keeps (and those not taken, for the silence test) are read
// first; then the samples move up by the delay in chunks from the end back,
// each chunk's source still unread, and the line fills the front.
bool RunDelayInPlace(const DelayPlan& plan, double* samples, int32_t count, double* scratch)
{
    double low = 0.0;
    double high = 0.0;
    CopyFinite(samples + (plan.taken - plan.keep), scratch, plan.keep, &low, &high);
    if (count > plan.taken) {
        CopyFinite(samples + plan.taken, scratch + plan.keep, count - plan.taken, &low, &high);
        VecZero(samples + plan.taken, count - plan.taken);
    }
    for (int32_t end = plan.taken; end > plan.delay; end -= plan.delay) {
        const int32_t length = std::min(plan.delay, end - plan.delay);
        CopyFinite(samples + (end - plan.delay - length), samples + (end - length), length, &low, &high);
    }
    VecCopy(plan.line, samples, plan.delay);
    VecCopy(scratch, plan.kept, plan.keep);
    return low == 0.0 && high == 0.0;
}

}  // namespace

bool DelayPinToPin(EqualizerState& state, ChannelState& channel, const PinBuffer& in, PinBuffer* out, int32_t first,
                   int32_t count, bool* silent)
{
    const bool equalizerBypassed = state.bypass != 0 || channel.channelBypass != 0;
    if (!equalizerBypassed || !CutStageIsIdentity(state) || out == nullptr || in.data == nullptr ||
        out->data == nullptr || SampleKindOf(in.format) != SampleKind::kFloat64 ||
        SampleKindOf(out->format) != SampleKind::kFloat64 || first + count > out->count)
        return false;
    DelayPlan plan{};
    const bool planned = state.algorithm == algorithm::kFir ? FirDelayPlan(state, channel, count, &plan)
                                                            : BiquadDelayPlan(channel, count, &plan);
    const double* src = static_cast<const double*>(in.data) + first;
    double* dst = static_cast<double*>(out->data) + first;
    if (!planned)
        return false;
    if (src == dst)
        *silent = RunDelayInPlace(plan, dst, count, state.outWork);
    else if (!Overlap(src, dst, count))
        *silent = RunDelay(plan, src, dst, count, state.outWork);
    else
        return false;
    return true;
}

}  // namespace velmora
