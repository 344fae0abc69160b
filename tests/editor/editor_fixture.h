#pragma once

// An effect made in-process with a recording host callback, its preset folder
// in a fresh temporary folder, and its editor on the headless screen, owned
// by the fixture's window as the host's window owns it.

#include <functional>
#include <memory>
#include <vector>

#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/headless_widget_test.h"

namespace velmora::testing {

struct HostRequest {
    int32_t opcode;
    intptr_t a;
    intptr_t b;
    bool ownerEnabled;  // the host's window at the moment of the call
};

class EditorTest : public HeadlessWidgetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The editor anew, for a test that changed the effect first.
    void MakeEditor();
    // n user presets saved from the current curve, then the table read again.
    void AddUserPresets(int n);
    // The opcodes the host saw since the last ClearRequests.
    std::vector<int32_t> Opcodes() const;
    std::vector<intptr_t> Notified() const;
    void ClearRequests() { requests.clear(); }

    // A point of a widget's client area, and a click there.
    void Click(platform::WindowHandle window, std::int32_t x, std::int32_t y);
    platform::Rect PlaceInEditor(platform::WindowHandle window) const;

    static int32_t Callback(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b);

    TempFolder folder;
    PlugIn* effect = nullptr;
    std::unique_ptr<DlgVelmora> editor;
    std::vector<HostRequest> requests;
    // Run as the effect asks for the exclusive section (opcode 131): what a
    // host thread does while the effect waits for it.
    std::function<void()> onEnterExclusive;
};

}  // namespace velmora::testing
