/*
 * Builds the kernel table for SSE2 by giving the generic kernels operations on pairs of doubles.
 * Loads and stores are the unaligned forms, so buffers need no 16-byte alignment.
 */
#include <emmintrin.h>

#include "dsp/detail/kernels_generic.h"

namespace velmora::detail {
namespace {

// Two doubles per vector: the floor of the shipped 32-bit library.
struct Sse2Ops {
    using V = __m128d;
    static constexpr int32_t kWidth = 2;
    static V Load(const double* p) { return _mm_loadu_pd(p); }
    static void Store(double* p, V v) { _mm_storeu_pd(p, v); }
    static V Set1(double v) { return _mm_set1_pd(v); }
    static V Add(V a, V b) { return _mm_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm_mul_pd(a, b); }
    // SSE2 has no fused multiply-add, so the product is rounded before the sum; last bits can
    // differ from levels that fuse.
    static V MulAdd(V a, V b, V c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
    static V MulSub(V a, V b, V c) { return _mm_sub_pd(_mm_mul_pd(a, b), c); }
    // If either lane is NaN the instruction returns b's lane, so the argument order matters.
    static V Min(V a, V b) { return _mm_min_pd(a, b); }
    static V Max(V a, V b) { return _mm_max_pd(a, b); }
    static V Reverse(V v) { return _mm_shuffle_pd(v, v, 1); }
    // Lanes: previous[1], current[0].
    static V ShiftUp(V previous, V current) { return _mm_shuffle_pd(previous, current, 1); }
    // Lanes: current[1], next[0].
    static V ShiftDown(V current, V next) { return _mm_shuffle_pd(current, next, 1); }
    static V InRange(V v, double low, double high)
    {
        // Each lane becomes all ones or all zeros, the form Select needs. A NaN fails both
        // comparisons and counts as outside.
        return _mm_and_pd(_mm_cmpge_pd(v, _mm_set1_pd(low)), _mm_cmple_pd(v, _mm_set1_pd(high)));
    }
    // Blends bit by bit, so a mask lane with only some bits set would mix a and b.
    static V Select(V mask, V a, V b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
    // unpackhi brings lane 1 down to lane 0, where the scalar operation combines the two.
    static double HorizontalSum(V v) { return _mm_cvtsd_f64(_mm_add_sd(v, _mm_unpackhi_pd(v, v))); }
    static double HorizontalMin(V v) { return _mm_cvtsd_f64(_mm_min_sd(v, _mm_unpackhi_pd(v, v))); }
    static double HorizontalMax(V v) { return _mm_cvtsd_f64(_mm_max_sd(v, _mm_unpackhi_pd(v, v))); }
    static void LoadDeinterleave(const double* p, V& re, V& im)
    {
        // With re0 im0 re1 im1 in memory, a is (re0, im0) and b is (re1, im1); the low halves form
        // re, the high halves im.
        const V a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
        re = _mm_unpacklo_pd(a, b);
        im = _mm_unpackhi_pd(a, b);
    }
    static void StoreInterleave(double* p, V re, V im)
    {
        _mm_storeu_pd(p, _mm_unpacklo_pd(re, im));
        _mm_storeu_pd(p + 2, _mm_unpackhi_pd(re, im));
    }
    // The same with the pairs in reverse order: lane 0 is the last pair.
    static void LoadDeinterleaveReversed(const double* p, V& re, V& im)
    {
        const V a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + 2);
        re = _mm_unpacklo_pd(b, a);
        im = _mm_unpackhi_pd(b, a);
    }
    static void StoreInterleaveReversed(double* p, V re, V im)
    {
        // Lane 1 goes first, undoing the reversed load.
        _mm_storeu_pd(p, _mm_unpackhi_pd(re, im));
        _mm_storeu_pd(p + 2, _mm_unpacklo_pd(re, im));
    }
    // The 4 x 2 values with lane i of vk at logical place 4i + k, stored as
    // four rows of two, stride apart.
    static void LoadTransposed4(const double* p, int32_t stride, V& v0, V& v1, V& v2, V& v3)
    {
        // Numbering the values 0 to 7 by logical place, the rows are a = (0, 1), b = (2, 3), c =
        // (4, 5) and d = (6, 7). v0 takes (0, 4) and v3 takes (3, 7), hence the pairing of a with
        // c and b with d.
        const V a = _mm_loadu_pd(p), b = _mm_loadu_pd(p + stride);
        const V c = _mm_loadu_pd(p + 2 * stride), d = _mm_loadu_pd(p + 3 * stride);
        v0 = _mm_unpacklo_pd(a, c);
        v1 = _mm_unpackhi_pd(a, c);
        v2 = _mm_unpacklo_pd(b, d);
        v3 = _mm_unpackhi_pd(b, d);
    }
    static void StoreTransposed4(double* p, int32_t stride, V v0, V v1, V v2, V v3)
    {
        // The inverse of the load: the low lanes fill the first two rows and the high lanes the
        // last two.
        _mm_storeu_pd(p, _mm_unpacklo_pd(v0, v1));
        _mm_storeu_pd(p + stride, _mm_unpacklo_pd(v2, v3));
        _mm_storeu_pd(p + 2 * stride, _mm_unpackhi_pd(v0, v1));
        _mm_storeu_pd(p + 3 * stride, _mm_unpackhi_pd(v2, v3));
    }
};

constexpr Kernels kSse2 = MakeKernels<Sse2Ops>();

}  // namespace

const Kernels& Sse2Kernels()
{
    return kSse2;
}

}  // namespace velmora::detail
