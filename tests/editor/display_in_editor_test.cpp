/*
 * Checks the display as part of the editor: its place, the band and gain read-outs, the hint line
 * and the pausing of the analyser. Input goes in through the editor's controls or the display's
 * own slider, and the result is read from the display's text lines and the effect.
 */
#include <gtest/gtest.h>

#include "display/display_velmora.h"
#include "tests/editor/editor_fixture.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;

TEST_F(EditorTest, DisplaySitsAtTheTopOfTheFace)
{
    // The display spans 22 to 182 vertically and so ends three pixels above the sliders, which
    // start at 185.
    const Rect place = PlaceInEditor(editor->display->window);
    EXPECT_EQ(place.left, 11);
    EXPECT_EQ(place.top, 22);
    EXPECT_EQ(WidthOf(place), 490);
    EXPECT_EQ(HeightOf(place), 160);
}

TEST_F(EditorTest, BandReadoutShowsTheStoredGain)
{
    struct Case {
        int band;
        float requestedDb;
        const char* shown;
    };
    // The read-out keeps one decimal, so 5.54 shows as 5.5, and whole values still get their ".0".
    for (const Case c : {Case{0, 5.54f, "5.5"}, Case{17, -12.0f, "-12.0"}, Case{29, 18.0f, "18.0"}}) {
        editor->bandSliders[c.band]->SetValue(c.requestedDb);
        // No slider handle is passed here: the band in wParam is enough to update the read-out.
        SendMessageTo(editor->window, WN_VALUECHANGED, static_cast<WParam>(c.band), 0);
        EXPECT_STREQ(editor->display->ValueLine(c.band)->text, c.shown) << c.band;
    }
    Click(editor->flatButton->window, 4, 4);
    EXPECT_STREQ(editor->display->ValueLine(17)->text, "0.0");
}

// The hint line takes the read-outs' place only over a channel button and
// only while no group is being formed.
TEST_F(EditorTest, HintLineShowsOverAChannelButton)
{
    headless::MoveMouse(At(editor->channelButtons[1]->window, 10, 10));
    headless::Pump();
    EXPECT_TRUE(IsWindowShown(editor->display->HintLine()->window));
    EXPECT_STREQ(editor->display->HintLine()->text,
                 "Click to mute channel or Click + SHIFT Key to add or remove channel form group");
    EXPECT_FALSE(IsWindowShown(editor->display->ValueLine(0)->window));
    EXPECT_EQ(editor->hintButton, editor->channelButtons[1]->window);

    // Moving onto a slider must both hide the hint and empty its text, and bring the read-outs
    // back.
    headless::MoveMouse(At(editor->bandSliders[10]->window, 7, 60));
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->display->HintLine()->window));
    EXPECT_STREQ(editor->display->HintLine()->text, "");
    EXPECT_TRUE(IsWindowShown(editor->display->ValueLine(0)->window));

    // This message starts a group from channel 2's button; hovering over channel 3 must then show
    // no hint.
    SendMessageTo(editor->window, WN_SHIFTDOWN, 0, reinterpret_cast<LParam>(editor->channelButtons[1]->window));
    ASSERT_EQ(editor->Grouping().groupMode, 1);
    headless::MoveMouse(At(editor->channelButtons[2]->window, 10, 10));
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->display->HintLine()->window));
}

TEST_F(EditorTest, AnalyserPausesWhileTheEditorIsHidden)
{
    ShowWindowAs(editor->window, sw::Hide);
    EXPECT_EQ(editor->display->Analyser().analyserPaused, 1);
    ShowWindowAs(editor->window, sw::Show);
    EXPECT_EQ(editor->display->Analyser().analyserPaused, 0);
}

TEST_F(EditorTest, GainSliderSetsTheMasterGainAndItsReadout)
{
    SliderFx* gain = editor->display->GainSlider();
    gain->SetValue(-4.5f);
    // The gain slider reports to the display's window, not to the editor's as the band sliders do.
    SendMessageTo(editor->display->window, WN_VALUECHANGED, 0, reinterpret_cast<LParam>(gain->window));
    headless::Pump();
    EXPECT_NEAR(effect->masterGainDb, -4.5, 1e-6);
    EXPECT_STREQ(editor->display->GainLine()->text, "-4.5");
}

}  // namespace
}  // namespace velmora::testing
