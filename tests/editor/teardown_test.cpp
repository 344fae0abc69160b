// Editors made and torn down one after another over one effect leave every
// object of the window layer as they found it: windows, classes, timers, the
// surfaces, bitmaps, brushes, pens and fonts of GDI and the canvas objects of
// GDI+. The same program runs over the headless backend and, cross-built,
// over the real window system under Wine, whose own resource counters count
// nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "display/analyser_view.h"
#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/layout.h"
#include "presets/preset_store.h"
#include "shell/plugin.h"
#include "tests/support/quiet_host.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/notification_parent.h"
#include "widgets/messages.h"
#include "widgets/platform/window.h"
#include "widgets/window_class.h"
#ifndef _WIN32
#include "widgets/platform/headless/test_driver.h"
#endif

namespace velmora::testing {
namespace {

using namespace platform;

constexpr int kEditors = 200;
constexpr int kUserPresets = 2;  // rows 4 and 5 of the preset list
constexpr std::int32_t kRowHeight = 14;

void Press(WindowHandle window, std::int32_t x, std::int32_t y)
{
    SendMessageTo(window, wm::LButtonDown, mk::LButton, MakeLParam(x, y));
    SendMessageTo(window, wm::LButtonUp, 0, MakeLParam(x, y));
    DispatchPending();
}

// The pointer resting on a user preset of the open list starts the editor's
// menu timer.
void RestOnUserPreset(DlgVelmora& editor)
{
    SendMessageTo(editor.presetList->window, wm::MouseMove, 0, MakeLParam(20, kRowHeight * 5 + kRowHeight / 2));
    DispatchPending();
}

class EditorTeardown : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef _WIN32
        headless::Reset();
#endif
        SetUpWidgetTest();
        owner = std::make_unique<NotificationParent>(100, 50, 600, 400);
        effect = new PlugIn(&QuietHost<44100>, 0, nullptr);
        std::snprintf(effect->presetFolder, sizeof effect->presetFolder, "%s", folder.Folder().c_str());
        for (int i = 0; i < kUserPresets; ++i)
            SaveCurvePreset(effect->Presets());
        LoadPresetList(effect->Presets());
        DispatchPending();
    }

    void TearDown() override
    {
        effect->DeletingDestructor(1);
        owner.reset();
        TearDownWidgetTest();
#ifndef _WIN32
        headless::Reset();
#endif
    }

    // An editor over the fixture's effect, as the editor's tests build one.
    void LiveEditorOverTheEffect(int round, ObjectCounts* beforeTeardown)
    {
        const Rect rect = editor_layout::kEditorWindow;
        auto editor =
            std::make_unique<DlgVelmora>(effect, owner->window, rect.left, rect.top, rect.right, rect.bottom, 44100.0);
        ASSERT_NE(editor->window, nullptr);
        UseEditor(*editor, *effect, round);
        *beforeTeardown = LiveObjects();
        editor.reset();
        DispatchPending();
        effect->Stop();
    }

    // A fresh effect that makes its own editor for the owner window, as
    // LoadEffect makes it, and tears it down with itself. Its preset list is
    // filled again from the fixture's folder when the curve switch opens it.
    void LiveEffectWithItsEditor(int round, ObjectCounts* beforeTeardown)
    {
        PlugIn* own = new PlugIn(&QuietHost<44100>, 0, owner->window);
        std::snprintf(own->presetFolder, sizeof own->presetFolder, "%s", folder.Folder().c_str());
        LoadPresetList(own->Presets());
        auto* editor =
            static_cast<DlgVelmora*>(BoundObject<BaseWnd>(static_cast<WindowHandle>(own->GetEditorWindow())));
        if (editor != nullptr)
            UseEditor(*editor, *own, round);
        *beforeTeardown = LiveObjects();
        own->DeletingDestructor(1);
        DispatchPending();
        ASSERT_NE(editor, nullptr) << "round " << round << ": the effect made no editor";
    }

    // One editor's life as a user gives it: shown and painted with the
    // analyser running over a started effect, a channel switched, the preset
    // list opened with the pointer resting on a user preset, a rename begun
    // in the text field and given up, the list closed, a band held and
    // stepped, and left with a popup open for the teardown: the preset list
    // with its menu timer running, or the save menu.
    static void UseEditor(DlgVelmora& editor, PlugIn& editorsEffect, int round)
    {
        ShowWindowAs(editor.window, sw::Show);
        UpdateNow(editor.window);
        editor.display->SetSwitches(1, 1, 0, 0);
        editorsEffect.Start();
        DispatchPending();
        SendMessageTo(editor.display->window, wm::Timer, kAnalyserTimerId, 0);
        DispatchPending();

        const int channel = 1 + round % (kEditorChannels - 1);
        Press(editor.channelButtons[channel]->window, 5, 5);
        ASSERT_EQ(editorsEffect.currentIndex, channel) << "round " << round;

        Press(editor.curveButton->window, 4, 4);
        ASSERT_EQ(editor.presetList->shown, 1) << "round " << round;
        RestOnUserPreset(editor);
        BeginAndGiveUpRename(editor, round);
        Press(editor.curveButton->window, 4, 4);
        ASSERT_EQ(editor.presetList->shown, 0) << "round " << round;

        const int band = round % kBandCount;
        const double gainBefore = editorsEffect.channels[channel].curve[band];
        SendMessageTo(editor.window, WN_DRAG, static_cast<WParam>(band), 1);
        SendMessageTo(editor.bandSliders[band]->window, wm::KeyDown, vk::Up, 0);
        SendMessageTo(editor.window, WN_DRAG, static_cast<WParam>(band), 0);
        DispatchPending();
        ASSERT_NE(editorsEffect.channels[channel].curve[band], gainBefore) << "round " << round;
        Invalidate(editor.display->window, nullptr, false);
        UpdateNow(editor.window);

        if (round % 2 == 0) {
            Press(editor.curveButton->window, 4, 4);
            RestOnUserPreset(editor);
        } else {
            Press(editor.saveButton->window, 4, 4);
        }
    }

    // "Rename" from the menu of the user preset the pointer rests on; a
    // character typed, then Escape.
    static void BeginAndGiveUpRename(DlgVelmora& editor, int round)
    {
        const LParam row = MakeLParam(20, kRowHeight * 5 + kRowHeight / 2);
        SendMessageTo(editor.presetList->window, wm::RButtonDown, mk::RButton, row);
        SendMessageTo(editor.presetList->window, wm::RButtonUp, 0, row);
        DispatchPending();
        ASSERT_TRUE(IsWindowShown(editor.presetMenu->window)) << "round " << round;
        SendMessageTo(editor.presetMenu->window, wm::MouseMove, 0, MakeLParam(20, kRowHeight / 2));
        Press(editor.presetMenu->window, 20, kRowHeight / 2);
        ASSERT_TRUE(IsWindowShown(editor.nameField)) << "round " << round;
        SendMessageTo(editor.nameField, wm::Char, 'x', 0);
        SendMessageTo(editor.nameField, wm::KeyDown, vk::Escape, 0);
        DispatchPending();
        ASSERT_FALSE(IsWindowShown(editor.nameField)) << "round " << round;
    }

    TempFolder folder;
    std::unique_ptr<NotificationParent> owner;
    PlugIn* effect = nullptr;
};

struct Kind {
    const char* name;
    int ObjectCounts::*count;
    bool heldByAnEditor;  // a live editor keeps some; the others live for one drawing
};
const Kind kKinds[] = {
    {"windows", &ObjectCounts::windows, true},
    {"window classes", &ObjectCounts::classes, true},
    {"timers", &ObjectCounts::timers, true},
    {"surfaces", &ObjectCounts::surfaces, true},
    {"bitmaps", &ObjectCounts::bitmaps, true},
    {"brushes", &ObjectCounts::brushes, true},
    {"pens", &ObjectCounts::pens, true},
    {"fonts", &ObjectCounts::fonts, true},
    {"canvases", &ObjectCounts::canvases, false},
    {"canvas pens", &ObjectCounts::canvasPens, true},
    {"canvas brushes", &ObjectCounts::canvasBrushes, true},
    {"pictures", &ObjectCounts::pictures, true},
    {"canvas text objects", &ObjectCounts::canvasTextObjects, false},
    {"canvas system starts", &ObjectCounts::canvasSystems, true},
};

// Counted before the first editor: the window classes and the canvas system
// go with the last widget of an editor, so every editor must end where the
// loop began, not only the second and later ones. Half the editors are made
// by an effect of their own, as the plug-in makes them.
// The counts an editor holds just before its teardown show that the backend
// counts at all (the first editor's list is open with its menu timer running).
TEST_F(EditorTeardown, TwoHundredEditorsLeaveEveryCountWhereItWas)
{
    const ObjectCounts before = LiveObjects();
    ObjectCounts firstEditorLive;
    ObjectCounts beforeTeardown;
    for (int round = 0; round < kEditors && !HasFatalFailure(); ++round) {
        if (round % 4 < 2)
            LiveEditorOverTheEffect(round, &beforeTeardown);
        else
            LiveEffectWithItsEditor(round, &beforeTeardown);
        if (round == 0)
            firstEditorLive = beforeTeardown;
    }
    const ObjectCounts after = LiveObjects();
    for (const Kind& kind : kKinds) {
        EXPECT_EQ(after.*kind.count, before.*kind.count) << kind.name << " after " << kEditors << " editors";
        if (kind.heldByAnEditor) {
            EXPECT_GT(firstEditorLive.*kind.count, before.*kind.count) << kind.name << " held by a live editor";
        }
    }
}

}  // namespace
}  // namespace velmora::testing
