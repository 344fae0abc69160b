// The editor factory the plug-in links: the effect's editor window, owned by
// the host's window.

#include "shell/make_editor.h"

#include <new>

#include "editor/dlg_velmora.h"
#include "editor/layout.h"

namespace velmora {

namespace {

class EffectEditor final : public OwnedEditor {
public:
    EffectEditor(PlugIn& effect, platform::WindowHandle owner, double rate)
        : editor_(&effect, owner, editor_layout::kEditorWindow.left, editor_layout::kEditorWindow.top,
                  editor_layout::kEditorWindow.right, editor_layout::kEditorWindow.bottom, rate)
    {
    }

private:
    DlgVelmora editor_;
};

}  // namespace

// A host that gives no window of its own (our command-line host, tests, an
// LV2 host) gets no editor: an unowned window would appear on its own, and
// the do-nothing seam keeps the groups, the band selection and the display
// switches all the same.
std::unique_ptr<OwnedEditor> MakeEditor(PlugIn& effect, NativeWindow parentWindow, double rate)
{
    const auto owner = static_cast<platform::WindowHandle>(parentWindow);
    if (owner == nullptr || !platform::IsLiveWindow(owner))
        return nullptr;
    return std::unique_ptr<OwnedEditor>(new (std::nothrow) EffectEditor(effect, owner, rate));
}

}  // namespace velmora
