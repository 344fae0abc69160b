#pragma once

// An effect made in-process through our host, with its preset folder in a
// fresh temporary folder and its editor shown on the headless screen: what a
// host thread and the editor's window thread share in the threading tests.

#include "editor/dlg_velmora.h"
#include "host/host.h"
#include "shell/plugin.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/window_class.h"

namespace velmora::testing {

class HostedEditorTest : public HeadlessWidgetTest {
protected:
    // The effect made by `load` (by default with the host's own callback)
    // and its editor shown. A test that watches messages sets its spy
    // first.
    void OpenEffect(host::LoadEffectFn load = &LoadInProcess)
    {
        module.loadEffect = load;
        module.unloadEffect = &UnloadInProcess;
        effect = static_cast<PlugIn*>(host.CreateEffect(module, parent->window));
        ASSERT_NE(effect, nullptr);
        editor = static_cast<DlgVelmora*>(
            BoundObject<BaseWnd>(static_cast<platform::WindowHandle>(effect->GetEditorWindow())));
        ASSERT_NE(editor, nullptr);
        platform::ShowWindowAs(editor->window, platform::sw::Show);
        platform::headless::Pump();
    }

    void TearDown() override
    {
        platform::headless::SetMessageSpy(nullptr);
        if (effect != nullptr)
            host.DestroyEffect(module, effect);
        platform::headless::Pump();
        HeadlessWidgetTest::TearDown();
    }

    static QVEffect* LoadInProcess(HostCallback callback, intptr_t hostArg, NativeWindow parentWindow)
    {
        return new PlugIn(callback, hostArg, parentWindow);
    }
    static int32_t UnloadInProcess(QVEffect* unloaded)
    {
        unloaded->DeletingDestructor(1);
        return 1;
    }

    TempFolder folder;
    host::PluginModule module;
    host::Host host;
    PlugIn* effect = nullptr;
    DlgVelmora* editor = nullptr;
};

}  // namespace velmora::testing
