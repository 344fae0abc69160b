// The equalizer object right after construction.

#include <gtest/gtest.h>

#include "shell/plugin.h"

namespace velmora {
namespace {

// Constructs effects against a small host callback and reads the fields the constructor leaves
// behind. The callback takes its sample type answer from this variable, so a test has to set it
// before it makes the effect. Each Effect owns one plug-in and destroys it at the end of its
// scope.
int32_t sampleTypeAnswer = 0;

int32_t AnsweringCallback(QVEffect*, int32_t opcode, intptr_t a, intptr_t)
{
    // The pin value and the rate get different answers, 3 and 44100, so a constructor that mixed
    // up the two requests would fail the first checks.
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 3 : 44100;
    if (opcode == opcode::kGetSampleType)
        return sampleTypeAnswer;
    return 0;
}

struct Effect {
    PlugIn* plugIn = new PlugIn(&AnsweringCallback, 0, nullptr);
    // Runs at the end of the scope, also when a failed ASSERT leaves a test early.
    ~Effect() { plugIn->DeletingDestructor(1); }
};

TEST(PlugInFields, DefaultsAfterConstruction)
{
    Effect made;
    const PlugIn& e = *made.plugIn;
    EXPECT_EQ(e.pinValue, 3);
    EXPECT_EQ(e.sampleRate, 44100);
    EXPECT_EQ(e.currentChannel, 1);
    EXPECT_EQ(e.currentIndex, 0);
    EXPECT_EQ(e.algorithm, 0);
    EXPECT_EQ(e.firLength, 4096);
    EXPECT_EQ(e.firBlock, 8192);
    EXPECT_EQ(e.fftFloorDb, -80);
    EXPECT_EQ(e.masterGain, 1.0);
    EXPECT_EQ(e.masterGainDb, 0.0);
    EXPECT_EQ(e.mute, 0);
    EXPECT_EQ(e.bypass, 0);
    EXPECT_EQ(e.linkBands, 0);
    EXPECT_EQ(e.running, 0);
    EXPECT_EQ(e.viewBars, 0);
    EXPECT_EQ(e.highCut, 0);
    EXPECT_EQ(e.lowCut, 0);
    EXPECT_EQ(e.inWork, nullptr);
    EXPECT_EQ(e.outWork, nullptr);
    for (const ChannelState& channel : e.channels) {
        EXPECT_EQ(channel.presetIndex, -99);
        EXPECT_EQ(channel.dirty, 0);
        EXPECT_EQ(channel.channelBypass, 0);
        for (double gain : channel.curve)
            EXPECT_EQ(gain, 0.0);
    }
}

TEST(PlugInFields, BandTableHoldsTheListedValuesExactly)
{
    Effect made;
    // The bands are a third of an octave apart around 1000 Hz at band 16. Band 29 is 13 steps up:
    // 1000 * 2^(13/3) is about 20158.7, stored as 20158.
    const BandTable expected = {24.803, 31.25,  39.373, 49.606, 62.5,   78.745, 99.213, 125,    157.49, 198.43,
                                250,    314.98, 396.85, 500,    629.96, 793.7,  1000,   1259.9, 1587.4, 2000,
                                2519.8, 3174.8, 4000,   5039.7, 6349.6, 8000,   10079,  12699,  16000,  20158};
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ(made.plugIn->bandFrequency[static_cast<size_t>(band)], expected[static_cast<size_t>(band)])
            << "band " << band;
    EXPECT_EQ(made.plugIn->bandFrequency.back(), 20158.0) << "cut after five digits, not rounded to 20159";
}

TEST(PlugInFields, ListValuesForThePropertyLists)
{
    Effect made;
    // The last seven entries are the lengths that the FIR resolution list offers.
    const int32_t expected[kListValueCount] = {0, 1, -99, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                                               256, 512, 1024, 2048, 4096, 8192, 16384};
    for (int i = 0; i < kListValueCount; ++i)
        EXPECT_EQ(made.plugIn->listValues[i], expected[i]) << i;
}

TEST(PlugInFields, FullScaleFollowsTheSampleType)
{
    // Only the answer 2 selects the large scale, 2^31 - 256; any other answer here, the negative
    // one included, falls back to 2^15.
    const struct {
        int32_t answer;
        double fullScale;
    } cases[] = {{2, 2147483392.0}, {0, 32768.0}, {1, 32768.0}, {3, 32768.0}, {-2, 32768.0}};
    for (const auto& c : cases) {
        sampleTypeAnswer = c.answer;
        Effect made;
        EXPECT_EQ(made.plugIn->fullScale, c.fullScale) << "answer " << c.answer;
        EXPECT_EQ(made.plugIn->fullScaleInv, 1.0 / c.fullScale);
    }
    // The variable is shared by all tests in the file, so the default goes back for those that run
    // later.
    sampleTypeAnswer = 0;
}

}  // namespace
}  // namespace velmora
