/*
 * Exercises the link between an effect and its editor in both directions. Resetting the editor
 * makes effect->editor fall back to the effect's own noEditor object, and MakeEditor puts a live
 * editor behind that pointer again, so Lock and Snapshot can be called in either state. The
 * remaining tests change a parameter, click a switch or edit the preset store, and then read the
 * result on the other side.
 */
#include <gtest/gtest.h>

#include "display/display_velmora.h"
#include "presets/preset_store.h"
#include "tests/editor/editor_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

TEST_F(EditorTest, TheEffectReportsTheEditorsWindowWhileItLives)
{
    EXPECT_EQ(effect->GetEditorWindow(), static_cast<NativeWindow>(editor->window));
    editor.reset();
    EXPECT_EQ(effect->GetEditorWindow(), nullptr);
    EXPECT_EQ(effect->editor, &effect->noEditor);
}

// The groups outlive the window: the do-nothing seam keeps them again.
TEST_F(EditorTest, EditorStateMovesToTheEditorAndBack)
{
    effect->editor->Lock()->groupA.count = 2;
    effect->editor->Lock()->groupA.members[0] = 1;
    effect->editor->Lock()->groupA.members[1] = 3;
    editor.reset();
    EXPECT_EQ(effect->editor->Snapshot().groupA.count, 2);
    MakeEditor();
    // Shows that the new editor has taken over, so the checks below read state handed on to it and
    // not what noEditor still holds.
    EXPECT_NE(effect->editor, &effect->noEditor);
    EXPECT_EQ(effect->editor->Snapshot().groupA.count, 2);
    EXPECT_EQ(effect->editor->Snapshot().groupA.members[1], 3);
}

// Changes from the host's property sheet reach the editor's controls.
TEST_F(EditorTest, HostParameterChangesShowInTheControls)
{
    int32_t on = 1;
    effect->SetParameter(parameter::kBypass, &on, 0);
    EXPECT_EQ(editor->bypassButton->state, 1);
    effect->SetParameter(parameter::kLinkBands, &on, 0);
    EXPECT_EQ(editor->linkButton->state, 1);
    double gainDb = 6.5;
    effect->SetParameter(parameter::kMasterGain, &gainDb, 0);
    EXPECT_STREQ(editor->display->GainLine()->text, "6.5");
    int32_t channel = 3;
    effect->SetParameter(parameter::kCurrentChannel, &channel, 0);
    // Channels count from 1 and buttons from 0, so channel 3 lights button 2.
    EXPECT_EQ(editor->channelButtons[2]->state, channel_button::kCurrent);
    EXPECT_EQ(editor->channelButtons[0]->state, channel_button::kNormal);
}

// A fresh editor and a windowless effect save the same switches: the ones
// the fresh display shows.
TEST_F(EditorTest, AFreshEditorsStateHoldsTheSwitchesItsDisplayShows)
{
    for (int index = 0; index < display_switch::kCount; ++index)
        EXPECT_EQ(effect->editor->Snapshot().displaySwitches[index], editor->display->SwitchState(index)) << index;
    editor.reset();
    const EditorState windowless;
    for (int index = 0; index < display_switch::kCount; ++index)
        EXPECT_EQ(windowless.displaySwitches[index], effect->editor->Snapshot().displaySwitches[index]) << index;
}

// Setup files and the saved chunk take the switches from the seam's state:
// a click on the display's switches must land there.
TEST_F(EditorTest, DisplaySwitchClicksReachTheEditorState)
{
    for (const int index : {display_switch::kFft, display_switch::kFill, display_switch::kRe, display_switch::kSm}) {
        const std::int32_t before = editor->display->SwitchState(index);
        Click(editor->display->Switch(index)->window, 4, 4);
        // If the click missed, both sides would still agree and the comparison below would pass
        // for nothing.
        ASSERT_NE(editor->display->SwitchState(index), before) << index;
        const EditorState kept = effect->editor->Snapshot();
        // Comparing the whole set also catches a click stored in the wrong slot.
        for (int i = 0; i < display_switch::kCount; ++i)
            EXPECT_EQ(kept.displaySwitches[i], editor->display->SwitchState(i)) << "after " << index << ": " << i;
    }
}

TEST_F(EditorTest, RenamedAndDeletedPresetsShowInTheList)
{
    AddUserPresets(2);
    editor->FillPresetList();
    // Two added presets bring the count to six, so they sit at indices 4 and 5.
    ASSERT_EQ(effect->presetCount, 6);
    ASSERT_EQ(RenamePreset(effect->Presets(), 5, "Air"), 1);
    EXPECT_STREQ(editor->presetList->rows->next->next->next->next->next->cells->text, "Air");
    // The list is not refilled by hand after this, so the row count can drop only if the store's
    // change reaches it.
    ASSERT_EQ(DeletePreset(effect->Presets(), 4), 1);
    EXPECT_EQ(editor->presetList->rowCount, 5);
}

}  // namespace
}  // namespace velmora::testing
