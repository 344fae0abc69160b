#include <gtest/gtest.h>

#include <vector>

#include "display/display_velmora.h"
#include "editor/layout.h"
#include "tests/editor/editor_fixture.h"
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

}  // namespace
}  // namespace velmora::testing
