#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "display/display_velmora.h"
#include "editor/layout.h"
#include "engine/design.h"
#include "tests/editor/editor_fixture.h"
#include "tests/editor/grouping_model.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace state = channel_button;

std::vector<std::int32_t> ButtonStates(const DlgVelmora& editor)
{
    std::vector<std::int32_t> states;
    for (const MultiStateWnd* button : editor.channelButtons)
        states.push_back(button->state);
    return states;
}

TEST_F(EditorTest, ClickingTheCurrentChannelSwitchesItsEqualizerOffAndOn)
{
    Click(editor->channelButtons[0]->window, 10, 10);
    EXPECT_EQ(effect->channels[0].channelBypass, 1);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrentBypassed, 0, 0, 0, 0, 0}));
    Click(editor->channelButtons[0]->window, 10, 10);
    EXPECT_EQ(effect->channels[0].channelBypass, 0);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrent, 0, 0, 0, 0, 0}));
}

TEST_F(EditorTest, ClickingAnotherChannelMakesItCurrentAndShowsItsCurve)
{
    double curve[kBandCount] = {};
    curve[4] = 9.0;
    effect->SetCurve(curve, 2);
    Click(editor->channelButtons[0]->window, 10, 10);  // channel 1's equalizer off
    ClearRequests();
    Click(editor->channelButtons[2]->window, 10, 10);
    EXPECT_EQ(effect->currentIndex, 2);
    EXPECT_EQ(effect->channels[2].channelBypass, 0);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kBypassed, 0, state::kCurrent, 0, 0, 0}));
    EXPECT_NEAR(editor->bandSliders[4]->value, 9.0f, 1e-5f);
    EXPECT_STREQ(editor->display->ValueLine(4)->text, "9.0");
    // The channel change is the effect's routine, with its own notices.
    const std::vector<intptr_t> notified = Notified();
    ASSERT_FALSE(notified.empty());
    EXPECT_EQ(notified.front(), parameter::kCurrentChannel);
}

// The held knob's read-out grows to 8 px; an odd band's also rises 3 px
// into the even row's room, and both go back on release.
TEST_F(EditorTest, HeldKnobEnlargesItsReadout)
{
    for (const int band : {7, 8}) {
        TextLineFx& readout = *editor->display->ValueLine(band);
        const Rect before = PlaceInEditor(readout.window);
        SendMessageTo(editor->window, WN_DRAG, static_cast<WParam>(band), 1);
        EXPECT_EQ(readout.fontSize, 8) << band;
        const Rect held = PlaceInEditor(readout.window);
        EXPECT_EQ(held.top, before.top - (band % 2 == 1 ? 3 : 0)) << band;
        EXPECT_EQ(HeightOf(held), HeightOf(before)) << band;
        SendMessageTo(editor->window, WN_DRAG, static_cast<WParam>(band), 0);
        EXPECT_EQ(readout.fontSize, 6) << band;
        EXPECT_EQ(PlaceInEditor(readout.window).top, before.top) << band;
        EXPECT_STREQ(readout.text, "0.0") << band;
    }
}

constexpr int kShift = 16;

std::vector<std::int32_t> Members(const ChannelGroup& group)
{
    return std::vector<std::int32_t>(group.members, group.members + group.count);
}

// The usual gesture with the user's own input: SHIFT pressed while the
// editor has the focus, a click on channel 3, SHIFT released there.
TEST_F(EditorTest, ShiftAndAClickFormGroupAAndShareTheCurve)
{
    double curve[kBandCount] = {};
    curve[4] = 9.0;
    effect->SetCurve(curve, 0);
    effect->DesignChannels(kAllChannels);
    ASSERT_EQ(FocusWindow(), editor->window);
    ClearRequests();

    headless::PressKey(kShift);
    EXPECT_EQ(editor->Grouping().groupMode, 1);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrent, 0, 0, 0, 0, 0}))
        << "the current channel is pending";
    Click(editor->channelButtons[2]->window, 10, 10);
    EXPECT_EQ(Members(effect->editor->Snapshot().groupA), (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kGroupA, 0, state::kGroupA, 0, 0, 0}));
    EXPECT_EQ(effect->channels[2].curve, effect->channels[0].curve);
    EXPECT_EQ(effect->channels[2].dirty, 0) << "designed";
    EXPECT_TRUE(Notified().empty()) << "the host hears nothing of it";
    EXPECT_EQ(effect->currentIndex, 0);

    headless::ReleaseKey(kShift);
    headless::Pump();
    EXPECT_EQ(editor->Grouping().groupMode, 0);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrent, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Members(effect->editor->Snapshot().groupA), (std::vector<std::int32_t>{0, 2})) << "the group stays";

    // A band moved on channel 1 moves it on channel 3, and both are designed.
    editor->bandSliders[7]->SetValue(-5.0f);
    SendMessageTo(editor->window, WN_VALUECHANGED, 7, 0);
    EXPECT_EQ(effect->channels[2].curve, effect->channels[0].curve);
    EXPECT_NEAR(effect->channels[2].curve[7], -5.0, 1e-6) << "the slider's float value";
    EXPECT_EQ(effect->channels[2].dirty, 0);
}

// Grouping ends when the focus leaves the channel buttons: here from a
// channel button to the bypass switch, and from the editor to a slider.
TEST_F(EditorTest, FocusLeavingTheChannelButtonsEndsGrouping)
{
    headless::PressKey(kShift);
    Click(editor->channelButtons[1]->window, 10, 10);
    ASSERT_EQ(Members(effect->editor->Snapshot().groupA), (std::vector<std::int32_t>{0, 1}));
    ASSERT_EQ(FocusWindow(), editor->channelButtons[1]->window);
    Click(editor->bypassButton->window, 5, 5);
    EXPECT_EQ(editor->Grouping().groupMode, 0);
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrent, 0, 0, 0, 0, 0}));
    EXPECT_EQ(effect->bypass, 1) << "the switch did its own job";
    headless::ReleaseKey(kShift);

    GiveFocus(editor->window);
    headless::PressKey(kShift);
    ASSERT_EQ(editor->Grouping().groupMode, 1);
    Click(editor->bandSliders[10]->window, 7, 140);
    EXPECT_EQ(editor->Grouping().groupMode, 0);
    EXPECT_EQ(editor->Grouping().pendingCount, 0);
    headless::ReleaseKey(kShift);
}

// SHIFT held on slider 5 marks the knobs pressed (5, 9, 12); after SHIFT is
// released a drag on knob 9 moves all three by the same step, the one at
// +17 dB stopping at +18, and a press on an unmarked knob clears them.
TEST_F(EditorTest, ShiftOnASliderMarksBandsThatMoveTogether)
{
    double curve[kBandCount] = {};
    curve[12] = 17.0;
    effect->SetCurve(curve, 0);
    editor->RefreshSliders();
    const auto knobCentre = [&](int band) {
        const SliderPngFx& slider = *editor->bandSliders[band];
        return At(slider.window, (slider.track.left + slider.track.right) / 2 + 1, slider.knobY);
    };
    const auto pressKnob = [&](int band) {
        headless::PressMouse(headless::Button::Left, knobCentre(band));
        headless::ReleaseMouse(headless::Button::Left, knobCentre(band));
        headless::Pump();
    };

    GiveFocus(editor->bandSliders[5]->window);
    headless::PressKey(kShift);
    headless::Pump();
    EXPECT_EQ(editor->Grouping().bandSelectMode, 1);
    EXPECT_EQ(editor->Grouping().groupMode, 0) << "a slider's SHIFT starts no grouping";
    for (const int band : {5, 9, 12})
        pressKnob(band);
    headless::ReleaseKey(kShift);
    headless::Pump();
    EXPECT_EQ(editor->Grouping().bandSelectMode, 0);
    const BandSelection selection = effect->editor->Snapshot().selection;
    ASSERT_EQ(selection.count, 3);
    EXPECT_EQ(std::vector<std::int32_t>(selection.bands, selection.bands + 4),
              (std::vector<std::int32_t>{5, 9, 12, -1}));
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ(editor->bandSliders[band]->knobFrame, band == 5 || band == 9 || band == 12 ? 1 : 0) << band;

    // Ten pixels up: 10 x 36 / 118 dB, within a float's rounding of the
    // slider's value (1e-5 dB).
    const Point from = knobCentre(9);
    headless::PressMouse(headless::Button::Left, from);
    headless::MoveMouse({from.x, from.y - 10});
    headless::ReleaseMouse(headless::Button::Left, {from.x, from.y - 10});
    headless::Pump();
    const EqCurve& moved = effect->channels[0].curve;
    const double stepDb = 10 * 36.0 / 118.0;
    EXPECT_NEAR(moved[5], stepDb, 1e-5);
    EXPECT_NEAR(moved[9], stepDb, 1e-5);
    EXPECT_EQ(moved[12], 18.0);
    EXPECT_EQ(moved[6], 0.0) << "unmarked bands stay";
    EXPECT_NEAR(editor->bandSliders[5]->value, stepDb, 1e-5) << "the other sliders follow";
    EXPECT_EQ(editor->bandSliders[12]->value, 18.0f);
    EXPECT_EQ(effect->editor->Snapshot().selection.count, 3) << "pressing a marked knob keeps the selection";

    pressKnob(20);
    EXPECT_EQ(effect->editor->Snapshot().selection.count, 0);
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ(editor->bandSliders[band]->knobFrame, 0) << band;
}

// While selecting, a second press unmarks a band; the others move up.
TEST_F(EditorTest, SecondPressWhileSelectingUnmarksTheBand)
{
    SendMessageTo(editor->window, WN_SHIFTDOWN, 0, reinterpret_cast<LParam>(editor->bandSliders[3]->window));
    for (const int band : {3, 8, 3, 11})
        SendMessageTo(editor->window, WN_DRAG, static_cast<WParam>(band), 1);
    const BandSelection selection = effect->editor->Snapshot().selection;
    EXPECT_EQ(std::vector<std::int32_t>(selection.bands, selection.bands + 3), (std::vector<std::int32_t>{8, 11, -1}));
    EXPECT_EQ(editor->bandSliders[3]->knobFrame, 0);
    EXPECT_EQ(editor->display->ValueLine(8)->fontSize, 6) << "no enlarged read-out while selecting";
}

// A setup applied while SHIFT is held takes the pending current channel
// into its group A: the channel leaves the pending list and the buttons
// show the loaded groups.
TEST_F(EditorTest, ALoadWhileGroupingShowsTheLoadedGroups)
{
    headless::PressKey(kShift);
    ASSERT_EQ(editor->Grouping().pendingCount, 1);
    SetupRecord record = effect->PresentSetup();
    record.groupA = ChannelGroup{2, {0, 5, -1, -1, -1, -1}};
    record.groupB = ChannelGroup{1, {3, -1, -1, -1, -1, -1}};
    effect->ApplySetup(record);
    EXPECT_EQ(editor->Grouping().pendingCount, 0);
    EXPECT_EQ(ButtonStates(*editor),
              (std::vector<std::int32_t>{state::kGroupA, 0, 0, state::kGroupB, 0, state::kGroupA}));
    headless::ReleaseKey(kShift);
    headless::Pump();
    EXPECT_EQ(ButtonStates(*editor), (std::vector<std::int32_t>{state::kCurrent, 0, 0, 0, 0, 0}));
}

// Random input on the headless editor: focus moves, SHIFT, clicks on the
// channel buttons, knob presses, band moves, the flat button and the host's
// channel changes. After each, the widgets show exactly what the grouping
// and the effect hold (the same invariants as the windowless property test),
// and after each curve change every group shares one curve.
TEST_F(EditorTest, RandomInputKeepsTheButtonsGroupsAndMarksInStep)
{
    constexpr int kSequences = 100;
    constexpr int kEventsPerSequence = 20;
    std::mt19937 random(1231u);
    effect->SetAlgorithm(1);  // biquad designs keep the run short
    const auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    // Every tenth sequence a new editor over the effect as the last one left it.
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        if (sequence % 10 == 0)
            MakeEditor();
        std::ostringstream trace;
        for (int step = 0; step < kEventsPerSequence; ++step) {
            const int kind = pick(10);
            const int channel = pick(kEditorChannels);
            const int band = pick(kBandCount);
            trace << kind << ':' << channel << ':' << band << ' ';
            bool curveChanged = false;
            switch (kind) {
            case 0: {
                const WindowHandle targets[] = {editor->window, editor->channelButtons[channel]->window,
                                                editor->bandSliders[band]->window, editor->bypassButton->window};
                GiveFocus(targets[pick(4)]);
                break;
            }
            case 1:
                headless::PressKey(kShift);
                break;
            case 2:
                headless::ReleaseKey(kShift);
                break;
            case 3:
            case 4:
            case 5:
                headless::ClickMouse(headless::Button::Left, At(editor->channelButtons[channel]->window, 11, 10));
                break;
            case 6: {
                const SliderPngFx& slider = *editor->bandSliders[band];
                const Point knob = At(slider.window, (slider.track.left + slider.track.right) / 2 + 1, slider.knobY);
                headless::PressMouse(headless::Button::Left, knob);
                headless::ReleaseMouse(headless::Button::Left, knob);
                break;
            }
            case 7:
                editor->bandSliders[band]->SetValue(std::uniform_real_distribution<float>(-20.0f, 20.0f)(random));
                SendMessageTo(editor->window, WN_VALUECHANGED, static_cast<WParam>(band), 0);
                curveChanged = true;
                break;
            case 8:
                headless::ClickMouse(headless::Button::Left, At(editor->flatButton->window, 10, 9));
                curveChanged = true;
                break;
            default:
                effect->SetCurrentChannel(channel + 1);
                break;
            }
            headless::Pump();
            std::int32_t buttons[kChannelCount];
            std::int32_t knobs[kBandCount];
            for (int k = 0; k < kChannelCount; ++k)
                buttons[k] = editor->channelButtons[k]->state;
            for (int b = 0; b < kBandCount; ++b)
                knobs[b] = editor->bandSliders[b]->knobFrame;
            const std::vector<std::string> broken =
                BrokenGroupingInvariants(editor->Grouping(), *effect, buttons, knobs);
            ASSERT_TRUE(broken.empty()) << broken.front() << " after sequence " << sequence << ": " << trace.str();
            if (curveChanged) {
                ASSERT_TRUE(SharesOneCurve(*effect, effect->editor->Snapshot().groupA)) << trace.str();
                ASSERT_TRUE(SharesOneCurve(*effect, effect->editor->Snapshot().groupB)) << trace.str();
            }
        }
        headless::ReleaseKey(kShift);
    }
}

}  // namespace
}  // namespace velmora::testing
