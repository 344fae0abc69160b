#pragma once

// Keys that widgets pass on to their parent window.

#include <cstdint>

#include "widgets/platform/window.h"

namespace velmora {

// Posts WN_SHIFTDOWN / WN_SHIFTUP to the parent for VK_SHIFT: the SHIFT report
// that every widget with the focus gives.
void ReportShiftDown(platform::WindowHandle parentWindow, platform::WindowHandle sender, std::int32_t virtualKey);
void ReportShiftUp(platform::WindowHandle parentWindow, platform::WindowHandle sender, std::int32_t virtualKey);

// Subclass for a standard control inside a toolkit window (the editor's
// in-place name field): every key pressed in the control reaches its parent
// first as WM_COMMAND with WN_EDITKEY in the high word and the virtual key in
// the low word (lparam the key data), then the control handles it as before.
void InstallKeyForwarding(platform::WindowHandle control);
// Puts the control's own procedure back; call before destroying the control.
void RemoveKeyForwarding(platform::WindowHandle control);

platform::LResult VELMORA_WINDOW_PROC KeyForwardProc(platform::WindowHandle control, unsigned message,
                                                     platform::WParam wparam, platform::LParam lparam);

}  // namespace velmora
