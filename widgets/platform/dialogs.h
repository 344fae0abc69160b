#pragma once

// Modal dialogs of the window system: message boxes and the standard open and
// save file dialogs. Each returns when the user has answered.

#include "widgets/platform/types.h"

namespace velmora::platform {

// Returns the button pressed (id:: values); style is mb:: flags.
int ShowMessageBox(WindowHandle owner, const char* text, const char* title, unsigned style);

struct FileDialogSpec {
    WindowHandle owner;
    // Pairs of description and pattern, each zero-terminated, ended by one
    // more zero: "Setup File (*.dat)\0*.dat\0".
    const char* filter;
    const char* initialFolder;     // null or empty: the dialog's own default
    const char* title;
    const char* defaultExtension;  // null: none
    unsigned flags;                // ofn:: flags
};

// True with the chosen path in path (capacity bytes, terminator included);
// false when the user cancelled. path holds the initial file name on entry.
bool AskOpenFileName(const FileDialogSpec& spec, char* path, int capacity);
bool AskSaveFileName(const FileDialogSpec& spec, char* path, int capacity);

}  // namespace velmora::platform
