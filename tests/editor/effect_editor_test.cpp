/*
 * Loads the effect with and without a live host window and checks the editor that results: who
 * owns it, whether it follows the effect's state, and whether unloading gives back the objects
 * counted before. Tests call Load, which constructs the effect and pumps messages, then ask the
 * effect for its window. Unload deletes the effect and pumps again, so queued messages have run
 * before anything is compared.
 */
#include <gtest/gtest.h>

#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "tests/editor/editor_window_checks.h"
#include "tests/support/quiet_host.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/window_class.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Compared kind by kind, since in a sum one leaked brush could be hidden by one missing pen.
bool SameCounts(const headless::ObjectCounts& a, const headless::ObjectCounts& b)
{
    return a.windows == b.windows && a.classes == b.classes && a.surfaces == b.surfaces && a.bitmaps == b.bitmaps &&
           a.brushes == b.brushes && a.pens == b.pens && a.fonts == b.fonts && a.canvases == b.canvases &&
           a.canvasPens == b.canvasPens && a.canvasBrushes == b.canvasBrushes && a.pictures == b.pictures &&
           a.timers == b.timers;
}

// The effect made as LoadEffect makes it, with the host's window or none.
class EffectEditorTest : public HeadlessWidgetTest {
protected:
    void TearDown() override
    {
        // The effect goes before the base fixture's teardown, so it doesn't outlive what that
        // teardown takes down.
        Unload();
        HeadlessWidgetTest::TearDown();
    }

    void Load(NativeWindow parentWindow)
    {
        // The 48000 given to the host here is the rate a test below expects to find in the editor.
        effect = new PlugIn(&QuietHost<48000>, 0, parentWindow);
        headless::Pump();
    }

    void Unload()
    {
        // A test may unload by itself; the null left in effect then makes TearDown's second call
        // do nothing but pump.
        if (effect != nullptr)
            effect->DeletingDestructor(1);
        effect = nullptr;
        headless::Pump();
    }

    WindowHandle EditorWindow() { return static_cast<WindowHandle>(effect->GetEditorWindow()); }

    PlugIn* effect = nullptr;
};

TEST_F(EffectEditorTest, WithTheHostsWindowTheEffectMakesItsEditorOwnedByIt)
{
    Load(parent->window);
    const WindowHandle editor = EditorWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(IsHiddenEditorOwnedBy(editor, parent->window));
    EXPECT_NE(effect->editor, &effect->noEditor);
    EXPECT_EQ(effect->editor->Window(), static_cast<NativeWindow>(editor));
}

// The editor is given the host's rate and shows the effect's own state.
TEST_F(EffectEditorTest, TheEffectsEditorShowsWhatTheHostSets)
{
    Load(parent->window);
    // The downcast is unchecked and relies on the object bound to the editor's window being a
    // DlgVelmora.
    auto* editor = static_cast<DlgVelmora*>(BoundObject<BaseWnd>(EditorWindow()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->rate, 48000.0);
    EXPECT_EQ(editor->effect, effect);
    int32_t on = 1;
    effect->SetParameter(parameter::kBypass, &on, 0);
    headless::Pump();
    EXPECT_EQ(editor->bypassButton->state, 1);
    // The parameter counts channels from 1 and the buttons count from 0, so channel 4 lights
    // channelButtons[3].
    int32_t channel = 4;
    effect->SetParameter(parameter::kCurrentChannel, &channel, 0);
    headless::Pump();
    EXPECT_EQ(editor->channelButtons[3]->state, channel_button::kCurrent);
    EXPECT_EQ(editor->channelButtons[0]->state, channel_button::kNormal);
}

TEST_F(EffectEditorTest, UnloadingDestroysTheEditorAndLeavesNothingBehind)
{
    // Counted before Load, with the host's window already there, so that window is on both sides
    // of the comparison.
    const headless::ObjectCounts before = headless::LiveObjects();
    Load(parent->window);
    const WindowHandle editor = EditorWindow();
    ASSERT_NE(editor, nullptr);
    // Shown and pumped first, so that anything created only on display must be given back too.
    ShowWindowAs(editor, sw::Show);
    headless::Pump();
    Unload();
    EXPECT_FALSE(IsLiveWindow(editor));
    EXPECT_TRUE(SameCounts(headless::LiveObjects(), before));
    EXPECT_TRUE(IsLiveWindow(parent->window));
}

// A host without a window of its own (the command-line host, LV2) gets no
// editor window; the do-nothing seam serves it as before.
TEST_F(EffectEditorTest, WithoutAWindowTheEffectMakesNoEditor)
{
    const headless::ObjectCounts before = headless::LiveObjects();
    Load(nullptr);
    EXPECT_EQ(effect->GetEditorWindow(), nullptr);
    EXPECT_EQ(effect->editor, &effect->noEditor);
    EXPECT_TRUE(SameCounts(headless::LiveObjects(), before));
}

TEST_F(EffectEditorTest, AWindowThatIsGoneIsNoOwner)
{
    // Destroying a real window gives a handle that is not null but no longer live, a different
    // case from the null handle above.
    auto gone = std::make_unique<NotificationParent>(10, 10, 50, 50);
    const WindowHandle handle = gone->window;
    gone.reset();
    ASSERT_FALSE(IsLiveWindow(handle));
    Load(handle);
    EXPECT_EQ(effect->GetEditorWindow(), nullptr);
}

}  // namespace
}  // namespace velmora::testing
