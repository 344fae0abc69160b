// Built with AVX-512 enabled for this unit alone (64-bit builds only, where
// the 32 vector registers exist); nothing here runs unless the processor and
// the operating system have AVX-512F besides AVX2 and FMA. Every function is
// internal to this unit, as in the other levels' units.
#include <immintrin.h>

#include "dsp/detail/cascade_kernels.h"
#include "dsp/detail/vector_kernels.h"

namespace velmora::detail {
namespace {

// Eight doubles per vector: the fused cascade holds all 30 band sections of a
// channel in one register pass. The transform keeps its 4-lane layout (the
// AVX2 and FMA kernels), which this level takes over unchanged.
struct Avx512Ops {
    using V = __m512d;
    static constexpr int32_t kWidth = 8;
    static V Load(const double* p) { return _mm512_loadu_pd(p); }
    static void Store(double* p, V v) { _mm512_storeu_pd(p, v); }
    static V Set1(double v) { return _mm512_set1_pd(v); }
    static V Add(V a, V b) { return _mm512_add_pd(a, b); }
    static V Sub(V a, V b) { return _mm512_sub_pd(a, b); }
    static V Mul(V a, V b) { return _mm512_mul_pd(a, b); }
    static V Min(V a, V b) { return _mm512_min_pd(a, b); }
    static V Max(V a, V b) { return _mm512_max_pd(a, b); }
    // Lanes: previous[7], current[0], ..., current[6].
    static V ShiftUp(V previous, V current)
    {
        return _mm512_castsi512_pd(_mm512_alignr_epi64(_mm512_castpd_si512(current), _mm512_castpd_si512(previous), 7));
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

Kernels WithWideKernels(Kernels table)
{
    table.cascade = &Cascade<Avx512Ops>;
    table.copy = &Copy<Avx512Ops>;
    table.add = &Add<Avx512Ops>;
    table.addConst = &AddConst<Avx512Ops>;
    table.mulConst = &MulConst<Avx512Ops>;
    table.sum = &Sum<Avx512Ops>;
    table.minMax = &MinMax<Avx512Ops>;
    table.clamp = &Clamp<Avx512Ops>;
    return table;
}

}  // namespace

const Kernels& Avx512Kernels()
{
    // Built once, when the level is first chosen; the audio path only reads
    // the table through the selection made then.
    static const Kernels table = WithWideKernels(Avx2Kernels());
    return table;
}

}  // namespace velmora::detail
