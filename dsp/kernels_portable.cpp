/*
 * Builds the kernel table for plain C++ doubles by giving the generic kernels a set of one-lane
 * operations. With a single lane, reversing, shifting and folding reduce to returning an argument,
 * so the shared algorithms run as ordinary scalar loops. The table is a compile-time constant, and
 * callers receive a reference to it that stays valid for the whole run.
 */
#include "dsp/detail/kernels_generic.h"

namespace velmora::detail {
namespace {

// One double per "vector": the reference every other level is tested against.
struct PortableOps {
    using V = double;
    static constexpr int32_t kWidth = 1;
    static V Load(const double* p) { return *p; }
    static void Store(double* p, V v) { *p = v; }
    static V Set1(double v) { return v; }
    static V Add(V a, V b) { return a + b; }
    static V Sub(V a, V b) { return a - b; }
    static V Mul(V a, V b) { return a * b; }
    static V MulAdd(V a, V b, V c) { return a * b + c; }
    static V MulSub(V a, V b, V c) { return a * b - c; }
    // When either value is NaN the comparison fails and b is returned, as the SSE2 minimum
    // instruction does; Max follows the same rule.
    static V Min(V a, V b) { return a < b ? a : b; }
    static V Max(V a, V b) { return a > b ? a : b; }
    static V Reverse(V v) { return v; }
    // The lane before current's first is previous's last, which at width 1 is all of previous.
    static V ShiftUp(V previous, V) { return previous; }
    static V ShiftDown(V, V next) { return next; }
    // Masks are 1 (true) or 0.
    static V InRange(V v, double low, double high) { return v >= low && v <= high ? 1.0 : 0.0; }
    static V Select(V mask, V a, V b) { return mask != 0.0 ? a : b; }
    static double HorizontalSum(V v) { return v; }
    static double HorizontalMin(V v) { return v; }
    static double HorizontalMax(V v) { return v; }
    static void LoadDeinterleave(const double* p, V& re, V& im)
    {
        re = p[0];
        im = p[1];
    }
    static void StoreInterleave(double* p, V re, V im)
    {
        p[0] = re;
        p[1] = im;
    }
    // A single pair reads the same in both directions.
    static void LoadDeinterleaveReversed(const double* p, V& re, V& im) { LoadDeinterleave(p, re, im); }
    static void StoreInterleaveReversed(double* p, V re, V im) { StoreInterleave(p, re, im); }
    static void LoadTransposed4(const double* p, int32_t stride, V& v0, V& v1, V& v2, V& v3)
    {
        // Each row holds one value here, so vk is simply the value k strides in.
        v0 = p[0];
        v1 = p[stride];
        v2 = p[2 * stride];
        v3 = p[3 * stride];
    }
    static void StoreTransposed4(double* p, int32_t stride, V v0, V v1, V v2, V v3)
    {
        p[0] = v0;
        p[stride] = v1;
        p[2 * stride] = v2;
        p[3 * stride] = v3;
    }
};

constexpr Kernels kPortable = MakeKernels<PortableOps>();

}  // namespace

const Kernels& PortableKernels()
{
    return kPortable;
}

}  // namespace velmora::detail
