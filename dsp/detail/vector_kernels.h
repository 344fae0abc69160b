#pragma once

// Vector operations of every processor level, over an Ops type (see
// kernels_generic.h).

#include <cstdint>

namespace velmora::detail {
// Internal linkage: see section_step.h.
namespace {

// Every group of vectors is loaded before it is stored and the groups go
// upwards, so a dst below an overlapping src reads each value before it is
// overwritten.
template <class Ops>
void Copy(const double* src, double* dst, int32_t length)
{
    constexpr int32_t w = Ops::kWidth;
    int32_t i = 0;
    for (; i + 4 * w <= length; i += 4 * w) {
        const auto v0 = Ops::Load(src + i), v1 = Ops::Load(src + i + w);
        const auto v2 = Ops::Load(src + i + 2 * w), v3 = Ops::Load(src + i + 3 * w);
        Ops::Store(dst + i, v0);
        Ops::Store(dst + i + w, v1);
        Ops::Store(dst + i + 2 * w, v2);
        Ops::Store(dst + i + 3 * w, v3);
    }
    for (; i < length; ++i)
        dst[i] = src[i];
}

template <class Ops>
void Add(const double* a, const double* b, double* dst, int32_t length)
{
    int32_t i = 0;
    for (; i + Ops::kWidth <= length; i += Ops::kWidth)
        Ops::Store(dst + i, Ops::Add(Ops::Load(a + i), Ops::Load(b + i)));
    for (; i < length; ++i)
        dst[i] = a[i] + b[i];
}

template <class Ops>
void AddConst(double value, const double* src, double* dst, int32_t length)
{
    const auto v = Ops::Set1(value);
    int32_t i = 0;
    for (; i + Ops::kWidth <= length; i += Ops::kWidth)
        Ops::Store(dst + i, Ops::Add(Ops::Load(src + i), v));
    for (; i < length; ++i)
        dst[i] = src[i] + value;
}

template <class Ops>
void MulConst(double value, const double* src, double* dst, int32_t length)
{
    const auto v = Ops::Set1(value);
    int32_t i = 0;
    for (; i + Ops::kWidth <= length; i += Ops::kWidth)
        Ops::Store(dst + i, Ops::Mul(Ops::Load(src + i), v));
    for (; i < length; ++i)
        dst[i] = src[i] * value;
}

template <class Ops>
double Sum(const double* src, int32_t length)
{
    auto s0 = Ops::Set1(0.0), s1 = Ops::Set1(0.0);
    int32_t i = 0;
    for (; i + 2 * Ops::kWidth <= length; i += 2 * Ops::kWidth) {
        s0 = Ops::Add(s0, Ops::Load(src + i));
        s1 = Ops::Add(s1, Ops::Load(src + i + Ops::kWidth));
    }
    double total = Ops::HorizontalSum(Ops::Add(s0, s1));
    for (; i < length; ++i)
        total += src[i];
    return total;
}

template <class Ops>
void MinMax(const double* src, int32_t length, double* minimum, double* maximum)
{
    double low = src[0], high = src[0];
    int32_t i = 0;
    if (length >= Ops::kWidth) {
        auto lowV = Ops::Load(src), highV = lowV;
        for (i = Ops::kWidth; i + Ops::kWidth <= length; i += Ops::kWidth) {
            const auto v = Ops::Load(src + i);
            lowV = Ops::Min(lowV, v);
            highV = Ops::Max(highV, v);
        }
        low = Ops::HorizontalMin(lowV);
        high = Ops::HorizontalMax(highV);
    }
    for (; i < length; ++i) {
        low = src[i] < low ? src[i] : low;
        high = src[i] > high ? src[i] : high;
    }
    *minimum = low;
    *maximum = high;
}

// v - v is 0 for every finite v and NaN otherwise: a NaN or infinite
// element becomes 0.
template <class Ops>
inline typename Ops::V FiniteOrZero(typename Ops::V v)
{
    return Ops::Select(Ops::InRange(Ops::Sub(v, v), 0.0, 0.0), v, Ops::Set1(0.0));
}

inline double FiniteOrZero(double v)
{
    return v - v == 0.0 ? v : 0.0;
}

// Independent groups of accumulators in the passes below, so that no
// addition waits for the one before: four where there are registers for
// them, two where the 32-bit build has eight vector registers.
inline constexpr int32_t kPassGroups = sizeof(void*) == 8 ? 4 : 2;

// One pass that reads src (and with kCopy copies it to dst): the extremes,
// and whether the sum of the squares of all elements is finite. It is
// whenever every element is finite, and else never (an infinite element
// keeps it infinite, a NaN keeps it NaN); finite elements large enough to
// overflow it make it infinite too, so false means only "look closer". The
// square, unlike a plain sum, reads each vector from a register: a compiler
// free to read memory once per use would read it three times.
template <class Ops, bool kCopy>
bool ExtremesAndFiniteSum(const double* src, double* dst, int32_t length, double* minimum, double* maximum)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth, g = kPassGroups, step = g * w;
    double low = src[0], high = src[0], sum = 0.0;
    int32_t i = 0;
    if (length >= step) {
        V lowV[g], highV[g], sumV[g];
        for (int32_t j = 0; j < g; ++j) {
            const V v = Ops::Load(src + j * w);
            if constexpr (kCopy)
                Ops::Store(dst + j * w, v);
            lowV[j] = highV[j] = v;
            sumV[j] = Ops::Mul(v, v);
        }
        for (i = step; i + step <= length; i += step)
            for (int32_t j = 0; j < g; ++j) {
                const V v = Ops::Load(src + i + j * w);
                if constexpr (kCopy)
                    Ops::Store(dst + i + j * w, v);
                sumV[j] = Ops::MulAdd(v, v, sumV[j]);
                lowV[j] = Ops::Min(lowV[j], v);
                highV[j] = Ops::Max(highV[j], v);
            }
        for (int32_t j = 1; j < g; ++j) {
            sumV[0] = Ops::Add(sumV[0], sumV[j]);
            lowV[0] = Ops::Min(lowV[0], lowV[j]);
            highV[0] = Ops::Max(highV[0], highV[j]);
        }
        low = Ops::HorizontalMin(lowV[0]);
        high = Ops::HorizontalMax(highV[0]);
        sum = Ops::HorizontalSum(sumV[0]);
    }
    for (; i < length; ++i) {
        const double v = src[i];
        if constexpr (kCopy)
            dst[i] = v;
        sum += v * v;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    *minimum = low;
    *maximum = high;
    return sum - sum == 0.0;
}

// The copy with every NaN or infinite element made 0, and the extremes of
// what it wrote.
template <class Ops>
void ReplacingCopyMinMax(const double* src, double* dst, int32_t length, double* minimum, double* maximum)
{
    constexpr int32_t w = Ops::kWidth;
    double low = 0.0, high = 0.0;
    int32_t i = 0;
    if (length >= w) {
        auto lowV = FiniteOrZero<Ops>(Ops::Load(src)), highV = lowV;
        Ops::Store(dst, lowV);
        for (i = w; i + w <= length; i += w) {
            const auto v = FiniteOrZero<Ops>(Ops::Load(src + i));
            Ops::Store(dst + i, v);
            lowV = Ops::Min(lowV, v);
            highV = Ops::Max(highV, v);
        }
        low = Ops::HorizontalMin(lowV);
        high = Ops::HorizontalMax(highV);
    } else {
        low = high = dst[0] = FiniteOrZero(src[0]);
        i = 1;
    }
    for (; i < length; ++i) {
        const double v = FiniteOrZero(src[i]);
        dst[i] = v;
        low = v < low ? v : low;
        high = v > high ? v : high;
    }
    *minimum = low;
    *maximum = high;
}

// The finite copy and its extremes. Input is nearly always finite, so the
// plain copy runs first and the replacing one only over input it could not
// vouch for; src is dst or lies apart from it, so src is intact for it.
template <class Ops>
void FiniteCopyMinMax(const double* src, double* dst, int32_t length, double* minimum, double* maximum)
{
    if (!ExtremesAndFiniteSum<Ops, true>(src, dst, length, minimum, maximum))
        ReplacingCopyMinMax<Ops>(src, dst, length, minimum, maximum);
}

// Whether every element of src is finite, exactly: a sum of v - v is 0
// while every v is finite and NaN once one is not.
template <class Ops>
bool AllFinite(const double* src, int32_t length)
{
    constexpr int32_t w = Ops::kWidth;
    double bad = 0.0;
    int32_t i = 0;
    if (length >= w) {
        auto badV = Ops::Set1(0.0);
        for (; i + w <= length; i += w) {
            const auto v = Ops::Load(src + i);
            badV = Ops::Add(badV, Ops::Sub(v, v));
        }
        bad = Ops::HorizontalSum(badV);
    }
    for (; i < length; ++i)
        bad += src[i] - src[i];
    return bad == 0.0;
}

// The extremes of src and whether every element is finite, reading only;
// the exact test runs only when the sum could not vouch for the input.
template <class Ops>
bool FiniteMinMax(const double* src, int32_t length, double* minimum, double* maximum)
{
    return ExtremesAndFiniteSum<Ops, false>(src, nullptr, length, minimum, maximum) || AllFinite<Ops>(src, length);
}

// Min(a, b) is a < b ? a : b and Max(a, b) is a > b ? a : b, so a NaN in
// the second operand survives both.
template <class Ops>
void Clamp(double* srcDst, int32_t length, double level)
{
    const auto high = Ops::Set1(level), low = Ops::Set1(-level);
    int32_t i = 0;
    for (; i + Ops::kWidth <= length; i += Ops::kWidth)
        Ops::Store(srcDst + i, Ops::Max(low, Ops::Min(high, Ops::Load(srcDst + i))));
    for (; i < length; ++i) {
        const double clipped = level < srcDst[i] ? level : srcDst[i];
        srcDst[i] = -level > clipped ? -level : clipped;
    }
}

}  // namespace
}  // namespace velmora::detail
