#pragma once

// The shipped DLL loaded by our host with a real owner window, and the
// user's input as the window manager delivers it: mouse and key messages
// posted to the editor's child windows, then the message loop run. Scenario
// tests derive from ShippedEditorTest, open the editor with ShowEditor and
// act at points of the editor's client area (editor/layout.h gives them).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/host.h"
#include "shell/qv_types.h"
#include "tests/widgets/notification_parent.h"
#include "widgets/platform/window.h"

namespace velmora::testing {

class ShippedEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // LoadEffect with the owner window, or with none.
    void Load(bool withOwner = true);
    void Unload();
    platform::WindowHandle Editor() const;
    // Shown as the host shows it, every paint done.
    void ShowEditor();

    // The deepest visible child of the editor under a point of its client
    // area (the editor itself where no child is).
    platform::WindowHandle WindowAt(platform::Point editorClient) const;
    // Each posts the message to the window under the point, in that
    // window's own client coordinates, and runs the loop.
    void MoveTo(platform::Point editorClient);
    void PressAt(platform::Point editorClient);
    void ReleaseAt(platform::Point editorClient);
    void ClickAt(platform::Point editorClient);
    // Press at `from`, moves in `steps` even steps, release at `to`.
    void Drag(platform::Point from, platform::Point to, int steps);
    // SHIFT down and up to the focus window. GetKeyState follows, as it
    // does for a key the user presses.
    void PressShift();
    void ReleaseShift();
    // Every window this thread runs, children included.
    static int WindowsOfThisThread();
    // The message loop for a while of real time.
    void RunLoop(unsigned milliseconds = 30);

    host::EffectSlots Slots() const { return host::EffectSlots(effect); }
    int32_t IntParameter(int32_t index) const;
    std::vector<double> Curve() const;
    // The a values of the opcode-29 notices since the log was last cleared.
    std::vector<intptr_t> Notices() const;
    // Whether the host saw a design's exclusive section since then.
    bool SawExclusiveSection() const;

    std::unique_ptr<NotificationParent> owner;
    host::PluginModule module;
    host::Host host;
    void* effect = nullptr;

private:
    void PostMouse(unsigned message, platform::Point editorClient, platform::WParam keys);
};

}  // namespace velmora::testing
