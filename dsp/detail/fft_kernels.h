#pragma once

// The real FFT of every processor level, over an Ops type (see
// kernels_generic.h).

#include <cstdint>

#include "dsp/detail/fft_plan.h"

namespace velmora::detail {
// Internal linkage: see section_step.h.
namespace {

template <class Ops>
struct Complex {
    typename Ops::V re;
    typename Ops::V im;
};

template <class Ops>
inline Complex<Ops> Mul(Complex<Ops> a, typename Ops::V wr, typename Ops::V wi)
{
    return {Ops::MulSub(a.re, wr, Ops::Mul(a.im, wi)), Ops::MulAdd(a.re, wi, Ops::Mul(a.im, wr))};
}

// Radix-4 butterfly of the forward transform: (a, b, c, d) becomes the four
// outputs for W4 = -i, in place.
template <class Ops>
inline void Butterfly4(Complex<Ops>& a, Complex<Ops>& b, Complex<Ops>& c, Complex<Ops>& d)
{
    const auto t0r = Ops::Add(a.re, c.re), t0i = Ops::Add(a.im, c.im);
    const auto t1r = Ops::Sub(a.re, c.re), t1i = Ops::Sub(a.im, c.im);
    const auto t2r = Ops::Add(b.re, d.re), t2i = Ops::Add(b.im, d.im);
    const auto t3r = Ops::Sub(b.re, d.re), t3i = Ops::Sub(b.im, d.im);
    a = {Ops::Add(t0r, t2r), Ops::Add(t0i, t2i)};
    c = {Ops::Sub(t0r, t2r), Ops::Sub(t0i, t2i)};
    b = {Ops::Add(t1r, t3i), Ops::Sub(t1i, t3r)};
    d = {Ops::Sub(t1r, t3i), Ops::Add(t1i, t3r)};
}

// Complex values of the transform's buffers are stored in blocks: kWidth real
// parts, then the kWidth imaginary parts of the same points, so that one cache
// line holds whole points and a butterfly touches four streams, not eight.
// Point i with i % kWidth == 0 starts at 2 i.
template <class Ops>
inline Complex<Ops> LoadBlock(const double* z, int32_t index)
{
    return {Ops::Load(z + 2 * index), Ops::Load(z + 2 * index + Ops::kWidth)};
}

template <class Ops>
inline void StoreBlock(double* z, int32_t index, Complex<Ops> v)
{
    Ops::Store(z + 2 * index, v.re);
    Ops::Store(z + 2 * index + Ops::kWidth, v.im);
}

// Where the real part of any point lives; the imaginary part follows kWidth on.
template <class Ops>
inline int32_t RealSlot(int32_t index)
{
    return 2 * Ops::kWidth * (index / Ops::kWidth) + index % Ops::kWidth;
}

// First decimation-in-frequency stage (length M, stride 1): reads the samples
// as interleaved complex values, the first half of them from low and the
// second from high. Vectorised over p, so the four outputs of a butterfly are
// transposed into place.
template <class Ops>
void DifFirstStage(const FftSpec& spec, const double* low, const double* high, double* y)
{
    constexpr int32_t w = Ops::kWidth;
    const int32_t m = spec.halfLength / 4;
    for (int32_t p = 0; p < m; p += w) {
        Complex<Ops> a, b, c, d;
        Ops::LoadDeinterleave(low + 2 * p, a.re, a.im);
        Ops::LoadDeinterleave(low + 2 * (p + m), b.re, b.im);
        Ops::LoadDeinterleave(high + 2 * p, c.re, c.im);
        Ops::LoadDeinterleave(high + 2 * (p + m), d.re, d.im);
        Butterfly4<Ops>(a, b, c, d);
        b = Mul<Ops>(b, Ops::Load(spec.stageRe[0] + p), Ops::Load(spec.stageIm[0] + p));
        c = Mul<Ops>(c, Ops::Load(spec.stageRe[1] + p), Ops::Load(spec.stageIm[1] + p));
        d = Mul<Ops>(d, Ops::Load(spec.stageRe[2] + p), Ops::Load(spec.stageIm[2] + p));
        Ops::StoreTransposed4(y + 8 * p, 2 * w, a.re, b.re, c.re, d.re);
        Ops::StoreTransposed4(y + 8 * p + w, 2 * w, a.im, b.im, c.im, d.im);
    }
}

// Later decimation-in-frequency stage: stride s >= kWidth, m = length / 4.
// With m = 1 it reads and writes the same places, so x may equal y.
template <class Ops>
void DifStage(const FftSpec& spec, const double* x, double* y, int32_t s, int32_t m)
{
    const int32_t twiddleStride = spec.halfLength / (4 * m);
    for (int32_t p = 0; p < m; ++p) {
        const int32_t t = p * twiddleStride;
        const auto w1r = Ops::Set1(spec.stageRe[0][t]), w1i = Ops::Set1(spec.stageIm[0][t]);
        const auto w2r = Ops::Set1(spec.stageRe[1][t]), w2i = Ops::Set1(spec.stageIm[1][t]);
        const auto w3r = Ops::Set1(spec.stageRe[2][t]), w3i = Ops::Set1(spec.stageIm[2][t]);
        const int32_t in = s * p, inStep = s * m, out = 4 * s * p;
        for (int32_t q = 0; q < s; q += Ops::kWidth) {
            auto a = LoadBlock<Ops>(x, q + in);
            auto b = LoadBlock<Ops>(x, q + in + inStep);
            auto c = LoadBlock<Ops>(x, q + in + 2 * inStep);
            auto d = LoadBlock<Ops>(x, q + in + 3 * inStep);
            Butterfly4<Ops>(a, b, c, d);
            if (p != 0) {
                b = Mul<Ops>(b, w1r, w1i);
                c = Mul<Ops>(c, w2r, w2i);
                d = Mul<Ops>(d, w3r, w3i);
            }
            StoreBlock<Ops>(y, q + out, a);
            StoreBlock<Ops>(y, q + out + s, b);
            StoreBlock<Ops>(y, q + out + 2 * s, c);
            StoreBlock<Ops>(y, q + out + 3 * s, d);
        }
    }
}

// Radix-2 stage of length 2 and stride M/2 (the final stage for M = 8); its own
// transpose, so it serves both directions. x may equal y.
template <class Ops>
void Radix2Stage(const double* x, double* y, int32_t s)
{
    for (int32_t q = 0; q < s; q += Ops::kWidth) {
        const auto a = LoadBlock<Ops>(x, q);
        const auto b = LoadBlock<Ops>(x, q + s);
        StoreBlock<Ops>(y, q, {Ops::Add(a.re, b.re), Ops::Add(a.im, b.im)});
        StoreBlock<Ops>(y, q + s, {Ops::Sub(a.re, b.re), Ops::Sub(a.im, b.im)});
    }
}

// Decimation-in-time stage, the transpose of DifStage: stride s >= kWidth.
// With m = 1 it reads and writes the same places, so y may equal x.
template <class Ops>
void DitStage(const FftSpec& spec, const double* y, double* x, int32_t s, int32_t m)
{
    const int32_t twiddleStride = spec.halfLength / (4 * m);
    for (int32_t p = 0; p < m; ++p) {
        const int32_t t = p * twiddleStride;
        const auto w1r = Ops::Set1(spec.stageRe[0][t]), w1i = Ops::Set1(spec.stageIm[0][t]);
        const auto w2r = Ops::Set1(spec.stageRe[1][t]), w2i = Ops::Set1(spec.stageIm[1][t]);
        const auto w3r = Ops::Set1(spec.stageRe[2][t]), w3i = Ops::Set1(spec.stageIm[2][t]);
        const int32_t in = 4 * s * p, out = s * p, outStep = s * m;
        for (int32_t q = 0; q < s; q += Ops::kWidth) {
            auto a = LoadBlock<Ops>(y, q + in);
            auto b = LoadBlock<Ops>(y, q + in + s);
            auto c = LoadBlock<Ops>(y, q + in + 2 * s);
            auto d = LoadBlock<Ops>(y, q + in + 3 * s);
            if (p != 0) {
                b = Mul<Ops>(b, w1r, w1i);
                c = Mul<Ops>(c, w2r, w2i);
                d = Mul<Ops>(d, w3r, w3i);
            }
            Butterfly4<Ops>(a, b, c, d);
            StoreBlock<Ops>(x, q + out, a);
            StoreBlock<Ops>(x, q + out + outStep, b);
            StoreBlock<Ops>(x, q + out + 2 * outStep, c);
            StoreBlock<Ops>(x, q + out + 3 * outStep, d);
        }
    }
}

// Last decimation-in-time stage (length M, stride 1), the transpose of
// DifFirstStage. The inverse transform runs the forward one on swapped real
// and imaginary parts, so the swap is undone here while interleaving. With
// kSecondHalfOnly only the second half of the samples is written, from dst
// on.
template <class Ops, bool kSecondHalfOnly>
void DitLastStage(const FftSpec& spec, const double* y, double* dst)
{
    constexpr int32_t w = Ops::kWidth;
    const int32_t m = spec.halfLength / 4;
    for (int32_t p = 0; p < m; p += w) {
        Complex<Ops> a, b, c, d;
        Ops::LoadTransposed4(y + 8 * p, 2 * w, a.re, b.re, c.re, d.re);
        Ops::LoadTransposed4(y + 8 * p + w, 2 * w, a.im, b.im, c.im, d.im);
        b = Mul<Ops>(b, Ops::Load(spec.stageRe[0] + p), Ops::Load(spec.stageIm[0] + p));
        c = Mul<Ops>(c, Ops::Load(spec.stageRe[1] + p), Ops::Load(spec.stageIm[1] + p));
        d = Mul<Ops>(d, Ops::Load(spec.stageRe[2] + p), Ops::Load(spec.stageIm[2] + p));
        Butterfly4<Ops>(a, b, c, d);
        if constexpr (kSecondHalfOnly) {
            Ops::StoreInterleave(dst + 2 * p, c.im, c.re);
            Ops::StoreInterleave(dst + 2 * (p + m), d.im, d.re);
        } else {
            Ops::StoreInterleave(dst + 2 * p, a.im, a.re);
            Ops::StoreInterleave(dst + 2 * (p + m), b.im, b.re);
            Ops::StoreInterleave(dst + 2 * (p + 2 * m), c.im, c.re);
            Ops::StoreInterleave(dst + 2 * (p + 3 * m), d.im, d.re);
        }
    }
}

// An 8-point transform in place: a radix-2 step with twiddles W8^j followed
// by two 4-point transforms, results in natural order.
template <class Ops>
inline void Transform8(Complex<Ops>* v)
{
    using V = typename Ops::V;
    const V half = Ops::Set1(0.70710678118654752440);
    const V zero = Ops::Set1(0.0);
    Complex<Ops> a0{Ops::Add(v[0].re, v[4].re), Ops::Add(v[0].im, v[4].im)};
    Complex<Ops> a1{Ops::Add(v[1].re, v[5].re), Ops::Add(v[1].im, v[5].im)};
    Complex<Ops> a2{Ops::Add(v[2].re, v[6].re), Ops::Add(v[2].im, v[6].im)};
    Complex<Ops> a3{Ops::Add(v[3].re, v[7].re), Ops::Add(v[3].im, v[7].im)};
    const V t1r = Ops::Sub(v[1].re, v[5].re), t1i = Ops::Sub(v[1].im, v[5].im);
    const V t2r = Ops::Sub(v[2].re, v[6].re), t2i = Ops::Sub(v[2].im, v[6].im);
    const V t3r = Ops::Sub(v[3].re, v[7].re), t3i = Ops::Sub(v[3].im, v[7].im);
    // b_j = (v_j - v_j+4) W8^j with W8 = (1 - i) / sqrt 2.
    Complex<Ops> b0{Ops::Sub(v[0].re, v[4].re), Ops::Sub(v[0].im, v[4].im)};
    Complex<Ops> b1{Ops::Mul(half, Ops::Add(t1r, t1i)), Ops::Mul(half, Ops::Sub(t1i, t1r))};
    Complex<Ops> b2{t2i, Ops::Sub(zero, t2r)};
    Complex<Ops> b3{Ops::Mul(half, Ops::Sub(t3i, t3r)), Ops::Mul(half, Ops::Sub(zero, Ops::Add(t3r, t3i)))};
    Butterfly4<Ops>(a0, a1, a2, a3);
    Butterfly4<Ops>(b0, b1, b2, b3);
    v[0] = a0;
    v[1] = b0;
    v[2] = a1;
    v[3] = b1;
    v[4] = a2;
    v[5] = b2;
    v[6] = a3;
    v[7] = b3;
}

struct ScalarComplex {
    double re;
    double im;
};

inline ScalarComplex Times(ScalarComplex a, ScalarComplex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// W^k for k = 1..7 of a radix-8 stage, from the table's W, W^2 and W^3.
inline void Radix8Twiddles(const FftSpec& spec, int32_t t, ScalarComplex* w)
{
    w[1] = {spec.stageRe[0][t], spec.stageIm[0][t]};
    w[2] = {spec.stageRe[1][t], spec.stageIm[1][t]};
    w[3] = {spec.stageRe[2][t], spec.stageIm[2][t]};
    w[4] = Times(w[2], w[2]);
    w[5] = Times(w[2], w[3]);
    w[6] = Times(w[3], w[3]);
    w[7] = Times(w[3], w[4]);
}

// Radix-8 decimation-in-frequency stage, stride s >= kWidth, m = length / 8.
// With m = 1 it reads and writes the same places, so x may equal y.
template <class Ops>
void DifStage8(const FftSpec& spec, const double* x, double* y, int32_t s, int32_t m)
{
    const int32_t twiddleStride = spec.halfLength / (8 * m);
    for (int32_t p = 0; p < m; ++p) {
        ScalarComplex w[8];
        Radix8Twiddles(spec, p * twiddleStride, w);
        const int32_t in = s * p, inStep = s * m, out = 8 * s * p;
        for (int32_t q = 0; q < s; q += Ops::kWidth) {
            Complex<Ops> v[8];
            for (int32_t j = 0; j < 8; ++j)
                v[j] = LoadBlock<Ops>(x, q + in + j * inStep);
            Transform8<Ops>(v);
            if (p != 0)
                for (int32_t k = 1; k < 8; ++k)
                    v[k] = Mul<Ops>(v[k], Ops::Set1(w[k].re), Ops::Set1(w[k].im));
            for (int32_t k = 0; k < 8; ++k)
                StoreBlock<Ops>(y, q + out + k * s, v[k]);
        }
    }
}

// The transpose of DifStage8. With m = 1, y may equal x.
template <class Ops>
void DitStage8(const FftSpec& spec, const double* y, double* x, int32_t s, int32_t m)
{
    const int32_t twiddleStride = spec.halfLength / (8 * m);
    for (int32_t p = 0; p < m; ++p) {
        ScalarComplex w[8];
        Radix8Twiddles(spec, p * twiddleStride, w);
        const int32_t in = 8 * s * p, out = s * p, outStep = s * m;
        for (int32_t q = 0; q < s; q += Ops::kWidth) {
            Complex<Ops> v[8];
            for (int32_t k = 0; k < 8; ++k)
                v[k] = LoadBlock<Ops>(y, q + in + k * s);
            if (p != 0)
                for (int32_t k = 1; k < 8; ++k)
                    v[k] = Mul<Ops>(v[k], Ops::Set1(w[k].re), Ops::Set1(w[k].im));
            Transform8<Ops>(v);
            for (int32_t j = 0; j < 8; ++j)
                StoreBlock<Ops>(x, q + out + j * outStep, v[j]);
        }
    }
}

// W^k for k = 1..7 of lanes p.. of a first or last radix-8 stage, from the
// table's W, W^2 and W^3.
template <class Ops>
inline void Radix8LaneTwiddles(const FftSpec& spec, int32_t p, Complex<Ops>* w)
{
    for (int32_t k = 1; k <= 3; ++k)
        w[k] = {Ops::Load(spec.stageRe[k - 1] + p), Ops::Load(spec.stageIm[k - 1] + p)};
    const auto times = [](Complex<Ops> a, Complex<Ops> b) { return Mul<Ops>(a, b.re, b.im); };
    w[4] = times(w[2], w[2]);
    w[5] = times(w[2], w[3]);
    w[6] = times(w[3], w[3]);
    w[7] = times(w[3], w[4]);
}

// First decimation-in-frequency stage of radix 8 (length M, stride 1), for
// vectors of 8 lanes, whose later stages need a stride of at least 8: reads
// the samples as interleaved complex values, the first half from low and the
// second from high, and transposes the eight outputs of a butterfly into
// place.
template <class Ops>
void DifFirstStage8(const FftSpec& spec, const double* low, const double* high, double* y)
{
    constexpr int32_t w = Ops::kWidth;
    static_assert(w == 8, "the 8 x 8 transpose");
    const int32_t m = spec.halfLength / 8;
    for (int32_t p = 0; p < m; p += w) {
        Complex<Ops> v[8], t[8];
        for (int32_t j = 0; j < 8; ++j)
            Ops::LoadDeinterleave((j < 4 ? low : high) + 2 * (p + (j % 4) * m), v[j].re, v[j].im);
        Transform8<Ops>(v);
        Radix8LaneTwiddles<Ops>(spec, p, t);
        for (int32_t k = 1; k < 8; ++k)
            v[k] = Mul<Ops>(v[k], t[k].re, t[k].im);
        Ops::StoreTransposed8(y + 16 * p, 2 * w, v[0].re, v[1].re, v[2].re, v[3].re, v[4].re, v[5].re, v[6].re,
                              v[7].re);
        Ops::StoreTransposed8(y + 16 * p + w, 2 * w, v[0].im, v[1].im, v[2].im, v[3].im, v[4].im, v[5].im, v[6].im,
                              v[7].im);
    }
}

// The transpose of DifFirstStage8, undoing the inverse's swap of real and
// imaginary parts while interleaving; with kSecondHalfOnly only the second
// half of the samples is written, from dst on.
template <class Ops, bool kSecondHalfOnly>
void DitLastStage8(const FftSpec& spec, const double* y, double* dst)
{
    constexpr int32_t w = Ops::kWidth;
    const int32_t m = spec.halfLength / 8;
    for (int32_t p = 0; p < m; p += w) {
        Complex<Ops> v[8], t[8];
        Ops::LoadTransposed8(y + 16 * p, 2 * w, v[0].re, v[1].re, v[2].re, v[3].re, v[4].re, v[5].re, v[6].re, v[7].re);
        Ops::LoadTransposed8(y + 16 * p + w, 2 * w, v[0].im, v[1].im, v[2].im, v[3].im, v[4].im, v[5].im, v[6].im,
                             v[7].im);
        Radix8LaneTwiddles<Ops>(spec, p, t);
        for (int32_t k = 1; k < 8; ++k)
            v[k] = Mul<Ops>(v[k], t[k].re, t[k].im);
        Transform8<Ops>(v);
        for (int32_t j = kSecondHalfOnly ? 4 : 0; j < 8; ++j)
            Ops::StoreInterleave(dst + 2 * (p + (kSecondHalfOnly ? j - 4 : j) * m), v[j].im, v[j].re);
    }
}

// The stages after the first (radix 4, length M, stride 1; radix 8 for
// vectors of 8 lanes), in forward order. Up to 4 lanes: radix 4, and for an
// odd power of two a final radix 8 (M = 8: radix 2); more radix-8 stages
// sweep the buffer fewer times but measured no faster, and above 1024 points
// their eight streams a power of two apart collide in the cache. With 8 lanes
// the butterflies, not the sweeps, bound the time: radix 8 wherever it fits
// (two radix-4 stages for the last four factors of two) measured 1.2 times
// faster at N = 8192.
struct Stage {
    int32_t radix;
    int32_t stride;
};

inline constexpr int32_t kMaxStages = 16;

// The first stage is radix 4, or radix 8 for vectors of 8 lanes.
template <class Ops>
inline constexpr int32_t kFirstRadix = Ops::kWidth == 8 ? 8 : 4;

template <class Ops>
inline int32_t LaterStages(const FftSpec& spec, Stage* stages)
{
    constexpr int32_t firstBits = kFirstRadix<Ops> == 8 ? 3 : 2;
    const int32_t remaining = spec.order - 1 - firstBits;  // log2 of M / first radix
    int32_t count = 0, stride = kFirstRadix<Ops>;
    const auto add = [&](int32_t radix) {
        stages[count++] = {radix, stride};
        stride *= radix;
    };
    if constexpr (Ops::kWidth == 8) {
        int32_t left = remaining;
        for (; left >= 3 && left != 4; left -= 3)
            add(8);
        for (; left >= 2; left -= 2)
            add(4);
        if (left == 1)
            add(2);
        return count;
    }
    for (int32_t i = 0; i < (remaining % 2 == 0 ? remaining / 2 : (remaining - 3) / 2); ++i)
        add(4);
    if (remaining == 1)
        add(2);
    else if (remaining % 2 == 1)
        add(8);
    return count;
}

template <class Ops>
void RunStage(const FftSpec& spec, bool forward, Stage stage, const double* from, double* to)
{
    const int32_t m = spec.halfLength / (stage.stride * stage.radix);
    if (stage.radix == 2)
        Radix2Stage<Ops>(from, to, stage.stride);
    else if (stage.radix == 4)
        forward ? DifStage<Ops>(spec, from, to, stage.stride, m) : DitStage<Ops>(spec, from, to, stage.stride, m);
    else
        forward ? DifStage8<Ops>(spec, from, to, stage.stride, m) : DitStage8<Ops>(spec, from, to, stage.stride, m);
}

// Forward complex transform of the interleaved samples, the first half in low
// and the second in high; the result is left in work. dst is the other
// ping-pong buffer; low may equal dst.
template <class Ops>
void ComplexForward(const FftSpec& spec, const double* low, const double* high, double* dst, double* work)
{
    Stage stages[kMaxStages];
    const int32_t count = LaterStages<Ops>(spec, stages);
    if constexpr (kFirstRadix<Ops> == 8)
        DifFirstStage8<Ops>(spec, low, high, work);
    else
        DifFirstStage<Ops>(spec, low, high, work);
    double* current = work;
    for (int32_t i = 0; i < count; ++i) {
        // The last stage (m = 1) works in place, so the result always ends in
        // work.
        double* next = i == count - 1 ? work : (current == work ? dst : work);
        RunStage<Ops>(spec, true, stages[i], current, next);
        current = next;
    }
}

// Inverse complex transform of the swapped values in work, written
// interleaved to dst; pong is the other ping-pong buffer (it may be dst).
template <class Ops, bool kSecondHalfOnly>
void ComplexInverseToInterleaved(const FftSpec& spec, double* work, double* pong, double* dst)
{
    Stage stages[kMaxStages];
    const int32_t count = LaterStages<Ops>(spec, stages);
    double* current = work;
    // The stages run backwards; the first of them (m = 1) works in place or
    // not so that the last one reads from work.
    for (int32_t i = count - 1; i >= 0; --i) {
        double* next;
        if (i == count - 1)
            next = (count - 1) % 2 == 0 ? work : pong;
        else
            next = current == work ? pong : work;
        RunStage<Ops>(spec, false, stages[i], current, next);
        current = next;
    }
    if constexpr (kFirstRadix<Ops> == 8)
        DitLastStage8<Ops, kSecondHalfOnly>(spec, current, dst);
    else
        DitLastStage<Ops, kSecondHalfOnly>(spec, current, dst);
}

// Splits the complex spectrum Z (in z) into the real spectrum:
// X[k] = E + W^k O and X[M-k] = conj(E - W^k O), E and O the spectra of the
// even and odd samples. The vector loop takes k = 1 + j kWidth, so the mirror
// points M-k form whole blocks and the points k straddle two.
template <class Ops>
void SplitToPacked(const FftSpec& spec, const double* z, double* dst)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    const int32_t halfLength = spec.halfLength, quarter = halfLength / 2;
    const double scale = spec.fwdScale, h = 0.5 * spec.fwdScale;
    dst[0] = scale * (z[0] + z[w]);
    dst[spec.length - 1] = scale * (z[0] - z[w]);
    const V hv = Ops::Set1(h);
    int32_t k = 1;
    for (; k + w <= quarter; k += w) {
        const int32_t mirror = halfLength - k - w + 1;
        const Complex<Ops> low = LoadBlock<Ops>(z, k - 1), high = LoadBlock<Ops>(z, k - 1 + w);
        const V zkr = Ops::ShiftDown(low.re, high.re), zki = Ops::ShiftDown(low.im, high.im);
        const Complex<Ops> zm = LoadBlock<Ops>(z, mirror);
        const V zmr = Ops::Reverse(zm.re), zmi = Ops::Reverse(zm.im);
        const V er = Ops::Mul(hv, Ops::Add(zkr, zmr)), ei = Ops::Mul(hv, Ops::Sub(zki, zmi));
        const V orr = Ops::Mul(hv, Ops::Add(zki, zmi)), oi = Ops::Mul(hv, Ops::Sub(zmr, zkr));
        const V wr = Ops::Load(spec.splitRe + k), wi = Ops::Load(spec.splitIm + k);
        const V wor = Ops::MulSub(wr, orr, Ops::Mul(wi, oi)), woi = Ops::MulAdd(wr, oi, Ops::Mul(wi, orr));
        Ops::StoreInterleave(dst + 2 * k - 1, Ops::Add(er, wor), Ops::Add(ei, woi));
        Ops::StoreInterleaveReversed(dst + 2 * mirror - 1, Ops::Sub(er, wor), Ops::Sub(woi, ei));
    }
    for (; k <= quarter; ++k) {
        const int32_t mirror = halfLength - k;
        const double zkr = z[RealSlot<Ops>(k)], zki = z[RealSlot<Ops>(k) + w];
        const double zmr = z[RealSlot<Ops>(mirror)], zmi = z[RealSlot<Ops>(mirror) + w];
        const double er = h * (zkr + zmr), ei = h * (zki - zmi);
        const double orr = h * (zki + zmi), oi = h * (zmr - zkr);
        const double wr = spec.splitRe[k], wi = spec.splitIm[k];
        const double wor = wr * orr - wi * oi, woi = wr * oi + wi * orr;
        dst[2 * mirror - 1] = er - wor;
        dst[2 * mirror] = woi - ei;
        dst[2 * k - 1] = er + wor;
        dst[2 * k] = ei + woi;
    }
}

// The inverse of SplitToPacked, scaled: Z[k] = A + iB with A = X[k] +
// conj X[M-k] and B = (X[k] - conj X[M-k]) conj W^k. Z is stored swapped
// (imaginary part in the real slot) so that the forward complex transform
// inverts it. Points k straddle two blocks: each block of them is completed
// from the vector before (carry) when it is stored.
template <class Ops>
void PackedToSplit(const FftSpec& spec, const double* src, double* z)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    const int32_t halfLength = spec.halfLength, quarter = halfLength / 2;
    const double scale = spec.invScale;
    const double first = src[0], last = src[spec.length - 1];
    const double z0re = scale * (first + last), z0im = scale * (first - last);
    const V sv = Ops::Set1(scale);
    V carrySwappedRe = Ops::Set1(z0im), carrySwappedIm = Ops::Set1(z0re);
    int32_t k = 1;
    for (; k + w <= quarter; k += w) {
        const int32_t mirror = halfLength - k - w + 1;
        V xkr, xki, xmr, xmi;
        Ops::LoadDeinterleave(src + 2 * k - 1, xkr, xki);
        Ops::LoadDeinterleaveReversed(src + 2 * mirror - 1, xmr, xmi);
        const V ar = Ops::Add(xkr, xmr), ai = Ops::Sub(xki, xmi);
        const V dr = Ops::Sub(xkr, xmr), di = Ops::Add(xki, xmi);
        const V wr = Ops::Load(spec.splitRe + k), wi = Ops::Load(spec.splitIm + k);
        const V br = Ops::MulAdd(dr, wr, Ops::Mul(di, wi)), bi = Ops::MulSub(di, wr, Ops::Mul(dr, wi));
        const V swappedRe = Ops::Mul(sv, Ops::Add(ai, br)), swappedIm = Ops::Mul(sv, Ops::Sub(ar, bi));
        StoreBlock<Ops>(z, k - 1,
                        {Ops::ShiftUp(carrySwappedRe, swappedRe), Ops::ShiftUp(carrySwappedIm, swappedIm)});
        carrySwappedRe = swappedRe;
        carrySwappedIm = swappedIm;
        StoreBlock<Ops>(z, mirror,
                        {Ops::Reverse(Ops::Mul(sv, Ops::Sub(br, ai))), Ops::Reverse(Ops::Mul(sv, Ops::Add(ar, bi)))});
    }
    // The carry's last lane is point k - 1 (point 0 when the loop did not run).
    double pendingRe[w], pendingIm[w];
    Ops::Store(pendingRe, carrySwappedRe);
    Ops::Store(pendingIm, carrySwappedIm);
    z[RealSlot<Ops>(k - 1)] = pendingRe[w - 1];
    z[RealSlot<Ops>(k - 1) + w] = pendingIm[w - 1];
    for (; k <= quarter; ++k) {
        const int32_t mirror = halfLength - k;
        const double xkr = src[2 * k - 1], xki = src[2 * k];
        const double xmr = src[2 * mirror - 1], xmi = src[2 * mirror];
        const double ar = xkr + xmr, ai = xki - xmi, dr = xkr - xmr, di = xki + xmi;
        const double wr = spec.splitRe[k], wi = spec.splitIm[k];
        const double br = dr * wr + di * wi, bi = di * wr - dr * wi;
        z[RealSlot<Ops>(mirror)] = scale * (br - ai);
        z[RealSlot<Ops>(mirror) + w] = scale * (ar + bi);
        z[RealSlot<Ops>(k)] = scale * (ai + br);
        z[RealSlot<Ops>(k) + w] = scale * (ar - bi);
    }
}

// One bin of the real spectrum as a complex value.
struct Bin {
    double re;
    double im;
};

// SplitToPacked, the product with the packed kernel and PackedToSplit for the
// mirror points k and M-k, the arithmetic of those three passes on scalars.
// Writes the joined values of both points into z; for k = M-k they are one.
template <class Ops>
inline void SplitMulJoinPoint(const FftSpec& spec, const double* kernel, int32_t k, double* z)
{
    constexpr int32_t w = Ops::kWidth;
    const int32_t mirror = spec.halfLength - k;
    const double h = 0.5 * spec.fwdScale, scale = spec.invScale;
    const double zkr = z[RealSlot<Ops>(k)], zki = z[RealSlot<Ops>(k) + w];
    const double zmr = z[RealSlot<Ops>(mirror)], zmi = z[RealSlot<Ops>(mirror) + w];
    const double er = h * (zkr + zmr), ei = h * (zki - zmi);
    const double orr = h * (zki + zmi), oi = h * (zmr - zkr);
    const double wr = spec.splitRe[k], wi = spec.splitIm[k];
    const double wor = wr * orr - wi * oi, woi = wr * oi + wi * orr;
    const Bin spectrumK{er + wor, ei + woi};
    const Bin spectrumM = mirror == k ? spectrumK : Bin{er - wor, woi - ei};
    const auto times = [&](int32_t bin, Bin x) {
        const double kr = kernel[2 * bin - 1], ki = kernel[2 * bin];
        return Bin{kr * x.re - ki * x.im, ki * x.re + kr * x.im};
    };
    const Bin xk = times(k, spectrumK), xm = times(mirror, spectrumM);
    const double ar = xk.re + xm.re, ai = xk.im - xm.im, dr = xk.re - xm.re, di = xk.im + xm.im;
    const double br = dr * wr + di * wi, bi = di * wr - dr * wi;
    z[RealSlot<Ops>(mirror)] = scale * (br - ai);
    z[RealSlot<Ops>(mirror) + w] = scale * (ar + bi);
    z[RealSlot<Ops>(k)] = scale * (ai + br);
    z[RealSlot<Ops>(k) + w] = scale * (ar - bi);
}

// SplitToPacked, PackMul with kernel and PackedToSplit in one pass over the
// complex spectrum z, in place. A group of points k reads the block before it
// is written (see PackedToSplit's carry) and its mirror block is read and
// written whole, so no group reads what another has written.
template <class Ops>
void SplitMulJoin(const FftSpec& spec, const double* kernel, double* z)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    const int32_t halfLength = spec.halfLength, quarter = halfLength / 2;
    const double h = 0.5 * spec.fwdScale, scale = spec.invScale;
    const double first = spec.fwdScale * (z[0] + z[w]) * kernel[0];
    const double last = spec.fwdScale * (z[0] - z[w]) * kernel[spec.length - 1];
    const V hv = Ops::Set1(h), sv = Ops::Set1(scale);
    V carrySwappedRe = Ops::Set1(scale * (first - last)), carrySwappedIm = Ops::Set1(scale * (first + last));
    int32_t k = 1;
    for (; k + w <= quarter; k += w) {
        const int32_t mirror = halfLength - k - w + 1;
        const Complex<Ops> low = LoadBlock<Ops>(z, k - 1), high = LoadBlock<Ops>(z, k - 1 + w);
        const V zkr = Ops::ShiftDown(low.re, high.re), zki = Ops::ShiftDown(low.im, high.im);
        const Complex<Ops> zm = LoadBlock<Ops>(z, mirror);
        const V zmr = Ops::Reverse(zm.re), zmi = Ops::Reverse(zm.im);
        const V er = Ops::Mul(hv, Ops::Add(zkr, zmr)), ei = Ops::Mul(hv, Ops::Sub(zki, zmi));
        const V orr = Ops::Mul(hv, Ops::Add(zki, zmi)), oi = Ops::Mul(hv, Ops::Sub(zmr, zkr));
        const V wr = Ops::Load(spec.splitRe + k), wi = Ops::Load(spec.splitIm + k);
        const V wor = Ops::MulSub(wr, orr, Ops::Mul(wi, oi)), woi = Ops::MulAdd(wr, oi, Ops::Mul(wi, orr));
        // The spectrum at k + lane and, lane for lane, at M - k - lane.
        const V skr = Ops::Add(er, wor), ski = Ops::Add(ei, woi);
        const V smr = Ops::Sub(er, wor), smi = Ops::Sub(woi, ei);
        V kkr, kki, kmr, kmi;
        Ops::LoadDeinterleave(kernel + 2 * k - 1, kkr, kki);
        Ops::LoadDeinterleaveReversed(kernel + 2 * mirror - 1, kmr, kmi);
        const V xkr = Ops::MulSub(kkr, skr, Ops::Mul(kki, ski)), xki = Ops::MulAdd(kki, skr, Ops::Mul(kkr, ski));
        const V xmr = Ops::MulSub(kmr, smr, Ops::Mul(kmi, smi)), xmi = Ops::MulAdd(kmi, smr, Ops::Mul(kmr, smi));
        const V ar = Ops::Add(xkr, xmr), ai = Ops::Sub(xki, xmi);
        const V dr = Ops::Sub(xkr, xmr), di = Ops::Add(xki, xmi);
        const V br = Ops::MulAdd(dr, wr, Ops::Mul(di, wi)), bi = Ops::MulSub(di, wr, Ops::Mul(dr, wi));
        const V swappedRe = Ops::Mul(sv, Ops::Add(ai, br)), swappedIm = Ops::Mul(sv, Ops::Sub(ar, bi));
        StoreBlock<Ops>(z, k - 1, {Ops::ShiftUp(carrySwappedRe, swappedRe), Ops::ShiftUp(carrySwappedIm, swappedIm)});
        carrySwappedRe = swappedRe;
        carrySwappedIm = swappedIm;
        StoreBlock<Ops>(z, mirror,
                        {Ops::Reverse(Ops::Mul(sv, Ops::Sub(br, ai))), Ops::Reverse(Ops::Mul(sv, Ops::Add(ar, bi)))});
    }
    // The carry's last lane is point k - 1 (point 0 when the loop did not run).
    double pendingRe[w], pendingIm[w];
    Ops::Store(pendingRe, carrySwappedRe);
    Ops::Store(pendingIm, carrySwappedIm);
    z[RealSlot<Ops>(k - 1)] = pendingRe[w - 1];
    z[RealSlot<Ops>(k - 1) + w] = pendingIm[w - 1];
    for (; k <= quarter; ++k)
        SplitMulJoinPoint<Ops>(spec, kernel, k, z);
}

// Transforms of N >= 8; the vector levels need M >= 4 kWidth, 8 kWidth with
// a first stage of radix 8.
template <class Ops>
inline constexpr int32_t kFftMinHalfLength = Ops::kWidth == 1 ? 4 : (Ops::kWidth == 8 ? 64 : 16);

template <class Ops>
void FftForward(const FftSpec& spec, const double* src, double* dst, double* work)
{
    ComplexForward<Ops>(spec, src, src + spec.halfLength, dst, work);
    SplitToPacked<Ops>(spec, work, dst);
}

template <class Ops>
void FftInverse(const FftSpec& spec, const double* src, double* dst, double* work)
{
    PackedToSplit<Ops>(spec, src, work);
    ComplexInverseToInterleaved<Ops, false>(spec, work, dst, dst);
}

// One overlap-save step: forward transform of the window (older, then newer),
// product with the packed kernel, inverse, second half to dst. The spectrum
// never goes to memory in the packed layout: each pair of mirror points is
// split, multiplied and joined again in registers, in work.
template <class Ops>
void FftOverlapSave(const FftSpec& spec, const double* older, const double* newer, const double* kernel, double* dst,
                    double* spectrum, double* work)
{
    ComplexForward<Ops>(spec, older, newer, spectrum, work);
    SplitMulJoin<Ops>(spec, kernel, work);
    ComplexInverseToInterleaved<Ops, true>(spec, work, spectrum, dst);
}

template <class Ops>
void PackMul(const double* src, double* srcDst, int32_t length)
{
    using V = typename Ops::V;
    constexpr int32_t w = Ops::kWidth;
    srcDst[0] *= src[0];
    const int32_t pairs = (length - 1) / 2;
    if (length % 2 == 0)
        srcDst[length - 1] *= src[length - 1];
    int32_t pair = 0;
    for (; pair + w <= pairs; pair += w) {
        V sr, si, dr, di;
        Ops::LoadDeinterleave(src + 1 + 2 * pair, sr, si);
        Ops::LoadDeinterleave(srcDst + 1 + 2 * pair, dr, di);
        Ops::StoreInterleave(srcDst + 1 + 2 * pair, Ops::MulSub(sr, dr, Ops::Mul(si, di)),
                             Ops::MulAdd(si, dr, Ops::Mul(sr, di)));
    }
    for (; pair < pairs; ++pair) {
        const double sr = src[1 + 2 * pair], si = src[2 + 2 * pair];
        const double dr = srcDst[1 + 2 * pair], di = srcDst[2 + 2 * pair];
        srcDst[1 + 2 * pair] = sr * dr - si * di;
        srcDst[2 + 2 * pair] = si * dr + sr * di;
    }
}

}  // namespace
}  // namespace velmora::detail
