// run() allocates nothing once the controls have reached the effect: every
// variant, both algorithms, short blocks, blocks in pieces, with and without
// the host's features. Counted for the whole process, the plug-in's library
// included (tests/support/allocation_count.h).

#include <gtest/gtest.h>

#include "tests/lv2/lv2_fixture.h"
#include "tests/support/allocation_count.h"

namespace velmora::testing {
namespace {

struct RunCase {
    const char* name;
    const char* variant;
    int32_t algorithm;
    OfferedFeatures offered;
    uint32_t block;
};

const RunCase kCases[] = {
    {"MonoFirVariable", "mono", 0, {true, true, 4096, 0, false}, 1000},
    {"StereoFirFixedAligned", "stereo", 0, {true, true, 4096, 4096, true}, 4096},
    {"SixFirLongerThanAnnounced", "six", 0, {true, true, 512, 0, false}, 3000},
    {"SixBiquadNoFeatures", "six", 1, {false, false, 0, 0, false}, 5000},
    {"StereoBiquadOneFrame", "stereo", 1, {true, true, 4096, 0, false}, 1},
};

class Lv2NoAllocation : public ::testing::TestWithParam<RunCase> {};

TEST_P(Lv2NoAllocation, RunAllocatesNothing)
{
    const RunCase& c = GetParam();
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri(c.variant), 48000.0, c.offered);
    ASSERT_TRUE(run.Ok());
    run.Set("algorithm", static_cast<float>(c.algorithm));
    run.Set("high_cut", 1.0f);
    for (int32_t ch = 0; ch < run.Channels(); ++ch)
        run.SetCurve(ch, TestCurve(ch));
    const Planar input = TestNoise(run.Channels(), 5 * c.block + 7);
    run.Process(input, {c.block});  // the controls reach the effect here

    StartCountingAllocations();
    run.RunConnected(c.block, 5);
    const long allocations = StopCountingAllocations();
    EXPECT_EQ(allocations, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lv2NoAllocation, ::testing::ValuesIn(kCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The count must see an allocation made inside the plug-in's library: a
// changed resolution rebuilds the FIR resources there.
TEST(Lv2NoAllocation, CountSeesThePlugInsOwnAllocations)
{
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("mono"), 48000.0);
    ASSERT_TRUE(run.Ok());
    run.Process(TestNoise(1, 100), {100});
    run.Set("fir_length", 1024.0f);
    StartCountingAllocations();
    run.RunConnected(100, 1);
    EXPECT_GT(StopCountingAllocations(), 0);
}

}  // namespace
}  // namespace velmora::testing
