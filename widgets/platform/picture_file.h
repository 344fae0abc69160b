#pragma once

// A window as the screen shows it, its children included, saved as a PNG
// file: the display's and the editor's pictures for the command-line tool.

#include "widgets/platform/types.h"

namespace velmora::platform {

// Paints everything waiting first. False when the window is not live or the
// file could not be written.
bool SaveWindowPicture(WindowHandle window, const char* path);
// The same for the window's client area alone: a captioned window's frame
// is drawn by the system and differs from screen to screen.
bool SaveClientAreaPicture(WindowHandle window, const char* path);

}  // namespace velmora::platform
