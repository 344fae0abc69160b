#pragma once

// A window as the screen shows it, its children included, saved as a PNG
// file: the display's picture for the command-line tool.

#include "widgets/platform/types.h"

namespace velmora::platform {

// Paints everything waiting first. False when the window is not live or the
// file could not be written.
bool SaveWindowPicture(WindowHandle window, const char* path);

}  // namespace velmora::platform
