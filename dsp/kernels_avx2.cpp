// Built with AVX2 and FMA enabled for this unit alone; nothing here runs
// unless the processor has both. Every function is internal to this unit so
// that no AVX code is ever shared with the other levels.
#include <immintrin.h>

#include "dsp/detail/kernels_generic.h"

namespace velmora::detail {
namespace {

// Four doubles per vector. The transform and the vector products use fused
// multiply-adds; the filter sections never do (see section_step.h).
struct Avx2Ops {
    using V = __m256d;
    static constexpr int32_t kWidth = 4;
    static V Load(const double* p) { return _mm256_loadu_pd(p); }
    static void Store(double* p, V v) { _mm256_storeu_pd(p, v); }
    static V Set1(double v) { return _mm256_set1_pd(v); }
    static V Add(V a, V b) { return _mm256_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm256_mul_pd(a, b); }
    static V MulAdd(V a, V b, V c) { return _mm256_fmadd_pd(a, b, c); }
    static V MulSub(V a, V b, V c) { return _mm256_fmsub_pd(a, b, c); }
    static V Min(V a, V b) { return _mm256_min_pd(a, b); }
    static V Max(V a, V b) { return _mm256_max_pd(a, b); }
    static V Reverse(V v) { return _mm256_permute4x64_pd(v, 0x1B); }
    // Lanes: previous[3], current[0], current[1], current[2].
    static V ShiftUp(V previous, V current)
    {
        return _mm256_shuffle_pd(_mm256_permute2f128_pd(previous, current, 0x21), current, 0x5);
    }
    // Lanes: current[1], current[2], current[3], next[0].
    static V ShiftDown(V current, V next)
    {
        return _mm256_shuffle_pd(current, _mm256_permute2f128_pd(current, next, 0x21), 0x5);
    }
    static V InRange(V v, double low, double high)
    {
        return _mm256_and_pd(_mm256_cmp_pd(v, _mm256_set1_pd(low), _CMP_GE_OQ),
                             _mm256_cmp_pd(v, _mm256_set1_pd(high), _CMP_LE_OQ));
    }
    static V Select(V mask, V a, V b) { return _mm256_blendv_pd(b, a, mask); }
    static __m128d Fold(V v) { return _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1)); }
    static double HorizontalSum(V v)
    {
        const __m128d h = Fold(v);
        return _mm_cvtsd_f64(_mm_add_sd(h, _mm_unpackhi_pd(h, h)));
    }
    static double HorizontalMin(V v)
    {
        const __m128d h = _mm_min_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        return _mm_cvtsd_f64(_mm_min_sd(h, _mm_unpackhi_pd(h, h)));
    }
    static double HorizontalMax(V v)
    {
        const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
        return _mm_cvtsd_f64(_mm_max_sd(h, _mm_unpackhi_pd(h, h)));
    }
    // Interleaved pairs are moved as 128-bit halves, so that no lane-crossing
    // shuffle is needed.
    static V Halves(const double* low, const double* high)
    {
        return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(low)), _mm_loadu_pd(high), 1);
    }
    static void LoadDeinterleave(const double* p, V& re, V& im)
    {
        const V even = Halves(p, p + 4), odd = Halves(p + 2, p + 6);
        re = _mm256_unpacklo_pd(even, odd);
        im = _mm256_unpackhi_pd(even, odd);
    }
    // The same with the pairs in reverse order: lane 0 is the last pair.
    static void LoadDeinterleaveReversed(const double* p, V& re, V& im)
    {
        const V even = Halves(p + 6, p + 2), odd = Halves(p + 4, p);
        re = _mm256_unpacklo_pd(even, odd);
        im = _mm256_unpackhi_pd(even, odd);
    }
    static void StoreInterleave(double* p, V re, V im)
    {
        const V lo = _mm256_unpacklo_pd(re, im), hi = _mm256_unpackhi_pd(re, im);
        _mm_storeu_pd(p, _mm256_castpd256_pd128(lo));
        _mm_storeu_pd(p + 2, _mm256_castpd256_pd128(hi));
        _mm_storeu_pd(p + 4, _mm256_extractf128_pd(lo, 1));
        _mm_storeu_pd(p + 6, _mm256_extractf128_pd(hi, 1));
    }
    static void StoreInterleaveReversed(double* p, V re, V im)
    {
        const V lo = _mm256_unpacklo_pd(re, im), hi = _mm256_unpackhi_pd(re, im);
        _mm_storeu_pd(p + 6, _mm256_castpd256_pd128(lo));
        _mm_storeu_pd(p + 4, _mm256_castpd256_pd128(hi));
        _mm_storeu_pd(p + 2, _mm256_extractf128_pd(lo, 1));
        _mm_storeu_pd(p, _mm256_extractf128_pd(hi, 1));
    }
    // Lane i of vk sits at logical place 4i + k: four rows of four, stride
    // apart. Rows are assembled from and split into 128-bit halves.
    static void LoadTransposed4(const double* p, int32_t stride, V& v0, V& v1, V& v2, V& v3)
    {
        const V a = Halves(p, p + 2 * stride), b = Halves(p + stride, p + 3 * stride);
        const V c = Halves(p + 2, p + 2 * stride + 2), d = Halves(p + stride + 2, p + 3 * stride + 2);
        v0 = _mm256_unpacklo_pd(a, b);
        v1 = _mm256_unpackhi_pd(a, b);
        v2 = _mm256_unpacklo_pd(c, d);
        v3 = _mm256_unpackhi_pd(c, d);
    }
    static void StoreTransposed4(double* p, int32_t stride, V v0, V v1, V v2, V v3)
    {
        const V t0 = _mm256_unpacklo_pd(v0, v1), t1 = _mm256_unpackhi_pd(v0, v1);
        const V t2 = _mm256_unpacklo_pd(v2, v3), t3 = _mm256_unpackhi_pd(v2, v3);
        _mm_storeu_pd(p, _mm256_castpd256_pd128(t0));
        _mm_storeu_pd(p + 2, _mm256_castpd256_pd128(t2));
        _mm_storeu_pd(p + stride, _mm256_castpd256_pd128(t1));
        _mm_storeu_pd(p + stride + 2, _mm256_castpd256_pd128(t3));
        _mm_storeu_pd(p + 2 * stride, _mm256_extractf128_pd(t0, 1));
        _mm_storeu_pd(p + 2 * stride + 2, _mm256_extractf128_pd(t2, 1));
        _mm_storeu_pd(p + 3 * stride, _mm256_extractf128_pd(t1, 1));
        _mm_storeu_pd(p + 3 * stride + 2, _mm256_extractf128_pd(t3, 1));
    }
};

constexpr Kernels kAvx2 = MakeKernels<Avx2Ops>();

}  // namespace

const Kernels& Avx2Kernels()
{
    return kAvx2;
}

}  // namespace velmora::detail
