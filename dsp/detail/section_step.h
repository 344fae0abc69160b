#pragma once

namespace velmora::detail {
// Internal linkage on purpose: every processor level's unit compiles its own
// copy with its own instruction set, and the linker must not merge them.
namespace {

// One order-2 section step in transposed direct form II, exactly as
// IirFilterInPlace computes it. Every level uses these separate multiplies and
// adds (never a fused multiply-add; the library builds with fp-contract off),
// so the fused cascade and single calls agree to the bit. T is double or a
// vector of doubles, one section per lane.
template <class T>
inline T SectionStep(T x, T b0, T b1, T b2, T a1, T a2, T& s0, T& s1)
{
    const T y = b0 * x + s0;
    s0 = s1 + b1 * x - a1 * y;
    s1 = b2 * x - a2 * y;
    return y;
}

}  // namespace
}  // namespace velmora::detail
