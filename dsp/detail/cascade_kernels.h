#pragma once

// The fused cascade of order-2 sections of every processor level, over an
// Ops type (see kernels_generic.h).

#include <cstdint>
#include <cstring>

#include "dsp/detail/kernels.h"
#include "dsp/detail/section_step.h"

namespace velmora::detail {
// Internal linkage: see section_step.h.
namespace {

// Section after section over the whole block: the plain schedule, for a
// single section.
inline void CascadeSequential(double* buf, int32_t length, const CascadeSection* sections, int32_t count)
{
    for (int32_t j = 0; j < count; ++j) {
        const double* t = sections[j].taps;
        double s0 = sections[j].delay[0], s1 = sections[j].delay[1];
        for (int32_t i = 0; i < length; ++i)
            buf[i] = SectionStep(buf[i], t[0], t[1], t[2], t[3], t[4], s0, s1);
        sections[j].delay[0] = s0;
        sections[j].delay[1] = s1;
    }
}

// Lane arrays of the fused cascade, one lane per section: b0 b1 b2 a1 a2 s0
// s1, the lane inputs x, and the lane numbers (as doubles, for the masks).
struct CascadeLanes {
    static constexpr int32_t kLanes = kCascadeMaxSections;
    double* b0;
    double* b1;
    double* b2;
    double* a1;
    double* a2;
    double* s0;
    double* s1;
    double* x;
    double* lane;
    double* lastY;
};

// One wavefront step over all lanes. With kMasked, lanes outside
// [firstActive, lastActive] keep their delay values: they have no sample at
// this step, and what they compute only ever reaches other idle lanes.
template <class Ops, bool kMasked>
inline void CascadeStep(const CascadeLanes& c, int32_t vectors, int32_t lastVector, double nextInput,
                        double firstActive, double lastActive)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    V carry = Ops::Set1(nextInput);
    for (int32_t v = 0; v < vectors; ++v) {
        const int32_t o = v * w;
        const V old0 = Ops::Load(c.s0 + o), old1 = Ops::Load(c.s1 + o);
        V sv0 = old0, sv1 = old1;
        const V y = SectionStep(Ops::Load(c.x + o), Ops::Load(c.b0 + o), Ops::Load(c.b1 + o), Ops::Load(c.b2 + o),
                                Ops::Load(c.a1 + o), Ops::Load(c.a2 + o), sv0, sv1);
        if constexpr (kMasked) {
            const V active = Ops::InRange(Ops::Load(c.lane + o), firstActive, lastActive);
            sv0 = Ops::Select(active, sv0, old0);
            sv1 = Ops::Select(active, sv1, old1);
        }
        Ops::Store(c.s0 + o, sv0);
        Ops::Store(c.s1 + o, sv1);
        Ops::Store(c.x + o, Ops::ShiftUp(carry, y));
        if (v == lastVector)
            Ops::Store(c.lastY, y);
        carry = y;
    }
}

// The unmasked steps [begin, end) with the lanes' delay values and inputs held
// in registers, so that the recurrences carry no store and reload from one
// step to the next. The sections are dealt out across the vectors: lane i of
// vector v holds section v + kVectors i. Each section's input is then the
// same lane of the vector before, from the step before, and only the first
// vector's inputs (the new sample and the other vectors' lane ends) need a
// shuffle. The lanes' taps stay in memory, read as operands.
template <class Ops, int32_t kVectors>
void CascadeRegisterSteps(const CascadeLanes& c, double* buf, int32_t begin, int32_t end, int32_t length,
                          int32_t count)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    constexpr int32_t kPassLanes = kVectors * w;
    double taps[5][kPassLanes], state[3][kPassLanes];
    const double* laneTaps[5] = {c.b0, c.b1, c.b2, c.a1, c.a2};
    double* laneState[3] = {c.s0, c.s1, c.x};
    for (int32_t v = 0; v < kVectors; ++v)
        for (int32_t i = 0; i < w; ++i) {
            const int32_t section = v + kVectors * i, slot = v * w + i;
            for (int32_t k = 0; k < 5; ++k)
                taps[k][slot] = laneTaps[k][section];
            for (int32_t k = 0; k < 3; ++k)
                state[k][slot] = laneState[k][section];
        }
    V s0[kVectors], s1[kVectors], x[kVectors];
#pragma GCC unroll 4
    for (int32_t v = 0; v < kVectors; ++v) {
        s0[v] = Ops::Load(state[0] + v * w);
        s1[v] = Ops::Load(state[1] + v * w);
        x[v] = Ops::Load(state[2] + v * w);
    }
    const int32_t lastVector = (count - 1) % kVectors, lastLane = (count - 1) / kVectors;
    for (int32_t t = begin; t < end; ++t) {
        V y[kVectors];
#pragma GCC unroll 4
        for (int32_t v = 0; v < kVectors; ++v) {
            const int32_t o = v * w;
            y[v] = SectionStep(x[v], Ops::Load(taps[0] + o), Ops::Load(taps[1] + o), Ops::Load(taps[2] + o),
                               Ops::Load(taps[3] + o), Ops::Load(taps[4] + o), s0[v], s1[v]);
        }
        x[0] = Ops::ShiftUp(Ops::Set1(t + 1 < length ? buf[t + 1] : 0.0), y[kVectors - 1]);
#pragma GCC unroll 4
        for (int32_t v = 1; v < kVectors; ++v)
            x[v] = y[v - 1];
        Ops::Store(c.lastY, y[lastVector]);
        buf[t - count + 1] = c.lastY[lastLane];
    }
#pragma GCC unroll 4
    for (int32_t v = 0; v < kVectors; ++v) {
        Ops::Store(state[0] + v * w, s0[v]);
        Ops::Store(state[1] + v * w, s1[v]);
        Ops::Store(state[2] + v * w, x[v]);
    }
    for (int32_t v = 0; v < kVectors; ++v)
        for (int32_t i = 0; i < w; ++i)
            for (int32_t k = 0; k < 3; ++k)
                laneState[k][v + kVectors * i] = state[k][v * w + i];
}

// Passes of at most this many vectors of lanes keep their state in registers.
inline constexpr int32_t kCascadeRegisterVectors = 4;

// The fused cascade as a skewed wavefront: at step t, section l (one per
// lane) filters sample t - l, so all sections advance together and the
// recurrences of neighbouring sections run in parallel. Each lane computes
// exactly SectionStep, so the result equals the sequential schedule bit for
// bit. In the first and last count-1 steps some lanes have no sample yet or
// any more; those steps mask the idle lanes' state. More sections than fit
// the registers run as several passes over the block, in series order.
template <class Ops>
void Cascade(double* buf, int32_t length, const CascadeSection* sections, int32_t count)
{
    constexpr int32_t w = Ops::kWidth;
    constexpr int32_t kLanes = CascadeLanes::kLanes;
    constexpr int32_t kPassSections = kCascadeRegisterVectors * w;
    if (count > kPassSections) {
        for (int32_t first = 0; first < count; first += kPassSections)
            Cascade<Ops>(buf, length, sections + first, count - first < kPassSections ? count - first : kPassSections);
        return;
    }
    if (count == 1) {
        CascadeSequential(buf, length, sections, count);
        return;
    }
    // Aligned by hand: the 32-bit Windows stack guarantees only 4 bytes.
    double raw[10 * kLanes + 8];
    double* base = raw + ((64 - reinterpret_cast<uintptr_t>(raw) % 64) % 64) / sizeof(double);
    std::memset(base, 0, 10 * kLanes * sizeof(double));
    const CascadeLanes c{base,
                         base + kLanes,
                         base + 2 * kLanes,
                         base + 3 * kLanes,
                         base + 4 * kLanes,
                         base + 5 * kLanes,
                         base + 6 * kLanes,
                         base + 7 * kLanes,
                         base + 8 * kLanes,
                         base + 9 * kLanes};
    for (int32_t l = 0; l < kLanes; ++l)
        c.lane[l] = l;
    for (int32_t l = 0; l < count; ++l) {
        c.b0[l] = sections[l].taps[0];
        c.b1[l] = sections[l].taps[1];
        c.b2[l] = sections[l].taps[2];
        c.a1[l] = sections[l].taps[3];
        c.a2[l] = sections[l].taps[4];
        c.s0[l] = sections[l].delay[0];
        c.s1[l] = sections[l].delay[1];
    }
    const int32_t vectors = (count + w - 1) / w;
    const int32_t lastVector = (count - 1) / w, lastLane = (count - 1) % w;
    // Step t: lanes max(0, t-length+1) .. min(count-1, t) have a sample; the
    // last section's output is sample t-count+1. Steps [count-1, length) have
    // every lane active.
    const int32_t steps = length + count - 1;
    const int32_t fullBegin = count - 1, fullEnd = length > fullBegin ? length : fullBegin;
    const auto maskedStep = [&](int32_t t) {
        const double nextInput = t + 1 < length ? buf[t + 1] : 0.0;
        CascadeStep<Ops, true>(c, vectors, lastVector, nextInput, static_cast<double>(t - length + 1),
                               static_cast<double>(t));
        if (t >= count - 1)
            buf[t - count + 1] = c.lastY[lastLane];
    };
    c.x[0] = buf[0];
    for (int32_t t = 0; t < fullBegin; ++t)
        maskedStep(t);
    switch (vectors) {
    case 1:
        CascadeRegisterSteps<Ops, 1>(c, buf, fullBegin, fullEnd, length, count);
        break;
    case 2:
        CascadeRegisterSteps<Ops, 2>(c, buf, fullBegin, fullEnd, length, count);
        break;
    case 3:
        CascadeRegisterSteps<Ops, 3>(c, buf, fullBegin, fullEnd, length, count);
        break;
    default:
        CascadeRegisterSteps<Ops, kCascadeRegisterVectors>(c, buf, fullBegin, fullEnd, length, count);
        break;
    }
    for (int32_t t = fullEnd; t < steps; ++t)
        maskedStep(t);
    for (int32_t l = 0; l < count; ++l) {
        sections[l].delay[0] = c.s0[l];
        sections[l].delay[1] = c.s1[l];
    }
}

}  // namespace
}  // namespace velmora::detail
