/*
 * Checks the editor as it is built, hidden and destroyed: the starting state of its controls,
 * their places on the face, and what is left after teardown. Tests that need a different starting
 * state change the effect first and call MakeEditor, which replaces the editor SetUp made. Places
 * are measured from the editor's client origin.
 */
#include <gtest/gtest.h>

#include "editor/layout.h"
#include "tests/editor/editor_fixture.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace layout = editor_layout;

TEST_F(EditorTest, FreshEditorShowsChannelOneFlatAndNoPopup)
{
    const Rect client = ClientRectOf(editor->window);
    EXPECT_EQ(WidthOf(client), 513);
    EXPECT_EQ(HeightOf(client), 340);
    for (int k = 0; k < kEditorChannels; ++k)
        EXPECT_EQ(editor->channelButtons[k]->state, k == 0 ? channel_button::kCurrent : 0) << k;
    for (const SliderPngFx* slider : editor->bandSliders)
        EXPECT_EQ(slider->value, 0.0f) << slider->id;
    for (const QVListBox* list : {editor->presetList, editor->presetMenu, editor->saveMenu}) {
        EXPECT_FALSE(IsWindowShown(list->window));
        EXPECT_EQ(list->shown, 0);
    }
    EXPECT_FALSE(IsWindowShown(editor->nameField));
    EXPECT_EQ(editor->curveButton->state, 0);
}

TEST_F(EditorTest, SwitchesStartAsTheEffectsFieldsSay)
{
    // The fields are written before MakeEditor because the editor from SetUp was already built
    // from the earlier values. High cut is left alone, so its button must stay at 0.
    effect->bypass = 1;
    effect->linkBands = 1;
    effect->lowCut = 1;
    // The pair 4 and 3 must light the button at index 3, and the first button must lose its mark.
    effect->currentChannel = 4;
    effect->currentIndex = 3;
    MakeEditor();
    EXPECT_EQ(editor->bypassButton->state, 1);
    EXPECT_EQ(editor->linkButton->state, 1);
    EXPECT_EQ(editor->lowCutButton->state, 1);
    EXPECT_EQ(editor->highCutButton->state, 0);
    EXPECT_EQ(editor->channelButtons[3]->state, channel_button::kCurrent);
    EXPECT_EQ(editor->channelButtons[0]->state, 0);
}

TEST_F(EditorTest, EveryControlSitsWhereTheFaceIsDrawnForIt)
{
    // Edges are left, top, right and bottom. For the rows only the ends are listed: bands 0 and 29
    // start at 31 and 466, which is 29 steps of 15 pixels, the width of one slider.
    struct Case {
        const char* name;
        WindowHandle window;
        Rect expected;
    };
    const Case cases[] = {
        {"bypass", editor->bypassButton->window, {490, 319, 513, 340}},
        {"link", editor->linkButton->window, {491, 220, 512, 244}},
        {"high cut", editor->highCutButton->window, {491, 292, 512, 306}},
        {"low cut", editor->lowCutButton->window, {491, 270, 512, 284}},
        {"flat", editor->flatButton->window, {491, 244, 512, 263}},
        {"curve", editor->curveButton->window, {493, 201, 509, 212}},
        {"load", editor->loadButton->window, {446, 0, 473, 14}},
        {"save", editor->saveButton->window, {474, 0, 501, 14}},
        {"channel 1", editor->channelButtons[0]->window, {0, 196, 23, 218}},
        {"channel 6", editor->channelButtons[5]->window, {0, 301, 23, 323}},
        {"band 0", editor->bandSliders[0]->window, {31, 185, 46, 334}},
        {"band 29", editor->bandSliders[29]->window, {466, 185, 481, 334}},
        {"preset menu", editor->presetMenu->window, {370, 201, 420, 229}},
        {"save menu", editor->saveMenu->window, {435, 13, 500, 41}},
    };
    for (const Case& c : cases) {
        const Rect place = PlaceInEditor(c.window);
        EXPECT_EQ(place.left, c.expected.left) << c.name;
        EXPECT_EQ(place.top, c.expected.top) << c.name;
        EXPECT_EQ(place.right, c.expected.right) << c.name;
        EXPECT_EQ(place.bottom, c.expected.bottom) << c.name;
    }
}

// Eight presets fit the narrow list; a ninth needs the scroll bar's room.
TEST_F(EditorTest, PresetListIsPlacedByThePresetCount)
{
    struct Case {
        int userPresets;
        std::int32_t left;
        std::int32_t width;
        bool scrollBar;
    };
    // Four presets are there from the start, so the cases make 8 and 9 rows. The scroll bar adds
    // 17 pixels on the left: 403 + 87 and 420 + 70 both end at 490.
    for (const Case c : {Case{4, 420, 70, false}, Case{5, 403, 87, true}}) {
        // Saves only what is still lacking: 4 - (4 - 4) = 4 in the first case, then 5 - (8 - 4) =
        // 1, as the first case's presets remain.
        AddUserPresets(c.userPresets - (effect->presetCount - 4));
        ASSERT_EQ(effect->presetCount, 4 + c.userPresets);
        MakeEditor();
        // The first pass measures the list as built and still hidden, the second after the curve
        // switch has opened it; both must give the same place.
        for (bool reopened : {false, true}) {
            if (reopened) {
                Click(editor->curveButton->window, 4, 4);
                ASSERT_EQ(editor->presetList->shown, 1);
            }
            const Rect place = PlaceInEditor(editor->presetList->window);
            EXPECT_EQ(place.left, c.left) << c.userPresets << (reopened ? " reopened" : "");
            EXPECT_EQ(place.top, 201);
            EXPECT_EQ(WidthOf(place), c.width);
            EXPECT_EQ(HeightOf(place), 112);
            const bool bar =
                (static_cast<std::uint32_t>(ReadWindowLong(editor->presetList->window, gwl::Style)) & ws::VScroll) != 0;
            EXPECT_EQ(bar, c.scrollBar);
            // The drawn cells span the full window width, with the scroll bar as well.
            EXPECT_EQ(editor->presetList->rows->cells->width, c.width);
        }
    }
}

TEST_F(EditorTest, CaptionPressClosesTheListAndTurnsTheCurveSwitchOff)
{
    Click(editor->curveButton->window, 4, 4);
    // Without these two assertions the test could pass on a list that never opened.
    ASSERT_TRUE(IsWindowShown(editor->presetList->window));
    ASSERT_EQ(editor->curveButton->state, 1);
    // Hit-test code 2 is the caption. The message goes straight to the window, so no mouse
    // position is involved.
    SendMessageTo(editor->window, wm::NcLButtonDown, 2, 0);
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetList->window));
    EXPECT_EQ(editor->curveButton->state, 0);
}

TEST_F(EditorTest, ClosingHidesAndShowingAgainKeepsTheState)
{
    Click(editor->linkButton->window, 4, 4);
    SendMessageTo(editor->window, wm::Close, 0, 0);
    headless::Pump();
    // Windows destroys a window on an unhandled close message. Here the window must only hide, and
    // the handle is used again below, so the test stops if it is dead.
    ASSERT_TRUE(IsLiveWindow(editor->window));
    EXPECT_FALSE(IsWindowShown(editor->window));
    ShowWindowAs(editor->window, sw::Show);
    EXPECT_TRUE(IsWindowShown(editor->window));
    EXPECT_EQ(editor->linkButton->state, 1);
    EXPECT_EQ(effect->linkBands, 1);
}

// Counted before the first editor: the classes and the canvas system go
// with the last widget, so a loop of editors must end where it began.
TEST_F(EditorTest, TeardownLeavesNothingBehind)
{
    editor.reset();
    headless::Pump();
    const headless::ObjectCounts before = headless::LiveObjects();
    // Twenty rounds turn a leak of one object per editor into a difference of 20.
    for (int round = 0; round < 20; ++round) {
        MakeEditor();
        // Opening the list brings what it creates on showing into the count too.
        Click(editor->curveButton->window, 4, 4);
        editor.reset();
        headless::Pump();
    }
    const headless::ObjectCounts after = headless::LiveObjects();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.classes, before.classes);
    EXPECT_EQ(after.surfaces, before.surfaces);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.fonts, before.fonts);
    EXPECT_EQ(after.pictures, before.pictures);
    EXPECT_EQ(after.timers, before.timers);
    EXPECT_TRUE(headless::CanvasSystemRunning()) << "the fixture's own canvas token";
}

}  // namespace
}  // namespace velmora::testing
