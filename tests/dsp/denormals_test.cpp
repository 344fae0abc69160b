/*
 * Checks that ScopedDenormalsOff turns denormals to zero within its scope and brings back the
 * earlier mode at its end. The first test probes single products, the second a decaying filter
 * with and without the guard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/primitives.h"

namespace velmora {
namespace {

// Through volatile so that the compiler cannot fold the arithmetic.
double Multiply(double a, double b)
{
    volatile double x = a, y = b;
    return x * y;
}

TEST(ScopedDenormalsOff, FlushesInsideAndRestoresAfter)
{
    // About 4.9e-321, itself denormal, so it tests operands. Half of smallest has normal operands
    // and a denormal result, which tests the other case.
    const double tiny = std::numeric_limits<double>::denorm_min() * 1000.0;
    const double smallest = std::numeric_limits<double>::min();
    ASSERT_EQ(Multiply(tiny, 1.0), tiny) << "the thread starts with denormals on";
    {
        ScopedDenormalsOff guard;
        EXPECT_EQ(Multiply(tiny, 1.0), 0.0) << "denormal operand read as zero";
        EXPECT_EQ(Multiply(smallest, 0.5), 0.0) << "denormal result flushed";
        {
            ScopedDenormalsOff nested;
            EXPECT_EQ(Multiply(tiny, 1.0), 0.0);
        }
        EXPECT_EQ(Multiply(tiny, 1.0), 0.0) << "the inner guard restores the outer mode";
    }
    EXPECT_EQ(Multiply(tiny, 1.0), tiny);
    EXPECT_EQ(Multiply(smallest, 0.5), smallest * 0.5);
    // Were flushing still on, both sides of the comparison above could be zero and agree; this
    // rules that out.
    EXPECT_NE(Multiply(smallest, 0.5), 0.0);
}

// A decaying filter tail never enters the denormal range under the guard;
// without it, the same tail does.
TEST(ScopedDenormalsOff, FilterTailHasNoDenormals)
{
    // The impulse response is (n + 1)·0.95^n, which drops below 2.2e-308 near sample 14000, well
    // within the 30000 samples.
    const double taps[] = {1.0, 0.0, 0.0, 1.0, -1.9, 0.9025};  // double pole at 0.95
    const auto countDenormals = [&](bool guarded) {
        IirState* state = nullptr;
        EXPECT_EQ(BiquadInitAlloc(&state, taps, 1, nullptr), kStsNoErr);
        std::vector<double> block(30000, 0.0);
        block[0] = 1.0;
        if (guarded) {
            // The guard covers the filter call only, so the counting below runs with denormals on
            // and can recognise them.
            ScopedDenormalsOff guard;
            IirFilterInPlace(block.data(), 30000, state);
        } else {
            IirFilterInPlace(block.data(), 30000, state);
        }
        double line[2] = {};
        IirGetDelayLine(state, line);
        IirFree(state);
        int count = 0;
        for (double x : block)
            count += std::fpclassify(x) == FP_SUBNORMAL ? 1 : 0;
        // The delay line counts too, as it would carry a denormal into the next block.
        for (double x : line)
            count += std::fpclassify(x) == FP_SUBNORMAL ? 1 : 0;
        return count;
    };
    // Shows that the tail really gets that low; otherwise the zero count under the guard would
    // prove nothing.
    EXPECT_GT(countDenormals(false), 0);
    EXPECT_EQ(countDenormals(true), 0);
}

}  // namespace
}  // namespace velmora
