// Messages, the message loop, focus, capture, mouse tracking, timers, keys
// and cursors.

#include "widgets/platform/win32/native.h"
#include "widgets/platform/win32/object_counts.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

bool PostMessageTo(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return PostMessageA(window, message, wparam, lparam) != 0;
}

bool OnWindowThread(WindowHandle window)
{
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

LResult SendMessageTo(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return SendMessageA(window, message, wparam, lparam);
}

LResult DefaultProcedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

int DispatchPending()
{
    int dispatched = 0;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        // Key presses become WM_CHAR here, as in any message loop; the
        // "EDIT" control types nothing without it.
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++dispatched;
    }
    return dispatched;
}

void DispatchFor(unsigned milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (;;) {
        DispatchPending();
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

WindowHandle FocusWindow() { return GetFocus(); }
WindowHandle GiveFocus(WindowHandle window) { return SetFocus(window); }
WindowHandle CaptureWindow() { return GetCapture(); }
WindowHandle TakeCapture(WindowHandle window) { return SetCapture(window); }
bool DropCapture() { return ReleaseCapture() != 0; }

bool TrackMouse(WindowHandle window, unsigned flags, unsigned hoverMs)
{
    TRACKMOUSEEVENT request{sizeof(TRACKMOUSEEVENT), flags, window, hoverMs};
    return TrackMouseEvent(&request) != 0;
}

// Setting an id again replaces its timer; stopping it first tells whether it
// ran, so that a restarted timer is counted once.
bool StartTimer(WindowHandle window, std::uintptr_t id, unsigned periodMs)
{
    if (KillTimer(window, id) != 0)
        win32::TimerStopped(window);
    if (SetTimer(window, id, periodMs, nullptr) == 0)
        return false;
    win32::TimerStarted(window);
    return true;
}

bool StopTimer(WindowHandle window, std::uintptr_t id)
{
    if (KillTimer(window, id) == 0)
        return false;
    win32::TimerStopped(window);
    return true;
}

std::int16_t KeyState(int virtualKey) { return GetKeyState(virtualKey); }

CursorHandle SystemCursor(int cursorId) { return LoadCursorA(nullptr, win32::ResourceName(cursorId)); }
CursorHandle CurrentCursor() { return GetCursor(); }
CursorHandle ShowCursorShape(CursorHandle cursor) { return SetCursor(cursor); }
IconHandle ModuleIcon(ModuleHandle module, int iconId) { return LoadIconA(module, win32::ResourceName(iconId)); }

}  // namespace velmora::platform
