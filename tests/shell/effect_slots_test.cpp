// The 26 operations of the equalizer, called through the raw table slots as
// the host calls them.

#include <cstring>
#include <string>

#include "tests/support/loaded_plugin.h"

namespace velmora::testing {
namespace {

class EffectSlotsTest : public LoadedPlugin {
protected:
    void SetUp() override
    {
        // The pin value has to be configured before the effect is made, since it is asked for
        // during construction; the log is cleared afterwards so that the tests start without the
        // construction calls.
        LoadedPlugin::SetUp();
        host.Config().pinValue = 5;
        CreateEffect();
        host.ClearLog();
    }
};

TEST_F(EffectSlotsTest, GetNameWritesTheEffectName)
{
    char name[12];
    // The fill leaves no zero byte in the buffer, so the comparison holds only if GetName writes
    // the terminator itself.
    std::memset(name, 'x', sizeof name);
    Slots().GetName(name);
    EXPECT_STREQ(name, "KORALIN-6");
}

struct PinNameCase {
    int32_t pin;
    int32_t direction;
    const char* expected;  // null: nothing written
};

TEST_F(EffectSlotsTest, GetPinNameByDirection)
{
    // Pins count from 0 but their names from 1, so pin 5 is "Input[6]". An unknown direction still
    // returns true and leaves the buffer as it was.
    const PinNameCase cases[] = {
        {0, 0, "Input[1]"}, {5, 0, "Input[6]"}, {0, 1, "Output[1]"},
        {5, 1, "Output[6]"}, {0, 2, nullptr},   {3, -1, nullptr},
    };
    for (const PinNameCase& c : cases) {
        char out[32];
        std::memset(out, '#', sizeof out);
        // Terminates the fill, so that an untouched buffer reads back as exactly 31 '#'
        // characters.
        out[31] = '\0';
        EXPECT_TRUE(Slots().GetPinName(c.pin, c.direction, out)) << c.pin << "/" << c.direction;
        if (c.expected != nullptr)
            EXPECT_STREQ(out, c.expected);
        else
            EXPECT_EQ(std::string(out), std::string(31, '#')) << "direction " << c.direction << " writes nothing";
    }
}

TEST_F(EffectSlotsTest, DescribePinByDirection)
{
    const struct {
        int32_t direction;
        int32_t result;
    } cases[] = {{0, 0}, {1, 1}, {2, -1}, {-1, -1}};
    for (const auto& c : cases) {
        uint8_t record[24];
        // The 0xAB fill makes every byte that DescribePin leaves alone recognisable, both for a
        // refused direction and for the gaps in an accepted record.
        std::memset(record, 0xAB, sizeof record);
        EXPECT_EQ(Slots().DescribePin(c.direction, record), c.result) << c.direction;
        int32_t words[5];
        std::memcpy(words, record, sizeof words);
        if (c.result < 0) {
            EXPECT_EQ(record[4], 0xAB) << "nothing written for direction " << c.direction;
            EXPECT_EQ(record[12], 0xAB);
            continue;
        }
        EXPECT_EQ(words[0], static_cast<int32_t>(0xABABABABu)) << "bytes 0..3 untouched";
        EXPECT_EQ(words[1], 2);
        // Bytes 8 and 9 are checked singly instead of through words[2], because only the first
        // byte of that word is written.
        EXPECT_EQ(record[8], 0);
        EXPECT_EQ(record[9], 0xAB) << "only one byte at 8";
        // The words at offsets 12 and 16 both carry the pin value, here the 5 configured in SetUp.
        EXPECT_EQ(words[3], 5);
        EXPECT_EQ(words[4], 5);
    }
}

TEST_F(EffectSlotsTest, RelaysAskOpcodes129And130NeverTwoOrThree)
{
    // Each opcode gets its own answer, so a relay that asked the wrong one would show in its
    // result. The arguments 7 and 8 are not passed on: the log must hold zeros for a and b.
    host.Config().request129Answer = 41;
    host.Config().request130Answer = 42;
    host.Config().relay2Answer = -1;
    host.Config().relay3Answer = -1;
    EXPECT_EQ(Slots().Relay2(7, 8), 41);
    EXPECT_EQ(Slots().Relay3(7, 8), 42);
    EXPECT_EQ(Slots().Request129(), 41);
    EXPECT_EQ(Slots().Request130(), 42);
    EXPECT_EQ(host.Opcodes(), (std::vector<int32_t>{129, 130, 129, 130}));
    for (const host::CallbackEntry& entry : host.Log()) {
        EXPECT_EQ(entry.a, 0);
        EXPECT_EQ(entry.b, 0);
    }
}

TEST_F(EffectSlotsTest, SetPinValueNotifiesOnlyForANewValueWithSelectorOne)
{
    Slots().SetPinValue(9, 0);
    // 5 is the value configured in SetUp, so even with selector 1 there is nothing to change.
    Slots().SetPinValue(5, 1);
    EXPECT_TRUE(host.Log().empty()) << "selector 0 and the current value change nothing";

    Slots().SetPinValue(9, 1);
    ASSERT_EQ(host.Log().size(), 1u);
    EXPECT_EQ(host.Log()[0].opcode, 29);
    EXPECT_EQ(host.Log()[0].a, 10);
    EXPECT_EQ(host.Log()[0].b, 0);
    // Reads the value back through DescribePin, which shows that it was stored and not merely
    // announced to the host.
    uint8_t record[20] = {};
    Slots().DescribePin(1, record);
    int32_t reported = 0;
    std::memcpy(&reported, record + 16, sizeof reported);
    EXPECT_EQ(reported, 9);
}

TEST_F(EffectSlotsTest, ReservedSlotsKeepTheBaseResults)
{
    const int32_t eleven[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(Slots().Reserved14(3), 0);
    EXPECT_EQ(Slots().Reserved15(1, 2, 3, 4, 5, 6, 7), 1);
    EXPECT_EQ(Slots().Reserved16(1, 2), 1);
    Slots().Reserved21(1, 2, 3);
    EXPECT_EQ(Slots().Reserved23(eleven), 0);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(EffectSlotsTest, ProcessWithoutASampleRateTouchesNoBuffer)
{
    // The sample rate is asked for at construction, so a new effect is needed for the 0 to take
    // hold.
    host.Config().sampleRate = 0;
    CreateEffect();
    double samples[4] = {1, 2, 3, 4};
    // The 9s differ from every input sample, so a copied input or a cleared output would both be
    // noticed. All six pins share this one buffer.
    double outputSamples[4] = {9, 9, 9, 9};
    PinBuffer in{samples, format::kFloat64, 0, 4};
    PinBuffer out{outputSamples, format::kFloat64, 0, 4};
    PinBuffer* inputs[6] = {&in, &in, &in, &in, &in, &in};
    PinBuffer* outputs[6] = {&out, &out, &out, &out, &out, &out};
    EXPECT_EQ(host.RunProcess(effect, inputs, outputs), 1);
    for (double v : outputSamples)
        EXPECT_EQ(v, 9.0);
}

TEST_F(EffectSlotsTest, UnknownRequestsChangeNothing)
{
    int32_t out = 12345;
    EXPECT_EQ(Slots().GetParameter(99, &out), 0);
    EXPECT_EQ(out, 12345);
    double suggestion = 1.0;
    EXPECT_EQ(Slots().StepParameter(2, 1, 4, &suggestion), 0);
    EXPECT_EQ(suggestion, 1.0);
    // Selector 0 makes this rate change a no-op, just as it does for SetPinValue.
    Slots().SetSampleRate(96000, 0);
    Slots().SetParameter(99, &out);
    EXPECT_TRUE(host.Log().empty());
}

TEST_F(EffectSlotsTest, NoEditorWindowWhileThereIsNoEditor)
{
    EXPECT_EQ(Slots().GetEditorWindow(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
