/*
 * Checks the vector primitives on doubles by building an input, calling the primitive and
 * comparing status and output with values written out by hand or computed one element at a time.
 * The plain tests cover the contract: status codes, special arguments and what a failed call
 * leaves alone. The VecLevelTest cases repeat the numeric checks for each level the suite is
 * instantiated with, over runs of lengths that reach vector groups and their tails. Copies and
 * element-wise results must match exactly; only the sums get a tolerance, because their order of
 * addition may differ.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/level_fixture.h"

namespace velmora {
namespace {

using testing::LevelTest;
using testing::RandomSignal;

constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so EXPECT_EQ cannot confirm one. The tests look at it
// through isnan, signbit or the raw bytes instead.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first offending element decides the status: {1, 0, -1} reports the zero and {-1, 0, 1} the
// negative, though both hold one of each. The status is a warning rather than an abort, since the
// elements after the offending one must be converted too: {1, 0, -1} becomes 0, -infinity, NaN.
TEST(VecLn, ZeroAndNegativeElements)
{
    struct Case {
        std::vector<double> in;
        int32_t status;
    };
    const std::vector<Case> cases = {
        {{1, 0, -1}, kStsLnZeroArg},
        {{-1, 0, 1}, kStsLnNegArg},
        {{2, -0.0, 5}, kStsLnZeroArg},
        {{std::exp(1.0), 1e-300, 10}, kStsNoErr},
    };
    for (const Case& c : cases) {
        auto v = c.in;
        EXPECT_EQ(VecLnInPlace(v.data(), static_cast<int32_t>(v.size())), c.status);
        for (size_t i = 0; i < v.size(); ++i) {
            // -0.0 == 0.0 holds, so the -0.0 case takes this branch and must give -infinity with
            // the zero status, not the negative one. Ordinary elements must equal std::log
            // exactly, with no tolerance.
            if (c.in[i] == 0.0)
                EXPECT_EQ(v[i], -kInf);
            else if (c.in[i] < 0.0)
                EXPECT_TRUE(std::isnan(v[i]));
            else
                EXPECT_EQ(v[i], std::log(c.in[i]));
        }
    }
}

TEST(VecClamp, LimitsBothSidesAndKeepsTheRest)
{
    // 25 and -30 lie outside the limits and move to 18 and -18, while the elements already at 18
    // and -18 show that the limits themselves are allowed values.
    std::vector<double> v{25, -30, 5, 18, -18, 0};
    ASSERT_EQ(VecClampInPlace(v.data(), 6, 18.0), kStsNoErr);
    EXPECT_EQ(v, (std::vector<double>{18, -18, 5, 18, -18, 0}));
    // A negative level would put the lower limit above the upper one, so it is refused. The vector
    // already clamped above serves as the unchanged reference.
    EXPECT_EQ(VecClampInPlace(v.data(), 6, -1.0), kStsBadLevelErr);
    EXPECT_EQ(v, (std::vector<double>{18, -18, 5, 18, -18, 0})) << "an error computes nothing";
}

TEST(VecConst, TrivialValuesShortCut)
{
    // Real arithmetic would change these values: 0 times NaN or infinity is NaN, and 0 times -0.0
    // is -0.0. Only a shortcut that skips the multiplication can give five positive zeros.
    const std::vector<double> special{kNaN, kInf, -kInf, -0.0, 3.5};
    auto v = special;
    ASSERT_EQ(VecMulConstInPlace(0.0, v.data(), 5), kStsNoErr);
    EXPECT_EQ(v, std::vector<double>(5, 0.0));
    // The vector comparison above accepts -0.0 as equal to 0.0, so the sign needs a check of its
    // own.
    for (double x : v)
        EXPECT_FALSE(std::signbit(x)) << "zero-filled, not multiplied";

    std::vector<double> dst(5, 7.0);
    ASSERT_EQ(VecMulConst(special.data(), 0.0, dst.data(), 5), kStsNoErr);
    EXPECT_EQ(dst, std::vector<double>(5, 0.0));

    ASSERT_EQ(VecMulConst(special.data(), 1.0, dst.data(), 5), kStsNoErr);
    // Compared as bytes because the NaN would fail an element comparison and a lost sign on -0.0
    // would pass one.
    EXPECT_EQ(std::memcmp(dst.data(), special.data(), 5 * sizeof(double)), 0) << "1 copies bit for bit";

    v = special;
    ASSERT_EQ(VecMulConstInPlace(1.0, v.data(), 5), kStsNoErr);
    EXPECT_EQ(std::memcmp(v.data(), special.data(), 5 * sizeof(double)), 0);

    // In the default rounding mode -0.0 + 0.0 is +0.0, so an addition that is really carried out
    // would alter the fourth element. Adding zero must therefore leave the array alone.
    v = special;
    ASSERT_EQ(VecAddConstInPlace(0.0, v.data(), 5), kStsNoErr);
    EXPECT_EQ(std::memcmp(v.data(), special.data(), 5 * sizeof(double)), 0) << "-0 stays -0";
}

TEST(VecFill, ZeroAndInt32)
{
    std::vector<double> d(9, 4.0);
    ASSERT_EQ(VecZero(d.data(), 9), kStsNoErr);
    EXPECT_EQ(d, std::vector<double>(9, 0.0));
    std::vector<int32_t> n(6, 0);
    ASSERT_EQ(VecSetInt32(-1, n.data(), 6), kStsNoErr);
    EXPECT_EQ(n, std::vector<int32_t>(6, -1));
}

TEST(VecStatus, NullPointersAndLengths)
{
    double a[4] = {1, 2, 3, 4}, b[4] = {1, 1, 1, 1}, out = 0, out2 = 0;
    int32_t ints[4] = {};
    // Every pointer in this loop is valid, so the length alone must cause the error, for zero as
    // well as for a negative length.
    for (int32_t length : {0, -1}) {
        EXPECT_EQ(VecCopy(a, b, length), kStsSizeErr);
        EXPECT_EQ(VecAdd(a, b, b, length), kStsSizeErr);
        EXPECT_EQ(VecAddInPlace(a, b, length), kStsSizeErr);
        EXPECT_EQ(VecAddConstInPlace(1, b, length), kStsSizeErr);
        EXPECT_EQ(VecMulConst(a, 2, b, length), kStsSizeErr);
        EXPECT_EQ(VecMulConstInPlace(2, b, length), kStsSizeErr);
        EXPECT_EQ(VecLnInPlace(b, length), kStsSizeErr);
        EXPECT_EQ(VecSum(a, length, &out), kStsSizeErr);
        EXPECT_EQ(VecMinMax(a, length, &out, &out2), kStsSizeErr);
        EXPECT_EQ(VecCopyFiniteMinMax(a, b, length, &out, &out2), kStsSizeErr);
        EXPECT_EQ(VecClampInPlace(b, length, 1), kStsSizeErr);
        EXPECT_EQ(VecZero(b, length), kStsSizeErr);
        EXPECT_EQ(VecSetInt32(1, ints, length), kStsSizeErr);
    }
    // Each call passes a valid length and exactly one null pointer, so a missing check on any
    // single argument shows up by itself.
    EXPECT_EQ(VecCopy(nullptr, b, 4), kStsNullPtrErr);
    EXPECT_EQ(VecCopy(a, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAdd(nullptr, b, b, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAdd(a, nullptr, b, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAdd(a, b, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAddInPlace(nullptr, b, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAddInPlace(a, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecAddConstInPlace(1, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecMulConst(nullptr, 2, b, 4), kStsNullPtrErr);
    EXPECT_EQ(VecMulConst(a, 2, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecMulConstInPlace(2, nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecLnInPlace(nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecSum(nullptr, 4, &out), kStsNullPtrErr);
    EXPECT_EQ(VecSum(a, 4, nullptr), kStsNullPtrErr);
    EXPECT_EQ(VecMinMax(nullptr, 4, &out, &out2), kStsNullPtrErr);
    EXPECT_EQ(VecMinMax(a, 4, nullptr, &out2), kStsNullPtrErr);
    EXPECT_EQ(VecMinMax(a, 4, &out, nullptr), kStsNullPtrErr);
    EXPECT_EQ(VecCopyFiniteMinMax(nullptr, b, 4, &out, &out2), kStsNullPtrErr);
    EXPECT_EQ(VecCopyFiniteMinMax(a, nullptr, 4, &out, &out2), kStsNullPtrErr);
    EXPECT_EQ(VecCopyFiniteMinMax(a, b, 4, nullptr, &out2), kStsNullPtrErr);
    EXPECT_EQ(VecCopyFiniteMinMax(a, b, 4, &out, nullptr), kStsNullPtrErr);
    EXPECT_EQ(VecClampInPlace(nullptr, 4, 1), kStsNullPtrErr);
    EXPECT_EQ(VecZero(nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(VecSetInt32(1, nullptr, 4), kStsNullPtrErr);
    // The failed calls must not have written their outputs. An addition of a into b, for example,
    // would have left 2 in b[0], and a sum would have left 10 in out.
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(out, 0.0);
}

// Gives the level tests a suite name of their own. The TEST_P bodies below run once for each
// parameter value the suite is instantiated with.
class VecLevelTest : public LevelTest {};
VELMORA_ALL_LEVELS(VecLevelTest);

// A copy keeps every bit (NaN payloads, signed zeros) on every level, into a
// separate array and within one array shifted either way by less than, as
// much as and more than a vector group, as the analyser history and the delay
// lines move their values.
TEST_P(VecLevelTest, CopyKeepsEveryBitAndAnyOverlap)
{
    // Compares representations instead of values: == would reject two identical NaNs and accept
    // -0.0 for 0.0. Going through memcpy avoids reading a double through an integer pointer.
    auto bits = [](double v) {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    for (int32_t length = 1; length <= 37; ++length) {
        const size_t n = static_cast<size_t>(length);
        auto src = RandomSignal(n, 3);
        uint64_t payload = 0x7FF8000000001234u;
        std::memcpy(&src[n / 2], &payload, sizeof payload);
        // At length 1 both special values fall on element 0 and this later write wins. From length
        // 2 on, the NaN sits at n / 2 and the negative zero at 0.
        src[0] = -0.0;
        std::vector<double> dst(n, 7.0);
        ASSERT_EQ(VecCopy(src.data(), dst.data(), length), kStsNoErr);
        for (size_t i = 0; i < n; ++i)
            ASSERT_EQ(bits(dst[i]), bits(src[i])) << "length " << length << " element " << i;
        // The two ranges overlap when the shift is smaller than the length: length 5 with shift 4
        // shares one element, while shift 40 exceeds the longest length and shares none.
        for (int32_t shift : {1, 3, 4, 5, 16, 17, 40}) {
            const auto original = RandomSignal(n + static_cast<size_t>(shift), 4);
            auto down = original, up = original;
            // The two directions need opposite care. Moving up by 1 in ascending order, one
            // element at a time, would write element 0 over element 1 before it was read and then
            // repeat it through the array; moving down has the same trouble in descending order.
            VecCopy(down.data() + shift, down.data(), length);
            VecCopy(up.data(), up.data() + shift, length);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_EQ(down[i], original[i + static_cast<size_t>(shift)]) << "length " << length << " shift " << shift;
                ASSERT_EQ(up[i + static_cast<size_t>(shift)], original[i]) << "length " << length << " shift " << shift;
            }
        }
    }
}

// Element-wise operations are exact on every level; lengths around the vector
// widths exercise the remainders.
TEST_P(VecLevelTest, ElementWiseOperations)
{
    for (int32_t length = 1; length <= 37; ++length) {
        const size_t n = static_cast<size_t>(length);
        const auto a = RandomSignal(n, 1), b = RandomSignal(n, 2);
        // The in-place calls overwrite their operand, so each works on a copy, and a and b stay
        // intact for the expected values. VecAddInPlace adds its first argument into its second,
        // which is why inPlace starts as b.
        std::vector<double> sum(n), scaled(n), shifted = a, inPlace = b, clamped = a;
        VecAdd(a.data(), b.data(), sum.data(), length);
        VecAddInPlace(a.data(), inPlace.data(), length);
        VecMulConst(a.data(), -2.5, scaled.data(), length);
        VecAddConstInPlace(0.125, shifted.data(), length);
        VecClampInPlace(clamped.data(), length, 0.5);
        auto scaledInPlace = a;
        VecMulConstInPlace(3.0, scaledInPlace.data(), length);
        for (size_t i = 0; i < n; ++i) {
            // Exact equality is fair here because each result comes from a single rounded
            // operation, which does not depend on how many elements are processed together.
            EXPECT_EQ(sum[i], a[i] + b[i]);
            EXPECT_EQ(inPlace[i], a[i] + b[i]);
            EXPECT_EQ(scaled[i], a[i] * -2.5);
            EXPECT_EQ(shifted[i], a[i] + 0.125);
            EXPECT_EQ(scaledInPlace[i], a[i] * 3.0);
            EXPECT_EQ(clamped[i], std::fmax(-0.5, std::fmin(0.5, a[i])));
        }
        double low = 0, high = 0;
        VecMinMax(a.data(), length, &low, &high);
        // The reference starts from a[0] and not from 0, so a result that wrongly includes the
        // initial 0 of low or high shows when the elements share one sign, as at length 1.
        double expectedLow = a[0], expectedHigh = a[0];
        for (double x : a) {
            expectedLow = std::fmin(expectedLow, x);
            expectedHigh = std::fmax(expectedHigh, x);
        }
        EXPECT_EQ(low, expectedLow) << length;
        EXPECT_EQ(high, expectedHigh) << length;
    }
}

// Lengths that take the passes below through two rounds of their widest
// groups of vectors (four of eight lanes) and every tail after them.
constexpr int32_t kPassLengthMax = 2 * 32 + 9;

// The finite copy on every level: NaN and infinite elements become 0, every
// other element keeps its bits (signed zeros, denormals), and the extremes
// are those of what was written, whichever lane or tail they fall in. Exact:
// only copies and comparisons.
TEST_P(VecLevelTest, FiniteCopyReplacesNonFiniteAndFindsTheExtremes)
{
    // Rounds to the smallest positive denormal, so a copy that flushed denormals to zero would
    // lose it.
    const double tiny = 4.9e-324;
    for (int32_t length = 1; length <= kPassLengthMax; ++length) {
        for (size_t special = 0; special < static_cast<size_t>(length); special += 5) {
            const size_t n = static_cast<size_t>(length);
            auto src = RandomSignal(n, 7 + static_cast<uint32_t>(length), 0.25);
            const double specials[] = {kNaN, kInf, -kInf, -0.0, tiny, 3.0, -3.0};
            // The variable special sets both the first position and the entry to begin with. With
            // length 13 and special 5, element 5 gets 3.0 and element 12 gets -3.0; with special
            // 0, element 0 gets the NaN. Over the outer loops the values thus meet many lanes and
            // tails.
            for (size_t k = special, s = 0; k < n; k += 7, ++s)
                src[k] = specials[(s + special) % 7];
            // The extra last element is a guard that must keep its 9.
            std::vector<double> dst(n + 1, 9.0);
            double low = 1.0, high = -1.0;
            ASSERT_EQ(VecCopyFiniteMinMax(src.data(), dst.data(), length, &low, &high), kStsNoErr);
            double expectedLow = kInf, expectedHigh = -kInf;
            for (size_t i = 0; i < n; ++i) {
                // A replaced element becomes +0.0, even for -infinity, and that zero counts
                // towards the extremes. A vector holding just one NaN therefore gives low = high =
                // 0.
                const double expected = std::isfinite(src[i]) ? src[i] : 0.0;
                ASSERT_EQ(std::signbit(dst[i]), std::signbit(expected)) << length << " at " << i;
                ASSERT_EQ(dst[i], expected) << length << " at " << i;
                expectedLow = std::fmin(expectedLow, expected);
                expectedHigh = std::fmax(expectedHigh, expected);
            }
            EXPECT_EQ(dst[n], 9.0) << "nothing beyond the length";
            EXPECT_EQ(low, expectedLow) << length;
            EXPECT_EQ(high, expectedHigh) << length;
        }
    }
    const std::vector<double> silence = {0.0, -0.0, kNaN, kInf, 0.0, 0.0, -kInf, 0.0, 0.0};
    std::vector<double> dst(silence.size());
    double low = 1.0, high = 1.0;
    VecCopyFiniteMinMax(silence.data(), dst.data(), static_cast<int32_t>(silence.size()), &low, &high);
    EXPECT_TRUE(low == 0.0 && high == 0.0) << "non-finite samples alone are silence";
}

// Read-only: the extremes of a finite vector, and whether any element is NaN
// or infinite, wherever in the vector or its tail it lies.
TEST_P(VecLevelTest, MinMaxAllFiniteFindsTheExtremesAndAnyNonFiniteElement)
{
    for (int32_t length = 1; length <= kPassLengthMax; ++length) {
        const size_t n = static_cast<size_t>(length);
        auto src = RandomSignal(n, 11 + static_cast<uint32_t>(length), 0.25);
        src[n / 2] = 4.9e-324;
        // Written after the denormal, so at length 1 the negative zero replaces it. Both values
        // are finite and must not be reported otherwise.
        src[n - 1] = -0.0;
        const auto before = src;
        double low = 9.0, high = 9.0;
        bool finite = false;
        ASSERT_EQ(VecMinMaxAllFinite(src.data(), length, &low, &high, &finite), kStsNoErr);
        EXPECT_EQ(src, before) << "reads only";
        ASSERT_TRUE(finite) << length;
        EXPECT_EQ(low, *std::min_element(src.begin(), src.end())) << length;
        EXPECT_EQ(high, *std::max_element(src.begin(), src.end())) << length;
        for (size_t at = 0; at < n; ++at)
            for (const double special : {kNaN, kInf, -kInf}) {
                auto spoilt = before;
                spoilt[at] = special;
                // The previous call left the flag false, so without this reset a call that never
                // wrote it would pass. The extremes are not checked for a spoilt vector.
                finite = true;
                VecMinMaxAllFinite(spoilt.data(), length, &low, &high, &finite);
                ASSERT_FALSE(finite) << length << ": " << special << " at " << at;
            }
    }
    double low = 0.0, high = 0.0;
    bool finite = false;
    EXPECT_EQ(VecMinMaxAllFinite(nullptr, 4, &low, &high, &finite), kStsNullPtrErr);
    const double one = 1.0;
    EXPECT_EQ(VecMinMaxAllFinite(&one, 0, &low, &high, &finite), kStsSizeErr);
}

// Finite elements whose sum overflows are still finite: copied as they are,
// with their extremes, and reported finite; a non-finite element among them
// is still found and replaced.
TEST_P(VecLevelTest, FiniteChecksAreNotFooledByAnOverflowingSum)
{
    // Two of these already add up to infinity, so a finiteness test that merely looked at the
    // total would reject the vector. At length 7, adding from the left reaches infinity at the
    // second element and stays there.
    const double big = std::numeric_limits<double>::max();
    for (int32_t length : {3, 7, 40, kPassLengthMax}) {
        const size_t n = static_cast<size_t>(length);
        std::vector<double> src(n, big);
        src[n / 2] = -big;
        src[n - 1] = 0.5 * big;
        double low = 0.0, high = 0.0;
        bool finite = false;
        VecMinMaxAllFinite(src.data(), length, &low, &high, &finite);
        EXPECT_TRUE(finite) << length;
        EXPECT_EQ(low, -big) << length;
        EXPECT_EQ(high, big) << length;
        std::vector<double> dst(n, 9.0);
        VecCopyFiniteMinMax(src.data(), dst.data(), length, &low, &high);
        EXPECT_EQ(dst, src) << length;
        EXPECT_EQ(low, -big) << length;
        EXPECT_EQ(high, big) << length;
        // At length 3 this was the only element equal to the maximum, leaving {0, -big, 0.5 *
        // big}. The high therefore depends on the length, and only the low is checked again.
        src[0] = kNaN;
        VecCopyFiniteMinMax(src.data(), dst.data(), length, &low, &high);
        EXPECT_EQ(dst[0], 0.0) << length;
        EXPECT_EQ(low, -big) << length;
        VecMinMaxAllFinite(src.data(), length, &low, &high, &finite);
        EXPECT_FALSE(finite) << length;
    }
}

// In place (src = dst, as a pin read into itself) the finite copy replaces
// the non-finite elements it meets anywhere in the array.
TEST_P(VecLevelTest, FiniteCopyInPlaceReplacesNonFinite)
{
    for (int32_t length : {1, 9, 33, kPassLengthMax}) {
        const size_t n = static_cast<size_t>(length);
        for (size_t at = 0; at < n; at += 4) {
            auto samples = RandomSignal(n, 21, 0.25);
            // Copied before the sample is spoilt, so it differs from the wanted result only at the
            // position set to zero below. It holds no NaN, which lets whole vectors be compared.
            auto expected = samples;
            // Positions advance by 4, so infinity and NaN alternate: 0 gets infinity, 4 gets NaN,
            // 8 infinity again.
            samples[at] = at % 8 == 0 ? kInf : kNaN;
            expected[at] = 0.0;
            double low = 0.0, high = 0.0;
            VecCopyFiniteMinMax(samples.data(), samples.data(), length, &low, &high);
            EXPECT_EQ(samples, expected) << length << " at " << at;
            EXPECT_EQ(low, *std::min_element(expected.begin(), expected.end())) << length;
            EXPECT_EQ(high, *std::max_element(expected.begin(), expected.end())) << length;
        }
    }
}

TEST_P(VecLevelTest, ClampKeepsNaN)
{
    // NaN must survive among elements that do get limited. The fmin and fmax expression used as
    // the reference in ElementWiseOperations cannot serve here, because fmin(1, NaN) returns 1 and
    // would turn the NaN into the upper limit.
    std::vector<double> v{kNaN, 3, -3, kInf, -kInf, kNaN, 0.5, kNaN, 2};
    VecClampInPlace(v.data(), 9, 1.0);
    EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[5]) && std::isnan(v[7]));
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], -1.0);
    EXPECT_EQ(v[3], 1.0);
    EXPECT_EQ(v[4], -1.0);
    EXPECT_EQ(v[6], 0.5);
    EXPECT_EQ(v[8], 1.0);
}

// The order of summation differs between levels; against a long-double sum
// of 100001 values in [-1, 1], 1e-11 absolute is generous for double
// accumulation (sqrt(n) eps |x| is about 1e-13).
TEST_P(VecLevelTest, SumAccumulatesInDouble)
{
    const auto v = RandomSignal(100001, 3);
    long double expected = 0;
    for (double x : v)
        expected += x;
    double sum = 0;
    ASSERT_EQ(VecSum(v.data(), 100001, &sum), kStsNoErr);
    // Accumulating in single precision, with a relative step near 1e-7, would miss this bound by a
    // wide margin.
    EXPECT_NEAR(sum, static_cast<double>(expected), 1e-11);
    // Short prefixes of the same signal exercise sums with few or no full vector groups, where a
    // skipped or doubled tail element would exceed the tolerance.
    for (int32_t length = 1; length <= 9; ++length) {
        ASSERT_EQ(VecSum(v.data(), length, &sum), kStsNoErr);
        long double small = 0;
        for (int32_t i = 0; i < length; ++i)
            small += v[static_cast<size_t>(i)];
        EXPECT_NEAR(sum, static_cast<double>(small), 1e-15) << length;
    }
    // A value far above the others does not swallow a long tail.
    std::vector<double> tail(1000, 1.0);
    tail[0] = 1e16;
    ASSERT_EQ(VecSum(tail.data(), 1000, &sum), kStsNoErr);
    EXPECT_NEAR(sum, 1e16 + 999.0, 1000.0);
}

}  // namespace
}  // namespace velmora
