// The bundle against velmora-host's own runner: the same setting gives the
// same samples after each side's latency, for block lengths an LV2 host may
// use, both algorithms and every variant; the latency port tells the delay
// the audio really has.

#include <gtest/gtest.h>

#include "tests/lv2/lv2_fixture.h"

namespace velmora::testing {
namespace {

struct RunCase {
    const char* name;
    const char* variant;
    int32_t algorithm;
    int32_t firLength;
    std::vector<uint32_t> lv2Blocks;  // repeated until the input ends
    OfferedFeatures offered;
    int32_t hostBlock;
    float gainDb;
    bool bypass;
    bool highCut;
    bool lowCut;
    bool sameCurve;
    int64_t latency;  // what the latency port must say
};

const OfferedFeatures kVariable{true, true, 4096, 0, false};
const OfferedFeatures kFixed4096{true, true, 4096, 4096, true};
const OfferedFeatures kNone{false, false, 0, 0, false};

// FIR latency is N/2 on the aligned path (a fixed block that is a multiple of
// N) and N + N/2 otherwise; the biquad adds none unless bypassed (60), and a
// bypassed cut filter adds 8.
const RunCase kRunCases[] = {
    {"FirShortBlocks", "stereo", 0, 256, {100}, kVariable, 100, 0.0f, false, false, false, false, 384},
    {"FirFixedAligned", "stereo", 0, 4096, {4096}, kFixed4096, 4096, 0.0f, false, false, false, false, 2048},
    {"FirVariableAgainstAlignedHost",
     "stereo",
     0,
     4096,
     {4096},
     kVariable,
     4096,
     0.0f,
     false,
     false,
     false,
     false,
     6144},
    {"FirChangingBlocks",
     "six",
     0,
     1024,
     {1, 37, 512, 4096, 333},
     kVariable,
     1000,
     -3.5f,
     false,
     true,
     true,
     false,
     1536},
    {"FirBlocksLongerThanAnnounced", "mono", 0, 512, {9000, 17}, kVariable, 700, 2.0f, false, false, false, false, 768},
    {"FirNoFeatures", "stereo", 0, 2048, {5000, 64}, kNone, 64, 0.0f, false, false, true, false, 3072},
    {"FirBypassWithCuts", "six", 0, 1024, {256}, kVariable, 256, 0.0f, true, true, true, false, 1552},
    {"BiquadSmallBlocks", "mono", 1, 4096, {64}, kVariable, 64, 0.0f, false, false, false, false, 0},
    {"BiquadSixChannelsGainAndCuts", "six", 1, 4096, {1000, 24}, kVariable, 512, -3.5f, false, true, true, false, 0},
    {"BiquadSameCurve", "stereo", 1, 4096, {128}, kVariable, 128, 1.5f, false, false, false, true, 0},
    {"BiquadBypassed", "stereo", 1, 4096, {300}, kVariable, 300, 0.0f, true, true, false, false, 68},
    {"BiquadNoFeatures", "six", 1, 4096, {8192, 3}, kNone, 333, 0.0f, false, false, true, false, 0},
};

class Lv2AgainstHost : public ::testing::TestWithParam<RunCase> {};

TEST_P(Lv2AgainstHost, SameSamplesAfterTheLatency)
{
    const RunCase& c = GetParam();
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri(c.variant), 48000.0, c.offered);
    ASSERT_TRUE(run.Ok());
    const int32_t channels = run.Channels();

    host::EffectSettings settings;
    settings.algorithm = c.algorithm;
    settings.firLength = c.firLength;
    settings.blockLength = c.hostBlock;
    settings.masterGainDb = static_cast<double>(c.gainDb);
    settings.bypass = c.bypass;
    settings.highCut = c.highCut;
    settings.lowCut = c.lowCut;
    run.Set("algorithm", static_cast<float>(c.algorithm));
    run.Set("fir_length", static_cast<float>(c.firLength));
    run.Set("gain", c.gainDb);
    run.Set("enabled", c.bypass ? 0.0f : 1.0f);
    run.Set("high_cut", c.highCut ? 1.0f : 0.0f);
    run.Set("low_cut", c.lowCut ? 1.0f : 0.0f);
    if (c.sameCurve)
        run.Set("same_curve", 1.0f);
    for (int32_t ch = 0; ch < channels; ++ch) {
        const std::vector<float> curve = TestCurve(ch);
        run.SetCurve(ch, curve);
        const std::vector<float>& applied = c.sameCurve ? TestCurve(0) : curve;
        for (size_t b = 0; b < applied.size(); ++b)
            settings.curvesDb[static_cast<size_t>(ch)][b] = static_cast<double>(applied[b]);
    }

    const Planar input = TestNoise(channels, 20000);
    const Planar lv2 = run.Process(input, c.lv2Blocks);
    int64_t hostLatency = 0;
    const Planar hosted = RunThroughHost(settings, input, &hostLatency);
    ASSERT_EQ(hosted.size(), static_cast<size_t>(channels));

    const auto latency = static_cast<int64_t>(run.Get("latency"));
    EXPECT_EQ(latency, c.latency);
    // Identical: both sides compute the same doubles and round them once to
    // float, so the tolerance is zero.
    EXPECT_EQ(LargestDifference(lv2, latency, hosted, hostLatency), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lv2AgainstHost, ::testing::ValuesIn(kRunCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct DelayCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    uint32_t block;
    OfferedFeatures offered;
    bool bypass;
    bool highCut;
    bool lowCut;
};

// With every band at 0 dB and the cut filters running only when bypassed
// (then they are pure delays), the output is the input delayed by exactly the
// reported latency.
const DelayCase kDelayCases[] = {
    {"FirAligned", 0, 1024, 4096, kFixed4096, false, false, false},
    {"FirUnaligned", 0, 1024, 1000, kVariable, false, false, false},
    {"FirOddBlocksNoFeatures", 0, 256, 77, kNone, false, false, false},
    {"FirBypassed", 0, 512, 512, kVariable, true, false, false},
    {"FirBypassedWithCuts", 0, 512, 4096, kFixed4096, true, true, true},
    {"BiquadFlat", 1, 4096, 256, kVariable, false, false, false},
    {"BiquadBypassed", 1, 4096, 50, kVariable, true, false, false},
    {"BiquadBypassedWithCuts", 1, 4096, 1000, kVariable, true, true, true},
};

class Lv2Latency : public ::testing::TestWithParam<DelayCase> {};

TEST_P(Lv2Latency, PortEqualsTheDelayOfTheAudio)
{
    const DelayCase& c = GetParam();
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("stereo"), 44100.0, c.offered);
    ASSERT_TRUE(run.Ok());
    run.Set("algorithm", static_cast<float>(c.algorithm));
    run.Set("fir_length", static_cast<float>(c.firLength));
    run.Set("enabled", c.bypass ? 0.0f : 1.0f);
    run.Set("high_cut", c.highCut ? 1.0f : 0.0f);
    run.Set("low_cut", c.lowCut ? 1.0f : 0.0f);
    const Planar input = TestNoise(2, 12000, 7);
    const Planar output = run.Process(input, {c.block});
    const auto latency = static_cast<int64_t>(run.Get("latency"));
    ASSERT_LT(latency, 6000);
    // A flat FIR kernel is a delta up to the FFT's rounding (about 1e-15 of
    // the signal), which float output rounds away or to one step of about
    // 3e-8 at these levels.
    EXPECT_LE(LargestDifference(output, latency, input, 0), 1e-6);
    // One sample off must fail: the noise does not repeat.
    EXPECT_GT(LargestDifference(output, latency + 1, input, 0), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, Lv2Latency, ::testing::ValuesIn(kDelayCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Lv2Latency, FollowsAResolutionChangeWhileRunning)
{
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("mono"), 48000.0, kVariable);
    ASSERT_TRUE(run.Ok());
    run.Process(TestNoise(1, 1000), {500});
    EXPECT_EQ(run.Get("latency"), 4096.0f + 2048.0f);
    run.Set("fir_length", 300.0f);  // raised to 512
    run.Process(TestNoise(1, 10), {10});
    EXPECT_EQ(run.Get("latency"), 768.0f);
    run.Set("algorithm", 1.0f);
    EXPECT_EQ(run.Latency(), 0.0f);
}

}  // namespace
}  // namespace velmora::testing
