// The three exports, called on the built plug-in through the loader.

#include <cstring>

#include "tests/support/loaded_plugin.h"

namespace velmora::testing {
namespace {

using EntryPoints = LoadedPlugin;

TEST_F(EntryPoints, DefPropsFillsNameKindAndPinCounts)
{
    char name[12];
    // With a 9-character name, a plain string copy would end at byte 9 and leave an 'x' in bytes
    // 10 and 11; the check from name + 9 on therefore demands padding to the full 12 bytes.
    std::memset(name, 'x', sizeof name);
    int32_t kind = 0;
    // The starting values differ from the expected ones, except for props[2], whose 1234 has to
    // survive the call.
    int32_t props[5] = {-1, -1, 1234, -1, -1};
    module.defProps(name, &kind, props);

    EXPECT_STREQ(name, "KORALIN-6");
    EXPECT_EQ(std::string(name + 9, 3), std::string(3, '\0')) << "the name field is zero-padded";
    EXPECT_EQ(kind, 75);
    EXPECT_EQ(props[0], 6);
    EXPECT_EQ(props[1], 6);
    EXPECT_EQ(props[2], 1234) << "props[2] is left as it was";
    EXPECT_EQ(props[3], 7);
    EXPECT_EQ(props[4], 1);
}

TEST_F(EntryPoints, DefPropsWithoutPropsStillFillsNameAndKind)
{
    char name[12] = {};
    int32_t kind = 0;
    module.defProps(name, &kind, nullptr);
    EXPECT_STREQ(name, "KORALIN-6");
    EXPECT_EQ(kind, 75);
}

TEST_F(EntryPoints, UnLoadEffectOfNullReturnsOne)
{
    EXPECT_EQ(module.unloadEffect(nullptr), 1);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(EntryPoints, ConstructionAsksPinValueSampleRateAndSampleTypeFirst)
{
    host.Config().pinValue = 77;
    host.Config().sampleRate = 48000;
    CreateEffect();

    const auto log = host.Log();
    // Only the first three calls are fixed in order; construction may make more after them. Opcode
    // 11 is asked twice and told apart by a: 0 for the pin value, 1 for the sample rate.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0].opcode, 11);
    EXPECT_EQ(log[0].a, 0);
    EXPECT_EQ(log[0].b, 1);
    EXPECT_EQ(log[1].opcode, 11);
    EXPECT_EQ(log[1].a, 1);
    EXPECT_EQ(log[1].b, 1);
    EXPECT_EQ(log[2].opcode, 17);
    EXPECT_EQ(log[2].a, 1);
    EXPECT_EQ(log[2].b, 0);

    // The answers are kept: DescribePin reports the pin value.
    uint8_t record[32] = {};
    Slots().DescribePin(0, record);
    int32_t reported = 0;
    // Offset 12 is the first of the two places where DescribePin puts the pin value.
    std::memcpy(&reported, record + 12, sizeof reported);
    EXPECT_EQ(reported, 77);
}

TEST_F(EntryPoints, EffectsAreIndependentAndUnloadReturnsOne)
{
    CreateEffect();
    void* first = effect;
    // Made while the first is still alive, so the two must be separate objects; only the second is
    // destroyed here, and the first stays the fixture's effect.
    void* second = host.CreateEffect(module);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(host.DestroyEffect(module, second), 1);
}

}  // namespace
}  // namespace velmora::testing
