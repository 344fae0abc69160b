/*
 * Creates, retunes, runs and frees recursive filters whose state lives in a single heap block:
 * header, then taps divided by a0, then delay values. Creation and retuning both pass through the
 * same divisor check and the same normalisation, so the filter loops never divide. The public
 * calls check pointers, and those taking an existing state check its id before touching anything
 * else in it. Filtering overwrites the caller's buffer and leaves the delay values in the state,
 * so consecutive blocks of a signal must be passed in order. A state is changed by filtering it,
 * so two threads must not run the same one at once.
 */
#include "dsp/iir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "dsp/detail/kernels.h"
#include "dsp/detail/section_step.h"

namespace velmora {

enum class IirKind : int32_t { kBiquad = 1, kGeneral = 2 };

// Biquad: 5 taps per section (b0 b1 b2 a1 a2) and 2 delay values per section.
// General of order M: taps b0..bM then a1..aM, and M delay values. An order-2
// general filter therefore has the same layout as one biquad section, which
// lets the fused cascade take both.
struct IirState {
    uint32_t id;
    IirKind kind;
    int32_t size;  // sections or order
    // Both pointers lead into the block that holds this header, so a bytewise copy of the state
    // would still use the original's taps and delay.
    double* taps;
    double* delay;
};

namespace {

constexpr uint32_t kIirStateId = 0x52494956;  // "VIIR"
constexpr int32_t kBiquadInputTaps = 6;
// One fewer than the input, because a0 becomes 1 after the division and is not kept.
constexpr int32_t kBiquadStoredTaps = 5;

int32_t StoredTapCount(IirKind kind, int32_t size)
{
    // An order-2 general filter gives 2 * 2 + 1 = 5, the same as one biquad section.
    return kind == IirKind::kBiquad ? kBiquadStoredTaps * size : 2 * size + 1;
}

int32_t DelayCount(IirKind kind, int32_t size)
{
    return kind == IirKind::kBiquad ? 2 * size : size;
}

bool ValidState(const IirState* state)
{
    // Reads through the pointer, so callers must rule out null first.
    return state->id == kIirStateId;
}

// A biquad section's a0 and b0 must both be non-zero, a general filter's a0.
bool TapsDivisible(IirKind kind, int32_t size, const double* taps)
{
    // The numerator fills indices 0 to size, which puts a0 at size + 1: index 3 for order 2, as in
    // a biquad section.
    if (kind == IirKind::kGeneral)
        return taps[size + 1] != 0.0;
    for (int32_t j = 0; j < size; ++j) {
        const double* section = taps + kBiquadInputTaps * j;
        if (section[0] == 0.0 || section[3] == 0.0)
            return false;
    }
    return true;
}

void StoreTaps(IirKind kind, int32_t size, const double* taps, double* stored)
{
    if (kind == IirKind::kBiquad) {
        for (int32_t j = 0; j < size; ++j) {
            const double* in = taps + kBiquadInputTaps * j;
            double* out = stored + kBiquadStoredTaps * j;
            // With a0 = 2 and b0 = 4 the stored b0 is 2; the recursion can then take its output
            // without scaling.
            const double a0 = in[3];
            out[0] = in[0] / a0;
            out[1] = in[1] / a0;
            out[2] = in[2] / a0;
            out[3] = in[4] / a0;
            out[4] = in[5] / a0;
        }
        return;
    }
    const double a0 = taps[size + 1];
    for (int32_t i = 0; i <= size; ++i)
        stored[i] = taps[i] / a0;
    // Skips a0 and closes the gap it leaves: for order 2, taps[4] and taps[5] go to stored[3] and
    // stored[4].
    for (int32_t i = 1; i <= size; ++i)
        stored[size + i] = taps[size + 1 + i] / a0;
}

int32_t Create(IirState** state, IirKind kind, const double* taps, int32_t size, const double* delayLine)
{
    if (state == nullptr)
        return kStsNullPtrErr;
    *state = nullptr;
    if (taps == nullptr)
        return kStsNullPtrErr;
    if (size <= 0)
        return kStsOrderErr;
    // Comes after the size check, since the position of a0 depends on size, and before the
    // allocation, so a rejected filter leaves nothing to free.
    if (!TapsDivisible(kind, size, taps))
        return kStsDivByZeroErr;
    const size_t tapCount = static_cast<size_t>(StoredTapCount(kind, size));
    const size_t delayCount = static_cast<size_t>(DelayCount(kind, size));
    // Three biquad sections need 15 taps and 6 delay values, so 21 doubles follow the header. With
    // one block, a single free releases everything.
    void* block = std::malloc(sizeof(IirState) + (tapCount + delayCount) * sizeof(double));
    if (block == nullptr)
        return kStsMemAllocErr;
    IirState* s = static_cast<IirState*>(block);
    s->kind = kind;
    s->size = size;
    s->taps = reinterpret_cast<double*>(s + 1);
    s->delay = s->taps + tapCount;
    StoreTaps(kind, size, taps, s->taps);
    if (delayLine != nullptr)
        std::memcpy(s->delay, delayLine, delayCount * sizeof(double));
    else
        std::memset(s->delay, 0, delayCount * sizeof(double));
    s->id = kIirStateId;
    *state = s;
    return kStsNoErr;
}

void FilterGeneral(double* buf, int32_t length, const IirState& state)
{
    const int32_t order = state.size;
    const double* b = state.taps;
    // For order 3 the stored taps are b0..b3 at 0 to 3 and a1..a3 at 4 to 6, so a[1] is taps[4].
    // a[0] is really b3 and must not be read as a coefficient.
    const double* a = state.taps + order;  // a[i] is a_i for i >= 1
    double* d = state.delay;
    for (int32_t n = 0; n < length; ++n) {
        const double x = buf[n];
        const double y = b[0] * x + d[0];
        // Must run upwards: each step reads d[i + 1] before the next step overwrites it. For order
        // 1 the loop is skipped and only the last delay value is updated.
        for (int32_t i = 0; i < order - 1; ++i)
            d[i] = d[i + 1] + b[i + 1] * x - a[i + 1] * y;
        d[order - 1] = b[order] * x - a[order] * y;
        buf[n] = y;
    }
}

void FilterSection(double* buf, int32_t length, const double* t, double* delay)
{
    // The delay is worked on in locals and written back after the last sample, which is what lets
    // the next block continue without a break.
    double s0 = delay[0], s1 = delay[1];
    for (int32_t n = 0; n < length; ++n)
        buf[n] = detail::SectionStep(buf[n], t[0], t[1], t[2], t[3], t[4], s0, s1);
    delay[0] = s0;
    delay[1] = s1;
}

// The sections of a biquad state run through the fused cascade, which gives
// exactly the results of one section after the other over the whole block.
void FilterBiquad(double* buf, int32_t length, IirState& state)
{
    const detail::Kernels& kernels = detail::ActiveKernels();
    detail::CascadeSection group[detail::kCascadeMaxSections];
    // Each group filters the output the previous one left in buf. If the limit were 8, 20 sections
    // would run as 8, 8 and 4.
    for (int32_t first = 0; first < state.size; first += detail::kCascadeMaxSections) {
        const int32_t count = std::min(state.size - first, detail::kCascadeMaxSections);
        for (int32_t j = 0; j < count; ++j)
            group[j] = {state.taps + kBiquadStoredTaps * (first + j), state.delay + 2 * (first + j)};
        kernels.cascade(buf, length, group, count);
    }
}

// Order 2 written as one section.
void Filter(double* buf, int32_t length, IirState& state)
{
    if (state.kind == IirKind::kBiquad) {
        FilterBiquad(buf, length, state);
    } else if (state.size == 2) {
        // Possible without conversion because both layouts have b0 b1 b2 a1 a2 and two delay
        // values.
        FilterSection(buf, length, state.taps, state.delay);
    } else {
        FilterGeneral(buf, length, state);
    }
}

}  // namespace

int32_t BiquadInitAlloc(IirState** state, const double* taps, int32_t sections, const double* delayLine)
{
    return Create(state, IirKind::kBiquad, taps, sections, delayLine);
}

int32_t IirInitAlloc(IirState** state, const double* taps, int32_t order, const double* delayLine)
{
    return Create(state, IirKind::kGeneral, taps, order, delayLine);
}

int32_t IirSetTaps(const double* taps, IirState* state)
{
    if (taps == nullptr || state == nullptr)
        return kStsNullPtrErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    // All new taps are checked before the first is stored, so a refused call leaves the old filter
    // working. The array must match the kind and size chosen at creation.
    if (!TapsDivisible(state->kind, state->size, taps))
        return kStsDivByZeroErr;
    StoreTaps(state->kind, state->size, taps, state->taps);
    return kStsNoErr;
}

int32_t IirGetDelayLineLength(const IirState* state, int32_t* length)
{
    if (state == nullptr || length == nullptr)
        return kStsNullPtrErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    *length = DelayCount(state->kind, state->size);
    return kStsNoErr;
}

int32_t IirGetDelayLine(const IirState* state, double* dst)
{
    if (state == nullptr || dst == nullptr)
        return kStsNullPtrErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    // dst needs room for the count that IirGetDelayLineLength reports, for example 6 doubles for
    // three biquad sections.
    std::memcpy(dst, state->delay, static_cast<size_t>(DelayCount(state->kind, state->size)) * sizeof(double));
    return kStsNoErr;
}

int32_t IirSetDelayLine(IirState* state, const double* src)
{
    // A null src is a valid request for silence here, so only the state is tested.
    if (state == nullptr)
        return kStsNullPtrErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    const size_t bytes = static_cast<size_t>(DelayCount(state->kind, state->size)) * sizeof(double);
    if (src != nullptr)
        std::memcpy(state->delay, src, bytes);
    else
        std::memset(state->delay, 0, bytes);
    return kStsNoErr;
}

int32_t IirFilterInPlace(double* srcDst, int32_t length, IirState* state)
{
    if (srcDst == nullptr || state == nullptr)
        return kStsNullPtrErr;
    // An empty block is reported as an error, not treated as nothing to do.
    if (length <= 0)
        return kStsSizeErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    Filter(srcDst, length, *state);
    return kStsNoErr;
}

int32_t IirFilterCascadeInPlace(double* srcDst, int32_t length, IirState* const* states, int32_t count)
{
    if (srcDst == nullptr || states == nullptr)
        return kStsNullPtrErr;
    if (length <= 0 || count <= 0)
        return kStsSizeErr;
    // Every state is checked before any sample is filtered, so an error return leaves both the
    // buffer and the delay lines as they were.
    for (int32_t i = 0; i < count; ++i) {
        if (states[i] == nullptr)
            return kStsNullPtrErr;
        if (!ValidState(states[i]))
            return kStsContextMatchErr;
        // Other orders do not have the five taps and two delay values that a cascade section
        // points to.
        if (states[i]->kind == IirKind::kGeneral && states[i]->size != 2)
            return kStsContextMatchErr;
    }
    // A state listed twice must see its own update between the two uses,
    // which the fused lanes (each holding a copy) cannot give.
    for (int32_t i = 1; i < count; ++i)
        for (int32_t j = 0; j < i; ++j)
            if (states[i] == states[j]) {
                // Runs each state over the whole block in turn, so a later use of a repeated state
                // starts from the delay its earlier use left.
                for (int32_t k = 0; k < count; ++k)
                    Filter(srcDst, length, *states[k]);
                return kStsNoErr;
            }
    // Sections in series order, a pass over the block per full group.
    const detail::Kernels& kernels = detail::ActiveKernels();
    // Groups may span states: a biquad state of three sections followed by an order-2 filter puts
    // four consecutive sections here, if the limit allows.
    detail::CascadeSection group[detail::kCascadeMaxSections];
    int32_t grouped = 0;
    for (int32_t i = 0; i < count; ++i) {
        IirState& state = *states[i];
        const int32_t sections = state.kind == IirKind::kBiquad ? state.size : 1;
        for (int32_t j = 0; j < sections; ++j) {
            // Only pointers are gathered, so the sections' delay values stay in their own states.
            group[grouped++] = {state.taps + kBiquadStoredTaps * j, state.delay + 2 * j};
            if (grouped == detail::kCascadeMaxSections) {
                kernels.cascade(srcDst, length, group, grouped);
                grouped = 0;
            }
        }
    }
    // Runs the incomplete last group; nothing is left when the total is an exact multiple of the
    // limit.
    if (grouped > 0)
        kernels.cascade(srcDst, length, group, grouped);
    return kStsNoErr;
}

int32_t IirFree(IirState* state)
{
    // Unlike std::free, a null pointer gives an error status.
    if (state == nullptr)
        return kStsNullPtrErr;
    if (!ValidState(state))
        return kStsContextMatchErr;
    state->id = 0;
    std::free(state);
    return kStsNoErr;
}

}  // namespace velmora
