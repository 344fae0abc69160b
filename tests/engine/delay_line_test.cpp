/*
 * Feeds a counting ramp through the delay line in blocks of varying size and checks that the
 * joined output is the same ramp, late by the line length. Because each sample value is unique, a
 * lost, repeated or swapped sample shows at its position.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "engine/delay_line.h"

namespace velmora::testing {
namespace {

// Runs a ramp 1, 2, 3, ... through the line in blocks of the given sizes and
// returns the concatenated output.
std::vector<double> DelayedRamp(int32_t lineLength, const std::vector<int32_t>& blocks)
{
    std::vector<double> line(static_cast<size_t>(lineLength), 0.0);
    // Filled with -1, a value the ramp never holds, so scratch content that leaks into the output
    // is noticed.
    std::vector<double> scratch(static_cast<size_t>(lineLength), -1.0);
    std::vector<double> result;
    double next = 1.0;
    for (const int32_t n : blocks) {
        std::vector<double> x(static_cast<size_t>(n));
        for (double& v : x)
            v = next++;
        DelayThroughLine(x.data(), n, line.data(), lineLength, scratch.data());
        result.insert(result.end(), x.begin(), x.end());
    }
    return result;
}

struct DelayCase {
    int32_t lineLength;
    std::vector<int32_t> blocks;
};

class DelayRule : public ::testing::TestWithParam<DelayCase> {};

TEST_P(DelayRule, DelaysTheStreamWhateverTheBlocking)
{
    const DelayCase& c = GetParam();
    const std::vector<double> out = DelayedRamp(c.lineLength, c.blocks);
    for (size_t i = 0; i < out.size(); ++i) {
        // With a line of 60, samples 0 to 59 are the initial zeros and sample 60 is 60 + 1 - 60 =
        // 1, the first ramp value. A line of 0 passes the ramp through.
        const double expected = i < static_cast<size_t>(c.lineLength) ? 0.0 : static_cast<double>(i) + 1.0 - c.lineLength;
        ASSERT_EQ(out[i], expected) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Blockings, DelayRule,
                         ::testing::Values(DelayCase{60, {100, 100, 100}}, DelayCase{60, {60, 60, 60}},
                                           DelayCase{60, {7, 13, 1, 59, 61, 200, 3}},
                                           DelayCase{16, {5, 5, 5, 5, 40, 2}}, DelayCase{8, {8, 1, 9, 3}},
                                           DelayCase{0, {10, 3}}));

}  // namespace
}  // namespace velmora::testing
