// Start, Stop, the sample-rate change and the host writes by index.

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

using Lifecycle = EffectFixture;

// Takes one effect through Start, Stop, block processing, a rate change and parameter writes by
// index, and compares its fields with the host and editor calls the fixture recorded. The
// fixture's blockLength has to be set before Start, because the work buffers get their length
// during that call. Checks on the last editor call look at what the step just before them did, so
// a new step must not be slipped in between. A test that calls Start also calls Stop before it
// ends.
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
    // Values other than zero are planted first; without them the checks below would pass even if
    // Start cleared nothing.
    effect->channels[1].analyserHistory[100] = 0.5;
    effect->channels[1].cutDelay[3] = 0.5;
    effect->Start();
    EXPECT_EQ(effect->channels[1].analyserHistory[100], 0.0);
    EXPECT_EQ(effect->channels[1].cutDelay[3], 0.0);
    effect->Stop();
}

// One block of a ramp through channel 1 and what it gave out.
std::vector<double> ProcessRamp(PlugIn& effect, int32_t length)
{
    std::vector<double> in(static_cast<size_t>(length)), out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = 1000.0 + static_cast<double>(i);
    PinBuffer inPins[kChannelCount] = {}, outPins[kChannelCount] = {};
    PinBuffer* inputs[kChannelCount];
    PinBuffer* outputs[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
        // Only channel 1 has samples. The other pins keep a valid format and length but a null
        // data pointer, so Process has to accept channels without data.
        inPins[c] = {c == 1 ? in.data() : nullptr, format::kFloat64, 0, length};
        outPins[c] = {c == 1 ? out.data() : nullptr, format::kFloat64, 0, length};
        inputs[c] = &inPins[c];
        outputs[c] = &outPins[c];
    }
    effect.Process(inputs, outputs, 0);
    return out;
}

// Only an editor's display reads the analyser histories: without one the
// blocks leave them alone, and once one is attached again the history is the
// output since then with silence before it.
TEST_F(Lifecycle, AnalyserHistoryIsKeptOnlyWhileAnEditorIsAttached)
{
    // The biquads give out at once.
    int32_t biquad = 1;
    effect->SetParameter(parameter::kAlgorithm, &biquad, 0);
    EXPECT_EQ(effect->analyserInUse, 1);
    effect->DetachEditor();
    EXPECT_EQ(effect->analyserInUse, 0);
    effect->Start();
    const double* history = effect->channels[1].analyserHistory;
    // The newest samples sit at the end of the history, so a block that fed it would replace this
    // mark.
    effect->channels[1].analyserHistory[kAnalyserLength - 1] = 7.0;
    ProcessRamp(*effect, blockLength);
    EXPECT_EQ(history[kAnalyserLength - 1], 7.0) << "no block feeds a history nobody reads";

    effect->AttachEditor(editor);
    EXPECT_EQ(effect->analyserInUse, 1);
    const std::vector<double> out = ProcessRamp(*effect, blockLength);
    // Rules out a silent block, for which a history full of zeros would pass the comparison below.
    ASSERT_NE(out[static_cast<size_t>(blockLength) - 1], 0.0);
    const int32_t older = kAnalyserLength - blockLength;
    // This also covers the 7.0 planted above: had attaching not cleared the history, the block
    // would have moved the mark from the last slot to older - 1.
    for (int32_t i = 0; i < older; ++i)
        ASSERT_EQ(history[i], 0.0) << i;
    // The history holds samples relative to full scale: with a full scale of 32768, an output of
    // 1000 is kept as about 0.0305.
    for (int32_t i = 0; i < blockLength; ++i)
        ASSERT_EQ(history[older + i], out[static_cast<size_t>(i)] * effect->fullScaleInv) << i;
    effect->Stop();

    // An effect made without a window has no reader from the start.
    effect->DeletingDestructor(1);
    effect = new PlugIn(&Callback, 0, nullptr);
    EXPECT_EQ(effect->analyserInUse, 0);
}

TEST_F(Lifecycle, SampleRateChangeOnlyWithSelectorOne)
{
    // The two calls fail different conditions: the first has a new rate but selector 0, the second
    // has selector 1 but the rate already in use.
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
    // SetAlgorithm called directly leaves every channel dirty; it is SetParameter that acts on the
    // result 4 and designs them before it returns.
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
    // No parameter has index 42, so the write must end without a host call.
    effect->SetParameter(42, &channel, 0);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace velmora::testing
