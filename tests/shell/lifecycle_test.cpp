// Start, Stop, the sample-rate change and the host writes by index.

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

using Lifecycle = EffectFixture;

TEST_F(Lifecycle, StartAllocatesForTheHostsBlockAndStopFrees)
{
    blockLength = 777;
    effect->Start();
    EXPECT_EQ(effect->running, 1);
    ASSERT_NE(effect->inWork, nullptr);
    ASSERT_NE(effect->outWork, nullptr);
    EXPECT_EQ(effect->workLength, 777);
    EXPECT_EQ(Opcodes().front(), opcode::kGetPinFormat);
    EXPECT_EQ(editor.calls.back(), "analyser start");
    ExpectBalancedExclusive();

    effect->Start();  // again, without Stop: the earlier buffers are freed, not leaked
    EXPECT_EQ(effect->workLength, 777);

    effect->Stop();
    EXPECT_EQ(effect->running, 0);
    EXPECT_EQ(effect->inWork, nullptr);
    EXPECT_EQ(effect->outWork, nullptr);
    EXPECT_EQ(editor.calls.back(), "analyser stop");
}

TEST_F(Lifecycle, StartClearsAnalyserAndCutDelay)
{
    effect->channels[1].analyserHistory[100] = 0.5;
    effect->channels[1].cutDelay[3] = 0.5;
    effect->Start();
    EXPECT_EQ(effect->channels[1].analyserHistory[100], 0.0);
    EXPECT_EQ(effect->channels[1].cutDelay[3], 0.0);
    effect->Stop();
}

TEST_F(Lifecycle, SampleRateChangeOnlyWithSelectorOne)
{
    effect->SetSampleRate(96000, 0);
    effect->SetSampleRate(44100, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(effect->sampleRate, 44100);

    effect->SetSampleRate(96000, 1);
    EXPECT_EQ(effect->sampleRate, 96000);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"rate 96000", "refresh 0"}));
    for (const ChannelState& channel : effect->channels)
        EXPECT_EQ(channel.dirty, 0) << "every channel redesigned at the new rate";
    ExpectBalancedExclusive();
}

TEST_F(Lifecycle, HostWritesReachTheRoutinesAndRedesign)
{
    int32_t biquad = 1;
    effect->SetParameter(parameter::kAlgorithm, &biquad, 0);
    EXPECT_EQ(effect->algorithm, 1);
    EXPECT_EQ(editor.calls.back(), "refresh 0");
    for (const ChannelState& channel : effect->channels)
        EXPECT_EQ(channel.dirty, 0) << "the write's result 4 designs every channel";

    double gain = 6.0;
    effect->SetParameter(parameter::kMasterGain, &gain, 0);
    EXPECT_EQ(effect->masterGainDb, 6.0);

    int32_t channel = 2;
    ClearCalls();
    effect->SetParameter(parameter::kCurrentChannel, &channel, 0);
    EXPECT_EQ(effect->currentChannel, 2);
    EXPECT_EQ(editor.calls.back(), "curve") << "the sliders follow the new channel";

    ClearCalls();
    effect->SetParameter(42, &channel, 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace velmora::testing
