// The parameter routines: clamping, what they notify and in which order,
// what they reset, and that they keep the host's exclusive section balanced.

#include <cmath>
#include <cstring>
#include <functional>

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

using Parameters = EffectFixture;
using Ints = std::vector<intptr_t>;

// Calls the effect's parameter routines directly and checks the value kept, the host and editor
// calls made, and the buffers cleared. In general a routine compares the request with the stored
// value, clamps and stores it, resets the state that depends on it and then notifies; the FIR
// resolution is rebuilt even when it is unchanged. A result of 4 tells the caller that filters
// need a new design, which the routine itself does not carry out. Many checks compare whole call
// lists, so leftovers from earlier calls have to be cleared first.
TEST_F(Parameters, EqualValuesDoNothing)
{
    // These arguments are the values an effect holds after construction, so each call asks for
    // what is already set.
    const std::function<int32_t()> unchanged[] = {
        [&] { return effect->SetBypass(0); },        [&] { return effect->SetMute(0); },
        [&] { return effect->SetLinkBands(0); },     [&] { return effect->SetMasterGain(0.0); },
        [&] { return effect->SetCurrentChannel(1); }, [&] { return effect->SetAlgorithm(0); },
        [&] { return effect->SetFftFloor(-80); },
    };
    for (const auto& routine : unchanged) {
        EXPECT_EQ(routine(), 0);
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(editor.calls.empty());
    }
}

TEST_F(Parameters, ClampedValues)
{
    EXPECT_EQ(effect->SetBypass(5), 0);
    EXPECT_EQ(effect->bypass, 1);
    // The comparison uses the raw request and clamping comes after it, so -3 passes as a change
    // although the stored value ends up as 0 again.
    effect->SetLinkBands(-3);
    EXPECT_EQ(effect->linkBands, 0) << "-3 differs from 0, and is clamped to 0";
    effect->SetLinkBands(9);
    EXPECT_EQ(effect->linkBands, 1);
    effect->SetMute(7);
    EXPECT_EQ(effect->mute, 7) << "mute is stored unchanged";

    effect->SetMasterGain(20.0);
    EXPECT_EQ(effect->masterGainDb, 12.0);
    // 10^(12/20) = 3.98107...; the factor is computed, so a relative 1e-12 covers rounding.
    EXPECT_NEAR(effect->masterGain, 3.981071705534972, 1e-12);
    effect->SetMasterGain(-40.0);
    EXPECT_EQ(effect->masterGainDb, -12.0);

    // The floor is kept between -200 and -20, the same limits the property sheet states: -10
    // becomes -20, -500 becomes -200, and -150 is left alone.
    const struct {
        int32_t value, floor;
    } floors[] = {{-10, -20}, {-500, -200}, {-150, -150}};
    for (const auto& c : floors) {
        effect->SetFftFloor(c.value);
        EXPECT_EQ(effect->fftFloorDb, c.floor) << c.value;
    }

    // Channels count from 1 to 6 and currentIndex is always one less, so 9 gives channel 6 with
    // index 5, and 0 gives channel 1 with index 0. The two fields must change together.
    effect->SetCurrentChannel(9);
    EXPECT_EQ(effect->currentChannel, 6);
    EXPECT_EQ(effect->currentIndex, 5);
    effect->SetCurrentChannel(0);
    EXPECT_EQ(effect->currentChannel, 1);
    EXPECT_EQ(effect->currentIndex, 0);
}

TEST_F(Parameters, MasterGainNaNChangesNothing)
{
    // A gain other than the default is stored first, so that a reset to 0.0 would show. NaN
    // compares unequal to every number, so a test for an unchanged value does not stop it.
    effect->SetMasterGain(3.0);
    ClearCalls();
    EXPECT_EQ(effect->SetMasterGain(std::nan("")), 0);
    EXPECT_EQ(effect->masterGainDb, 3.0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Parameters, NotificationsOfEachRoutine)
{
    const struct {
        const char* name;
        std::function<void(PlugIn&)> change;
        // Parameter indexes in the order the host is told of them. A channel change reports 4, 6
        // and 7, since values such as the curve at index 7 are read from the current channel.
        Ints notified;
        // The editor's calls as text, in order. The gain of 2.25 dB is expected as 2.2, because
        // the recorded text has one decimal.
        std::vector<std::string> editorCalls;
    } cases[] = {
        {"bypass", [](PlugIn& e) { e.SetBypass(1); }, {0}, {"bypass 1"}},
        {"mute", [](PlugIn& e) { e.SetMute(1); }, {1}, {}},
        {"link", [](PlugIn& e) { e.SetLinkBands(1); }, {2}, {"link 1"}},
        {"gain", [](PlugIn& e) { e.SetMasterGain(2.25); }, {3}, {"gain 2.2"}},
        {"channel", [](PlugIn& e) { e.SetCurrentChannel(3); }, {4, 6, 7},
         {"frame", "button 0=0", "button 1=0", "button 2=3", "button 3=0", "button 4=0", "button 5=0"}},
        {"algorithm", [](PlugIn& e) { e.SetAlgorithm(1); }, {5}, {"algorithm"}},
        {"resolution", [](PlugIn& e) { e.SetFirResolution(1024); }, {9}, {"resolution"}},
        {"view bars", [](PlugIn& e) { e.SetViewBars(1); }, {11}, {"bars on 0"}},
        {"fft floor", [](PlugIn& e) { e.SetFftFloor(-100); }, {12}, {"frame"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new effect: the lists are compared whole, so a setting or a recorded
        // call left by the case before would break them.
        Remake();
        c.change(*effect);
        EXPECT_EQ(Notified(), c.notified);
        EXPECT_EQ(editor.calls, c.editorCalls);
        ExpectBalancedExclusive();
    }
}

TEST_F(Parameters, ChannelButtonsShowBypassAndSkipGroupEditing)
{
    effect->channels[1].channelBypass = 1;
    effect->channels[4].channelBypass = 1;
    effect->SetCurrentChannel(2);
    // Button states follow from two facts, whether the channel is current and whether it is
    // bypassed: 0 is neither, 3 is current, 5 is bypassed, 4 is both. Here channel 2 is both and
    // channel 5 is only bypassed.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"frame", "button 0=0", "button 1=4", "button 2=0",
                                                       "button 3=0", "button 4=5", "button 5=0"}));

    editor.calls.clear();
    editor.groupEditing = true;
    effect->SetCurrentChannel(3);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"frame"})) << "the editor owns the buttons while grouping";

    editor.calls.clear();
    editor.groupEditing = false;
    editor.buttonStates = 4;  // buttons with four states cannot show 4 or 5
    effect->SetCurrentChannel(5);
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"frame", "button 0=0", "button 2=0", "button 3=0",
                                                       "button 5=0"}))
        << "channel 2 (5) and the current channel 5 (4) keep their states";
}

TEST_F(Parameters, NoAnalyserFrameWhileRunning)
{
    effect->Start();
    editor.calls.clear();
    effect->SetCurrentChannel(2);
    effect->SetFftFloor(-30);
    // While stopped, both routines ask the editor for a frame themselves. While running they must
    // not, but other calls such as the button updates are still allowed, so only the frame is
    // rejected.
    for (const std::string& call : editor.calls)
        EXPECT_NE(call, "frame");
    effect->Stop();
}

TEST_F(Parameters, AlgorithmChangeUpdatesAvailabilityThenNotifies)
{
    EXPECT_EQ(effect->SetAlgorithm(1), 4);
    EXPECT_EQ(effect->algorithm, 1);
    // Passing false leaves the enter and leave calls of the exclusive section out of the list;
    // their balance is checked separately at the end.
    const auto opcodes = Opcodes(false);
    ASSERT_EQ(opcodes, (std::vector<int32_t>{opcode::kUpdateProperty, opcode::kParameterChanged}));
    const HostCall* availability = nullptr;
    for (const HostCall& call : calls)
        if (call.opcode == opcode::kUpdateProperty)
            availability = &call;
    ASSERT_NE(availability, nullptr);
    EXPECT_EQ(availability->a, 2);
    const auto& record = *reinterpret_cast<const PropertyRecord*>(availability->record.data());
    // An availability update fills in just the index and the enabled flag and leaves the rest
    // zero. Index 9 is the FIR resolution, which has no use under the biquads and is therefore
    // disabled.
    EXPECT_EQ(record.name[0], 0);
    EXPECT_EQ(record.kind, 0);
    EXPECT_EQ(record.valueSize, 0);
    EXPECT_EQ(record.descriptor, nullptr);
    EXPECT_EQ(record.index, 9);
    EXPECT_EQ(record.enabled, 0);
    for (const ChannelState& channel : effect->channels)
        EXPECT_EQ(channel.dirty, 1) << "every channel waits for the new algorithm's design";
    ExpectBalancedExclusive();

    ClearCalls();
    // Only 1 selects the biquads. 7 differs from the stored 1, so it counts as a change, becomes 0
    // and enables the FIR resolution again.
    EXPECT_EQ(effect->SetAlgorithm(7), 4);
    EXPECT_EQ(effect->algorithm, 0) << "any other value is the FIR equalizer";
    for (const HostCall& call : calls) {
        if (call.opcode == opcode::kUpdateProperty) {
            EXPECT_EQ(reinterpret_cast<const PropertyRecord*>(call.record.data())->enabled, 1);
        }
    }
}

TEST_F(Parameters, FirResolutionRaisedToAPowerOfTwoWithinRange)
{
    // A request goes up to the next power of two and is then held between 256 and 16384: 4097
    // becomes 8192, 256 stays, 100 would give 128 and is lifted to 256, and 20000 would give 32768
    // and is cut to 16384.
    const struct {
        int32_t requested, length;
    } cases[] = {{5000, 8192}, {100, 256}, {20000, 16384}, {256, 256}, {4097, 8192}, {-5, 256}};
    for (const auto& c : cases) {
        EXPECT_EQ(effect->SetFirResolution(c.requested), 4) << c.requested;
        EXPECT_EQ(effect->firLength, c.length) << c.requested;
        EXPECT_EQ(effect->firBlock, 2 * c.length);
        ASSERT_NE(effect->channels[0].firKernel, nullptr);
    }
}

TEST_F(Parameters, FirResolutionRebuildsEvenWhenUnchanged)
{
    // 3000 rounds up to 4096, the length already in use, so this covers the unchanged case. A host
    // block of 8192 is twice that length and so counts as aligned.
    blockLength = 8192;
    // Cleared by hand so that the 1 expected below can only come from this call.
    effect->blockAligned = 0;
    EXPECT_EQ(effect->SetFirResolution(3000), 4);
    EXPECT_EQ(effect->firLength, 4096);
    EXPECT_EQ(Notified(), Ints{9});
    EXPECT_EQ(effect->blockAligned, 1) << "the host's block of 8192 is a multiple of 4096";
    bool asked = false;
    for (const HostCall& call : calls)
        asked = asked || call.opcode == opcode::kGetPinFormat;
    EXPECT_TRUE(asked);
    ExpectBalancedExclusive();
}

TEST_F(Parameters, PinFormatWhileStoppedTouchesNoBuffer)
{
    PinFormat format{};
    format.SetFormat(0x02);
    format.SetBlockLength(512);
    EXPECT_EQ(effect->ApplyPinFormat(&format), 0);
    // The order matters: all twelve pins are set inside one exclusive section, and the host hears
    // of the change only after the section has been left.
    std::vector<int32_t> expected = {opcode::kEnterExclusive};
    expected.insert(expected.end(), 6, opcode::kSetInputPinFormat);
    expected.insert(expected.end(), 6, opcode::kSetOutputPinFormat);
    expected.push_back(opcode::kLeaveExclusive);
    expected.push_back(opcode::kParameterChanged);
    EXPECT_EQ(Opcodes(), expected);
    for (int pin = 0; pin < 6; ++pin) {
        // Entry 0 is the enter call, so input pin 0 is found at entry 1.
        EXPECT_EQ(calls[1 + static_cast<size_t>(pin)].a, pin);
        EXPECT_EQ(std::memcmp(calls[1 + static_cast<size_t>(pin)].record.data(), format.bytes, 60), 0);
    }
    EXPECT_EQ(calls.back().a, 10);
    // Work buffers exist only between Start and Stop; a format change while stopped must not
    // create them.
    EXPECT_EQ(effect->inWork, nullptr);
}

TEST_F(Parameters, PinFormatWithoutFloatBitsIsIgnored)
{
    PinFormat format{};
    // Neither 0x01 nor 0x02 is set, the bits that the neighbouring tests use for an accepted
    // format, so the routine returns before its first host call.
    format.SetFormat(0x04 | 0x20);
    EXPECT_EQ(effect->ChangePinType(0, 0, &format), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Parameters, PinFormatWhileRunningReplacesTheWorkBuffers)
{
    blockLength = 256;
    effect->Start();
    ASSERT_NE(effect->inWork, nullptr);
    EXPECT_EQ(effect->workLength, 256);
    PinFormat format{};
    format.SetFormat(0x01);
    format.SetBlockLength(2048);
    // The buffers have to grow from 256 to 2048 within this call, without a Stop, because the next
    // block may already have the new length.
    effect->ChangePinType(0, 0, &format);
    EXPECT_EQ(effect->workLength, 2048);
    ASSERT_NE(effect->inWork, nullptr);
    effect->Stop();
    EXPECT_EQ(effect->inWork, nullptr);
}

TEST_F(Parameters, MuteKeepsFilterStatesAndUnmuteRestartsFromSilence)
{
    effect->channels[2].firHistory[10] = 0.5;
    effect->channels[2].firOutput[3] = 0.25;
    effect->channels[2].firFill = 17;
    effect->SetMute(1);
    EXPECT_EQ(effect->channels[2].firHistory[10], 0.5);
    EXPECT_EQ(effect->channels[2].firFill, 17);
    // History, pending output and fill position are reset together. Old samples would otherwise
    // sound after the mute ends, and a fill of 17 would not match an empty history.
    effect->SetMute(0);
    EXPECT_EQ(effect->channels[2].firHistory[10], 0.0);
    EXPECT_EQ(effect->channels[2].firOutput[3], 0.0);
    EXPECT_EQ(effect->channels[2].firFill, 0);
    ExpectBalancedExclusive();
}

TEST_F(Parameters, BypassSwitchClearsTheDelayLines)
{
    effect->SetAlgorithm(1);
    effect->channels[0].cutDelay[5] = 1.0;
    // Under the biquads the first 60 values of firHistory serve as the bypass delay line, so 59 is
    // its last slot and 60 the first one beyond it.
    effect->channels[0].firHistory[59] = 2.0;
    effect->channels[0].firHistory[60] = 3.0;
    effect->SetBypass(1);
    EXPECT_EQ(effect->channels[0].cutDelay[5], 0.0);
    EXPECT_EQ(effect->channels[0].firHistory[59], 0.0);
    EXPECT_EQ(effect->channels[0].firHistory[60], 3.0) << "only the 60-value bypass line";
}

TEST_F(Parameters, BypassSwitchInFirModeLeavesTheFirHistory)
{
    effect->channels[0].cutDelay[5] = 1.0;
    // With the FIR algorithm the same memory holds the filter's own input history, so a bypass
    // switch must leave it alone; cutDelay is cleared under both algorithms.
    effect->channels[0].firHistory[0] = 2.0;
    effect->channels[0].firHistory[59] = 2.0;
    effect->SetBypass(1);
    EXPECT_EQ(effect->channels[0].cutDelay[5], 0.0);
    EXPECT_EQ(effect->channels[0].firHistory[0], 2.0);
    EXPECT_EQ(effect->channels[0].firHistory[59], 2.0);
}

TEST_F(Parameters, StepParameterSuggestsHalfDecibelSteps)
{
    effect->SetMasterGain(3.0);
    const struct {
        int32_t a, b, index;
        double value, suggestion;
        // Result 1 comes back only for a = 2, b = 1 and index 3, the master gain. The sign of the
        // value gives the direction and its size is ignored: from 3.0, an input of -2.0 suggests
        // 2.5. Zero is accepted but left as it is.
        int32_t result;
    } cases[] = {
        {2, 1, 3, 1.0, 3.5, 1}, {2, 1, 3, -2.0, 2.5, 1}, {2, 1, 3, 0.0, 0.0, 1},
        {2, 1, 4, 1.0, 1.0, 0}, {1, 1, 3, 1.0, 1.0, 0},  {2, 0, 3, 1.0, 1.0, 0},
    };
    for (const auto& c : cases) {
        // The routine writes its suggestion over the input, so it gets a copy and the table stays
        // intact.
        double value = c.value;
        EXPECT_EQ(effect->StepParameter(c.a, c.b, c.index, &value), c.result);
        EXPECT_EQ(value, c.suggestion);
    }
    EXPECT_EQ(effect->masterGainDb, 3.0) << "the suggestion is not applied";
}

}  // namespace
}  // namespace velmora::testing
