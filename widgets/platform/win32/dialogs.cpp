// Message boxes over USER32 and the standard file dialogs over comdlg32.

#include <windows.h>

#include <commdlg.h>

#include "widgets/platform/dialogs.h"

namespace velmora::platform {

namespace {

OPENFILENAMEA Request(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = spec.owner;
    request.lpstrFilter = spec.filter;
    request.lpstrFile = path;
    request.nMaxFile = static_cast<DWORD>(capacity);
    request.lpstrInitialDir = spec.initialFolder;
    request.lpstrTitle = spec.title;
    request.lpstrDefExt = spec.defaultExtension;
    request.Flags = spec.flags;
    return request;
}

}  // namespace

int ShowMessageBox(WindowHandle owner, const char* text, const char* title, unsigned style)
{
    return MessageBoxA(owner, text, title, style);
}

bool AskOpenFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA request = Request(spec, path, capacity);
    return GetOpenFileNameA(&request) != 0;
}

bool AskSaveFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA request = Request(spec, path, capacity);
    return GetSaveFileNameA(&request) != 0;
}

}  // namespace velmora::platform
