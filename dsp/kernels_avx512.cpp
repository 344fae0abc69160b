// Built with AVX-512 enabled for this unit alone (64-bit builds only, where
// the 32 vector registers exist); nothing here runs unless the processor and
// the operating system have AVX-512F besides AVX2 and FMA. Every function is
// internal to this unit, as in the other levels' units.
#include <immintrin.h>

#include "dsp/detail/kernels_generic.h"

namespace velmora::detail {
namespace {

// Lane i of the index vector is ii.
inline __m512i Index(int i0, int i1, int i2, int i3, int i4, int i5, int i6, int i7)
{
    return _mm512_set_epi64(i7, i6, i5, i4, i3, i2, i1, i0);
}

// Eight doubles per vector: the fused cascade holds all 30 band sections of a
// channel in one register pass, and the transform's first and last stages are
// of radix 8 (see DifFirstStage8). The transform and the vector products use
// fused multiply-adds; the filter sections never do (see section_step.h).
struct Avx512Ops {
    using V = __m512d;
    static constexpr int32_t kWidth = 8;
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Set1(double v) { return _mm512_set1_pd(v); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V MulAdd(V a, V b, V c) { return _mm512_fmadd_pd(a, b, c); }
    static V MulSub(V a, V b, V c) { return _mm512_fmsub_pd(a, b, c); }
    static V Reverse(V v) { return _mm512_permutexvar_pd(Index(7, 6, 5, 4, 3, 2, 1, 0), v); }
    static V Min(V a, V b) { return _mm512_min_pd(a, b); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    // Lanes: previous[7], current[0], ..., current[6].
    static V ShiftUp(V previous, V current)
    {
        return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(current), _mm512_castpd_si512(previous), 7));
    }
    // Lanes: current[1], ..., current[7], next[0].
    static V ShiftDown(V current, V next)
    {
        return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(next), _mm512_castpd_si512(current), 1));
    }
    static void LoadDeinterleave(const double* p, V& re, V& im)
    {
        const V a = Load(p), b = Load(p + 8);
        re = _mm512_permutex2var_pd(a, Index(0, 2, 4, 6, 8, 10, 12, 14), b);
        im = _mm512_permutex2var_pd(a, Index(1, 3, 5, 7, 9, 11, 13, 15), b);
    }
    static void StoreInterleave(double* p, V re, V im)
    {
        Store(p, _mm512_permutex2var_pd(re, Index(0, 8, 1, 9, 2, 10, 3, 11), im));
        Store(p + 8, _mm512_permutex2var_pd(re, Index(4, 12, 5, 13, 6, 14, 7, 15), im));
    }
    // The same with the pairs in reverse order: lane 0 is the last pair.
    static void LoadDeinterleaveReversed(const double* p, V& re, V& im)
    {
        const V a = Load(p), b = Load(p + 8);
        re = _mm512_permutex2var_pd(a, Index(14, 12, 10, 8, 6, 4, 2, 0), b);
        im = _mm512_permutex2var_pd(a, Index(15, 13, 11, 9, 7, 5, 3, 1), b);
    }
    static void StoreInterleaveReversed(double* p, V re, V im)
    {
        Store(p, _mm512_permutex2var_pd(re, Index(7, 15, 6, 14, 5, 13, 4, 12), im));
        Store(p + 8, _mm512_permutex2var_pd(re, Index(3, 11, 2, 10, 1, 9, 0, 8), im));
    }
    // v[k] becomes the vector of lane k of every v: pairs, quads, halves.
    static void Transpose8(V* v)
    {
        V a[8], b[8];
        for (int i = 0; i < 8; i += 2) {
            a[i] = _mm512_unpacklo_pd(v[i], v[i + 1]);
            a[i + 1] = _mm512_unpackhi_pd(v[i], v[i + 1]);
        }
        const __m512i even = Index(0, 1, 8, 9, 4, 5, 12, 13), odd = Index(2, 3, 10, 11, 6, 7, 14, 15);
        for (int half = 0; half < 8; half += 4)
            for (int j = 0; j < 2; ++j) {
                b[half + j] = _mm512_permutex2var_pd(a[half + j], even, a[half + j + 2]);
                b[half + j + 2] = _mm512_permutex2var_pd(a[half + j], odd, a[half + j + 2]);
            }
        for (int k = 0; k < 4; ++k) {
            v[k] = _mm512_shuffle_f64x2(b[k], b[k + 4], 0x44);
            v[k + 4] = _mm512_shuffle_f64x2(b[k], b[k + 4], 0xEE);
        }
    }
    // Row b (stride apart) holds lane b of v0 ... v7.
    static void StoreTransposed8(double* p, int32_t stride, V v0, V v1, V v2, V v3, V v4, V v5, V v6, V v7)
    {
        V v[8] = {v0, v1, v2, v3, v4, v5, v6, v7};
        Transpose8(v);
        for (int b = 0; b < 8; ++b)
            Store(p + b * stride, v[b]);
    }
    static void LoadTransposed8(const double* p, int32_t stride, V& v0, V& v1, V& v2, V& v3, V& v4, V& v5, V& v6, V& v7)
    {
        V v[8];
        for (int b = 0; b < 8; ++b)
            v[b] = Load(p + b * stride);
        Transpose8(v);
        v0 = v[0], v1 = v[1], v2 = v[2], v3 = v[3], v4 = v[4], v5 = v[5], v6 = v[6], v7 = v[7];
    }
    // Masks are vectors whose true lanes have every bit set, as on the other
    // levels.
    static V InRange(V v, double low, double high)
    {
        const __mmask8 inside =
            _mm512_cmp_pd_mask(v, Set1(low), _CMP_GE_OQ) & _mm512_cmp_pd_mask(v, Set1(high), _CMP_LE_OQ);
        return _mm512_castsi512_pd(_mm512_maskz_set1_epi64(inside, -1));
    }
    static V Select(V mask, V a, V b)
    {
        const __m512i bits = _mm512_castpd_si512(mask);
        return _mm512_mask_blend_pd(_mm512_test_epi64_mask(bits, bits), b, a);
    }
    static __m256d Low(V v) { return _mm512_castpd512_pd256(v); }
    static __m256d High(V v) { return _mm512_extractf64x4_pd(v, 1); }
    // Folded in halves, as the narrower levels fold theirs.
    static double HorizontalSum(V v)
    {
        const __m256d q = _mm256_add_pd(Low(v), High(v));
        const __m128d h = _mm_add_pd(_mm256_castpd256_pd128(q), _mm256_extractf128_pd(q, 1));
        return _mm_cvtsd_f64(_mm_add_sd(h, _mm_unpackhi_pd(h, h)));
    }
    static double HorizontalMin(V v)
    {
        const __m256d q = _mm256_min_pd(Low(v), High(v));
        const __m128d h = _mm_min_pd(_mm256_castpd256_pd128(q), _mm256_extractf128_pd(q, 1));
        return _mm_cvtsd_f64(_mm_min_sd(h, _mm_unpackhi_pd(h, h)));
    }
    static double HorizontalMax(V v)
    {
        const __m256d q = _mm256_max_pd(Low(v), High(v));
        const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(q), _mm256_extractf128_pd(q, 1));
        return _mm_cvtsd_f64(_mm_max_sd(h, _mm_unpackhi_pd(h, h)));
    }
};

constexpr Kernels kAvx512 = MakeKernels<Avx512Ops>();

}  // namespace

const Kernels& Avx512Kernels()
{
    return kAvx512;
}

}  // namespace velmora::detail
