#pragma once

// The algorithms of every processor level, written once over an Ops type that
// supplies a vector V of kWidth doubles and its operations. Each level's unit
// defines its Ops and instantiates MakeKernels<Ops>().

#include <cstdint>
#include <cstring>

#include "dsp/detail/fft_plan.h"
#include "dsp/detail/kernels.h"
#include "dsp/detail/section_step.h"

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
// as interleaved complex values. Vectorised over p, so the four outputs of a
// butterfly are transposed into place.
template <class Ops>
void DifFirstStage(const FftSpec& spec, const double* src, double* y)
{
    constexpr int32_t w = Ops::kWidth;
    const int32_t m = spec.halfLength / 4;
    for (int32_t p = 0; p < m; p += w) {
        Complex<Ops> a, b, c, d;
        Ops::LoadDeinterleave(src + 2 * p, a.re, a.im);
        Ops::LoadDeinterleave(src + 2 * (p + m), b.re, b.im);
        Ops::LoadDeinterleave(src + 2 * (p + 2 * m), c.re, c.im);
        Ops::LoadDeinterleave(src + 2 * (p + 3 * m), d.re, d.im);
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

// Radix-2 stage of length 2 and stride M/2 (a final stage); its own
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
// and imaginary parts, so the swap is undone here while interleaving.
template <class Ops>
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
        Ops::StoreInterleave(dst + 2 * p, a.im, a.re);
        Ops::StoreInterleave(dst + 2 * (p + m), b.im, b.re);
        Ops::StoreInterleave(dst + 2 * (p + 2 * m), c.im, c.re);
        Ops::StoreInterleave(dst + 2 * (p + 3 * m), d.im, d.re);
    }
}

// The stages of the forward order: r radix-4 stages (the first of length M
// and stride 1), then one final stage of radix 8 (log2 M = 2 r + 3) or 2
// (M = 8), or none (log2 M = 2 r). A final radix-16 stage, sweeping the
// buffer once instead of twice, measured slower: its 16 streams a power of
// two apart collide in the cache.
enum class FinalStage { kNone, kRadix2, kRadix8 };

inline FinalStage FinalStageOf(const FftSpec& spec)
{
    const int32_t log2Half = spec.order - 1;
    if (log2Half % 2 == 0)
        return FinalStage::kNone;
    return log2Half == 3 ? FinalStage::kRadix2 : FinalStage::kRadix8;
}

inline int32_t RadixFourStages(const FftSpec& spec)
{
    const int32_t log2Half = spec.order - 1;
    switch (FinalStageOf(spec)) {
    case FinalStage::kNone:
        return log2Half / 2;
    case FinalStage::kRadix2:
        return 1;
    case FinalStage::kRadix8:
        break;
    }
    return (log2Half - 3) / 2;
}

// An 8-point transform over stride s (a final stage): as a
// radix-2 step with twiddles W8^j followed by two 4-point transforms. Its
// matrix is symmetric, so it is its own transpose and serves the inverse as
// well. x may equal y.
template <class Ops>
void Radix8Stage(const double* x, double* y, int32_t s)
{
    using V = typename Ops::V;
    const V half = Ops::Set1(0.70710678118654752440);
    for (int32_t q = 0; q < s; q += Ops::kWidth) {
        Complex<Ops> in[8];
        for (int32_t j = 0; j < 8; ++j)
            in[j] = LoadBlock<Ops>(x, q + j * s);
        Complex<Ops> a0{Ops::Add(in[0].re, in[4].re), Ops::Add(in[0].im, in[4].im)};
        Complex<Ops> a1{Ops::Add(in[1].re, in[5].re), Ops::Add(in[1].im, in[5].im)};
        Complex<Ops> a2{Ops::Add(in[2].re, in[6].re), Ops::Add(in[2].im, in[6].im)};
        Complex<Ops> a3{Ops::Add(in[3].re, in[7].re), Ops::Add(in[3].im, in[7].im)};
        const V t0r = Ops::Sub(in[0].re, in[4].re), t0i = Ops::Sub(in[0].im, in[4].im);
        const V t1r = Ops::Sub(in[1].re, in[5].re), t1i = Ops::Sub(in[1].im, in[5].im);
        const V t2r = Ops::Sub(in[2].re, in[6].re), t2i = Ops::Sub(in[2].im, in[6].im);
        const V t3r = Ops::Sub(in[3].re, in[7].re), t3i = Ops::Sub(in[3].im, in[7].im);
        // b_j = t_j W8^j with W8 = (1 - i) / sqrt 2.
        Complex<Ops> b0{t0r, t0i};
        Complex<Ops> b1{Ops::Mul(half, Ops::Add(t1r, t1i)), Ops::Mul(half, Ops::Sub(t1i, t1r))};
        Complex<Ops> b2{t2i, Ops::Sub(Ops::Set1(0.0), t2r)};
        Complex<Ops> b3{Ops::Mul(half, Ops::Sub(t3i, t3r)), Ops::Mul(half, Ops::Sub(Ops::Set1(0.0), Ops::Add(t3r, t3i)))};
        Butterfly4<Ops>(a0, a1, a2, a3);
        Butterfly4<Ops>(b0, b1, b2, b3);
        StoreBlock<Ops>(y, q, a0);
        StoreBlock<Ops>(y, q + s, b0);
        StoreBlock<Ops>(y, q + 2 * s, a1);
        StoreBlock<Ops>(y, q + 3 * s, b1);
        StoreBlock<Ops>(y, q + 4 * s, a2);
        StoreBlock<Ops>(y, q + 5 * s, b2);
        StoreBlock<Ops>(y, q + 6 * s, a3);
        StoreBlock<Ops>(y, q + 7 * s, b3);
    }
}

template <class Ops>
void RunFinalStage(const FftSpec& spec, const double* x, double* y)
{
    switch (FinalStageOf(spec)) {
    case FinalStage::kRadix8:
        Radix8Stage<Ops>(x, y, spec.halfLength / 8);
        break;
    case FinalStage::kRadix2:
        Radix2Stage<Ops>(x, y, spec.halfLength / 2);
        break;
    case FinalStage::kNone:
        break;
    }
}

// Forward complex transform of the interleaved samples in src; the result is
// left in work. dst is the other ping-pong buffer; src may equal dst.
template <class Ops>
void ComplexForward(const FftSpec& spec, const double* src, double* dst, double* work)
{
    const int32_t halfLength = spec.halfLength;
    const int32_t radix4 = RadixFourStages(spec);
    const int32_t stages = radix4 + (FinalStageOf(spec) != FinalStage::kNone ? 1 : 0);
    DifFirstStage<Ops>(spec, src, work);
    double* current = work;
    for (int32_t stage = 1; stage < stages; ++stage) {
        // The last stage works in place, so the result always ends in work.
        double* next = stage == stages - 1 ? work : (current == work ? dst : work);
        if (stage < radix4) {
            const int32_t s = 1 << (2 * stage);
            DifStage<Ops>(spec, current, next, s, halfLength / (4 * s));
        } else {
            RunFinalStage<Ops>(spec, current, next);
        }
        current = next;
    }
}

// Inverse complex transform of the swapped values in work, written
// interleaved to dst (which also serves as the other ping-pong buffer).
template <class Ops>
void ComplexInverseToInterleaved(const FftSpec& spec, double* work, double* dst)
{
    const int32_t halfLength = spec.halfLength;
    const int32_t radix4 = RadixFourStages(spec);
    const int32_t stages = radix4 + (FinalStageOf(spec) != FinalStage::kNone ? 1 : 0);
    double* current = work;
    // Stages run from the last one of the forward order back to stage 1; the
    // first of them works in place or not so that stage 0 reads from work.
    for (int32_t stage = stages - 1; stage >= 1; --stage) {
        double* next;
        if (stage == stages - 1)
            next = (stages - 2) % 2 == 0 ? work : dst;
        else
            next = current == work ? dst : work;
        if (stage < radix4) {
            const int32_t s = 1 << (2 * stage);
            DitStage<Ops>(spec, current, next, s, halfLength / (4 * s));
        } else {
            RunFinalStage<Ops>(spec, current, next);
        }
        current = next;
    }
    DitLastStage<Ops>(spec, current, dst);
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
        Ops::StoreInterleave(dst + 2 * mirror - 1, Ops::Reverse(Ops::Sub(er, wor)),
                             Ops::Reverse(Ops::Sub(woi, ei)));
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
        Ops::LoadDeinterleave(src + 2 * mirror - 1, xmr, xmi);
        xmr = Ops::Reverse(xmr);
        xmi = Ops::Reverse(xmi);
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

// Transforms of N >= 8 (M >= 4 kWidth for the vector levels).
template <class Ops>
void FftForward(const FftSpec& spec, const double* src, double* dst, double* work)
{
    ComplexForward<Ops>(spec, src, dst, work);
    SplitToPacked<Ops>(spec, work, dst);
}

template <class Ops>
void FftInverse(const FftSpec& spec, const double* src, double* dst, double* work)
{
    PackedToSplit<Ops>(spec, src, work);
    ComplexInverseToInterleaved<Ops>(spec, work, dst);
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

// The fused cascade as a skewed wavefront: at step t, section l (one per
// lane) filters sample t - l, so all sections advance together and the
// recurrences of neighbouring sections run in parallel. Each lane computes
// exactly SectionStep, so the result equals the sequential schedule bit for
// bit. In the first and last count-1 steps some lanes have no sample yet or
// any more; those steps mask the idle lanes' state.
template <class Ops>
void Cascade(double* buf, int32_t length, const CascadeSection* sections, int32_t count)
{
    constexpr int32_t w = Ops::kWidth;
    constexpr int32_t kLanes = CascadeLanes::kLanes;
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
    // last section's output is sample t-count+1.
    const int32_t steps = length + count - 1;
    const int32_t fullFirst = count - 1, fullEnd = length;
    c.x[0] = buf[0];
    for (int32_t t = 0; t < steps; ++t) {
        const double nextInput = t + 1 < length ? buf[t + 1] : 0.0;
        if (t >= fullFirst && t < fullEnd)
            CascadeStep<Ops, false>(c, vectors, lastVector, nextInput, 0.0, 0.0);
        else
            CascadeStep<Ops, true>(c, vectors, lastVector, nextInput, static_cast<double>(t - length + 1),
                                   static_cast<double>(t));
        if (t >= count - 1)
            buf[t - count + 1] = c.lastY[lastLane];
    }
    for (int32_t l = 0; l < count; ++l) {
        sections[l].delay[0] = c.s0[l];
        sections[l].delay[1] = c.s1[l];
    }
}

template <class Ops>
constexpr Kernels MakeKernels()
{
    return Kernels{&FftForward<Ops>, &FftInverse<Ops>, &PackMul<Ops>, &Cascade<Ops>,   &Add<Ops>,
                   &AddConst<Ops>,   &MulConst<Ops>,   &Sum<Ops>,     &MinMax<Ops>,    &Clamp<Ops>};
}

}  // namespace
}  // namespace velmora::detail
