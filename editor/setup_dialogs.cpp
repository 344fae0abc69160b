#include "editor/setup_dialogs.h"

#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "widgets/platform/dialogs.h"

namespace velmora {

using namespace platform;

namespace {

// 254 characters with the terminating zero, as the dialogs are given.
constexpr int kPathBytes = 254;
constexpr char kSetupFilter[] = "Setup File (*.dat)\0*.dat\0";

// The host's window is disabled and told a modal dialog runs (opcode 128,
// (0, 0)) for the dialog and the file work after it, and is given back on
// every path, a cancel or a refused file included.
class ModalBracket {
public:
    explicit ModalBracket(DlgVelmora& editor) : editor_(editor)
    {
        EnableWindowInput(editor_.parentWindow, false);
        editor_.effect->CallHost(opcode::kModalDialog, 0, 0);
    }
    ~ModalBracket()
    {
        editor_.effect->CallHost(opcode::kModalDialog, 1, 0);
        EnableWindowInput(editor_.parentWindow, true);
    }
    ModalBracket(const ModalBracket&) = delete;
    ModalBracket& operator=(const ModalBracket&) = delete;

private:
    DlgVelmora& editor_;
};

FileDialogSpec SetupDialog(const DlgVelmora& editor, const char* title)
{
    return {editor.window, kSetupFilter, "", title, nullptr, ofn::NoChangeDir};
}

}  // namespace

void LoadSetupFile(DlgVelmora& editor)
{
    const ModalBracket bracket(editor);
    char path[kPathBytes] = {};
    if (!AskOpenFileName(SetupDialog(editor, "Load File"), path, kPathBytes) || path[0] == '\0')
        return;
    editor.effect->LoadSetupFrom(path);
}

// The effect's save appends ".dat" to a name without extension.
void SaveSetupFile(DlgVelmora& editor)
{
    const ModalBracket bracket(editor);
    char path[kPathBytes] = {};
    if (!AskSaveFileName(SetupDialog(editor, "Save File"), path, kPathBytes))
        return;
    editor.effect->SaveSetupTo(path);
}

}  // namespace velmora
