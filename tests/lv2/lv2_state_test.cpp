// The state extension: the effect's chunk as one blob, saved and restored by
// lilv into a fresh instance, and through the interface itself.

#include <gtest/gtest.h>

#include "host/state_chunk.h"
#include "tests/lv2/lv2_fixture.h"
#include "tests/support/temp_folder.h"

namespace velmora::testing {
namespace {

// Sets port values only. They reach the effect at the next run, so a caller that wants them in the
// chunk must run first, if only with Latency().
void ConfigureSomething(Lv2Run& run)
{
    run.Set("algorithm", 1.0f);
    run.Set("gain", -2.5f);
    run.Set("high_cut", 1.0f);
    run.Set("same_curve", 0.0f);
    for (int32_t c = 0; c < run.Channels(); ++c)
        run.SetCurve(c, TestCurve(c));
}

// The second instance is given no settings of its own, so equal output and an equal chunk can come
// only from the state directory.
TEST(Lv2State, RoundTripThroughLilvGivesEqualOutputAndEqualChunk)
{
    TempFolder folder;
    Lv2World world(BundleFolder());
    Lv2Run saved(world, VariantUri("stereo"), 48000.0);
    ASSERT_TRUE(saved.Ok());
    ConfigureSomething(saved);
    saved.Latency();  // the controls reach the effect
    ASSERT_TRUE(saved.SaveStateDirectory(folder.Path("state")));
    const std::vector<uint8_t> savedChunk = saved.SavedChunk();
    ASSERT_EQ(savedChunk.size(), host::chunk::kSize);

    Lv2Run restored(world, VariantUri("stereo"), 48000.0);
    ASSERT_TRUE(restored.Ok());
    ASSERT_TRUE(restored.RestoreStateDirectory(folder.Path("state")));
    EXPECT_EQ(restored.Get("gain"), -2.5f);
    EXPECT_EQ(restored.Get("algorithm"), 1.0f);

    const Planar input = TestNoise(2, 6000, 3);
    const Planar expected = saved.Process(input, {512});
    const Planar got = restored.Process(input, {512});
    // Both instances have the same settings and block lengths, hence the same delay, and need no
    // shift.
    EXPECT_EQ(LargestDifference(got, 0, expected, 0), 0.0);
    EXPECT_EQ(restored.SavedChunk(), savedChunk);
}

TEST(Lv2State, ChunkKeepsWhatNoPortHolds)
{
    // Preset indices, channel-bypass flags, groups and display switches live
    // only in the chunk.
    host::StateChunk state;
    state.SetPresetIndex(1, 2);
    state.SetPresetIndex(4, 0);
    state.SetChannelBypass(3, 1);
    host::GroupField group;
    group.count = 2;
    // count covers the first two entries; -1 fills the rest.
    group.members = {0, 1, -1, -1, -1, -1};
    state.SetGroup(0, group);
    state.SetDisplaySwitch(0, 1);
    state.SetDisplaySwitch(3, 1);
    state.SetLowCut(1);

    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("six"), 48000.0);
    ASSERT_TRUE(run.Ok());
    run.Set("low_cut", 1.0f);
    ASSERT_TRUE(run.RestoreChunk(state.Bytes()));
    // This run lets the plug-in take its ports after the restore; the chunk must still come back
    // byte for byte.
    run.Process(TestNoise(6, 300), {300});
    EXPECT_EQ(run.SavedChunk(), state.Bytes());
}

TEST(Lv2State, ForeignBytesAreRefusedAndTheStateStays)
{
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("mono"), 48000.0);
    ASSERT_TRUE(run.Ok());
    ConfigureSomething(run);
    // Without this run the chunk in before would lack the configured values, and a refusal that
    // reset the effect could go unnoticed.
    run.Latency();
    const std::vector<uint8_t> before = run.SavedChunk();
    EXPECT_FALSE(run.RestoreChunk(std::vector<uint8_t>(100, 0xff)));
    // A stored chunk with one byte added differs from an acceptable one in length alone.
    std::vector<uint8_t> longer = before;
    longer.push_back(0);
    EXPECT_FALSE(run.RestoreChunk(longer));
    EXPECT_EQ(run.SavedChunk(), before);
}

// A restore must not make the plug-in deaf to later port changes.
TEST(Lv2State, PortsChangedAfterARestoreStillApply)
{
    Lv2World world(BundleFolder());
    Lv2Run run(world, VariantUri("mono"), 48000.0);
    ASSERT_TRUE(run.Ok());
    host::StateChunk flat;
    ASSERT_TRUE(run.RestoreChunk(flat.Bytes()));
    run.Set("algorithm", 1.0f);
    run.Set("band10", 12.0f);
    run.Latency();
    host::StateChunk after;
    ASSERT_TRUE(host::StateChunk::FromBytes(run.SavedChunk(), &after));
    // Band ports count from 1 and the curve from 0, so band10 is element 9. A float holds 12
    // exactly, which allows the exact comparison.
    EXPECT_EQ(after.Curve(0)[9], 12.0);
    EXPECT_EQ(after.PresetIndex(0), host::chunk::kNoPreset);
}

}  // namespace
}  // namespace velmora::testing
