/*
 * Drives the preset list, its menu, the save menu and the rename field with simulated mouse and
 * keys on the headless screen. Each test sends input, pumps the messages it caused, then checks
 * the windows and the effect's presets. Waits run on a clock that the tests advance by hand, so
 * the menu's delay is exact. List rows and preset slots share one index: row 5 shows the preset in
 * slot 5.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "presets/preset_store.h"
#include "tests/editor/editor_fixture.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

class PresetMenuTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        AddUserPresets(3);  // slots 4, 5 and 6: "User Curve 1" .. "User Curve 3"
        MakeEditor();
    }

    void OpenList() { Click(editor->curveButton->window, 4, 4); }
    // The pointer on a row of the open list.
    void HoverRow(std::int32_t row)
    {
        // Rows are 14 pixels high and the extra 7 aims at the middle: row 5 spans 70 to 83 and the
        // pointer lands at 77.
        headless::MoveMouse(At(editor->presetList->window, 20, 14 * row + 7));
        headless::Pump();
    }
    std::int32_t MenuTop() const { return PlaceInEditor(editor->presetMenu->window).top; }
};

TEST_F(PresetMenuTest, RestingOnAUserPresetOpensTheMenuBesideItsRow)
{
    OpenList();
    HoverRow(1);  // "Low Boost": a built-in curve
    // A full second is enough to open the menu on a user preset, so its absence here comes from
    // the row and not from a short wait.
    headless::AdvanceClock(1000);
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetMenu->window));

    HoverRow(4);
    headless::AdvanceClock(600);
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetMenu->window)) << "opened before its second";
    HoverRow(5);  // moving on restarts the wait
    // By now 1200 ms have passed since the pointer reached row 4 but only 600 on row 5, so a wait
    // that did not restart would already have opened the menu. The next 400 ms complete row 5's
    // second.
    headless::AdvanceClock(600);
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetMenu->window));
    headless::AdvanceClock(400);
    headless::Pump();
    ASSERT_TRUE(IsWindowShown(editor->presetMenu->window));
    EXPECT_EQ(PlaceInEditor(editor->presetMenu->window).left, 370);
    // The list's first row starts at 201 in the editor, so the menu beside row 5 starts at 201 +
    // 70 = 271.
    EXPECT_EQ(MenuTop(), 201 + 14 * 5);
    EXPECT_TRUE(IsWindowShown(editor->presetList->window)) << "the menu does not close the list";
}

// The clock is not advanced in this test, so the menu that appears comes from the click and not
// from the resting delay. Row 6 is the last of the three user presets; row 2 is built in.
TEST_F(PresetMenuTest, RightClickOpensTheMenuAtOnceOnlyForUserPresets)
{
    OpenList();
    HoverRow(6);
    headless::ClickMouse(Button::Right, At(editor->presetList->window, 20, 14 * 6 + 7));
    headless::Pump();
    ASSERT_TRUE(IsWindowShown(editor->presetMenu->window));
    EXPECT_EQ(MenuTop(), 201 + 14 * 6);
    HoverRow(2);
    headless::ClickMouse(Button::Right, At(editor->presetList->window, 20, 14 * 2 + 7));
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetMenu->window));
}

TEST_F(PresetMenuTest, ChoosingAPresetSetsTheSlidersAndClosesTheList)
{
    OpenList();
    HoverRow(1);
    // Emptied just before the click, so the exclusive section looked for at the end was requested
    // by choosing the preset and not by opening the list.
    ClearRequests();
    Click(editor->presetList->window, 20, 14 + 7);
    EXPECT_EQ(effect->channels[0].presetIndex, 1);
    for (int band = 0; band < kEditorBands; ++band)
        EXPECT_NEAR(editor->bandSliders[band]->value, effect->channels[0].curve[static_cast<std::size_t>(band)], 1e-5)
            << band;
    EXPECT_FALSE(IsWindowShown(editor->presetList->window));
    EXPECT_EQ(editor->curveButton->state, 0);
    EXPECT_EQ(editor->bandSliders[26]->armed, 0);
    EXPECT_EQ(editor->bandSliders[25]->armed, 1);
    bool designed = false;
    for (int32_t op : Opcodes())
        designed = designed || op == opcode::kEnterExclusive;
    EXPECT_TRUE(designed);
}

TEST_F(PresetMenuTest, EnterInAFreshSaveMenuSavesTheCurveAsAPreset)
{
    // The count before saving is also the slot of the new preset, as saving appends it at the end.
    const std::int32_t before = effect->presetCount;
    Click(editor->saveButton->window, 4, 4);
    ASSERT_TRUE(IsWindowShown(editor->saveMenu->window));
    ASSERT_EQ(FocusWindow(), editor->saveMenu->window);
    headless::PressKey(vk::Return);
    headless::Pump();
    ASSERT_EQ(effect->presetCount, before + 1);
    const std::string saved = effect->presets[before].name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The number after the prefix is left open, and the loop below requires only that no earlier
    // preset has the name.
    EXPECT_EQ(saved.rfind("User Curve ", 0), 0u) << saved;
    for (std::int32_t slot = 0; slot < before; ++slot)
        EXPECT_NE(saved, effect->presets[slot].name) << slot;
    EXPECT_FALSE(IsWindowShown(editor->saveMenu->window));
}

class RenameTest : public PresetMenuTest {
protected:
    // "Rename" on user preset row 5, the field open over it; Enter leaves
    // the list open, so a second rename starts from the open list.
    void StartRename()
    {
        if (editor->presetList->shown == 0)
            OpenList();
        HoverRow(5);
        headless::ClickMouse(Button::Right, At(editor->presetList->window, 20, 14 * 5 + 7));
        headless::Pump();
        ASSERT_TRUE(IsWindowShown(editor->presetMenu->window));
        // Height 7 is the middle of the menu's first row, "Rename".
        headless::MoveMouse(At(editor->presetMenu->window, 20, 7));
        Click(editor->presetMenu->window, 20, 7);
        ASSERT_TRUE(IsWindowShown(editor->nameField));
        ASSERT_EQ(FocusWindow(), editor->nameField);
    }
    std::string FieldText() const
    {
        char text[128] = {};
        ReadWindowText(editor->nameField, text, sizeof text);
        return text;
    }
};

TEST_F(RenameTest, FieldOpensOverTheRowWithTheNameSelected)
{
    StartRename();
    EXPECT_EQ(FieldText(), effect->presets[5].name);
    const Rect field = WindowRectOf(editor->nameField);
    const Rect list = WindowRectOf(editor->presetList->window);
    // The field covers row 5, whose top lies 70 pixels below the list's.
    EXPECT_EQ(field.top - list.top, 14 * 5);
    // Both flags are 0 only while the name is edited: the list has to stay open although the focus
    // is in the field. The tests below expect them back at 1 once the edit ends.
    EXPECT_EQ(editor->presetList->hoverSelect, 0);
    EXPECT_EQ(editor->presetList->hideOnFocusLoss, 0);
}

TEST_F(RenameTest, EnterRenamesAndEscapeLeavesTheName)
{
    StartRename();
    headless::TypeText("Bright");
    headless::PressKey(vk::Return);
    headless::Pump();
    // An exact match also proves that the old name was selected: otherwise the typed letters would
    // have been added to it.
    EXPECT_STREQ(effect->presets[5].name, "Bright");
    EXPECT_FALSE(IsWindowShown(editor->nameField));
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(editor->presetList->hoverSelect, 1);

    // The list is still open after Enter, so this second start goes straight to the row.
    StartRename();
    headless::TypeText("Dull");
    headless::PressKey(vk::Escape);
    headless::Pump();
    EXPECT_STREQ(effect->presets[5].name, "Bright");
    EXPECT_FALSE(IsWindowShown(editor->nameField));
    EXPECT_EQ(editor->presetList->hideOnFocusLoss, 1);
}

TEST_F(RenameTest, RefusedNameWarnsAndLeavesTheListOpen)
{
    // Copied before the edit, so the later comparison is with the old name and not with the slot
    // itself.
    const std::string name = effect->presets[5].name;
    StartRename();
    headless::TypeText("a/b");
    headless::PressKey(vk::Return);
    headless::Pump();
    ASSERT_EQ(headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(headless::MessageBoxes()[0].title, "Warning");
    EXPECT_EQ(headless::MessageBoxes()[0].text, "Nome non valido\nImpossibile rinominare il preset");
    EXPECT_EQ(headless::MessageBoxes()[0].owner, editor->window);
    EXPECT_EQ(effect->presets[5].name, name);
    EXPECT_TRUE(IsWindowShown(editor->presetList->window));
    EXPECT_EQ(editor->presetList->hoverSelect, 1);
}

TEST_F(RenameTest, ListClosedWhileRenamingChangesNoName)
{
    const std::string name = effect->presets[5].name;
    StartRename();
    headless::TypeText("Lost");
    // A press on the window's frame closes the list with neither Enter nor Escape typed, so "Lost"
    // must be dropped and the field emptied as after a cancelled edit.
    SendMessageTo(editor->window, wm::NcLButtonDown, 2, 0);
    headless::Pump();
    EXPECT_FALSE(IsWindowShown(editor->presetList->window));
    EXPECT_FALSE(IsWindowShown(editor->nameField));
    EXPECT_EQ(FieldText(), "");
    EXPECT_EQ(effect->presets[5].name, name);
    EXPECT_EQ(editor->curveButton->state, 0);
}

}  // namespace
}  // namespace velmora::testing
