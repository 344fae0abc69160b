// Message boxes and the common open and save dialogs.

#include "widgets/platform/dialogs.h"
#include "widgets/platform/win32/native.h"

#include <commdlg.h>

namespace velmora::platform {

namespace {

OPENFILENAMEA FileDialogRecord(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA record{};
    record.lStructSize = sizeof(record);
    record.hwndOwner = spec.owner;
    record.lpstrFilter = spec.filter;
    record.lpstrFile = path;
    record.nMaxFile = static_cast<DWORD>(capacity);
    record.lpstrInitialDir = spec.initialFolder;
    record.lpstrTitle = spec.title;
    record.lpstrDefExt = spec.defaultExtension;
    record.Flags = spec.flags;
    return record;
}

}  // namespace

int ShowMessageBox(WindowHandle owner, const char* text, const char* title, unsigned style)
{
    return MessageBoxA(owner, text, title, style);
}

bool AskOpenFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA record = FileDialogRecord(spec, path, capacity);
    return GetOpenFileNameA(&record) != 0;
}

bool AskSaveFileName(const FileDialogSpec& spec, char* path, int capacity)
{
    OPENFILENAMEA record = FileDialogRecord(spec, path, capacity);
    return GetSaveFileNameA(&record) != 0;
}

}  // namespace velmora::platform
