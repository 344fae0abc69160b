// Window classes and windows: the window manager's own calls, one each.

#include "widgets/platform/win32/native.h"
#include "widgets/platform/win32/object_counts.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

using win32::FromNative;
using win32::Kind;
using win32::ToNative;

ModuleHandle ModuleOfAddress(const void* address)
{
    HMODULE module = nullptr;
    // The first flag makes the call read its second argument as an address instead of a name; the
    // other leaves the module's reference count alone, so the caller has nothing to release. The
    // result stays null when no module holds the address.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<const char*>(address), &module);
    return module;
}

bool AddWindowClass(const WindowClassSpec& spec)
{
    // Zeroed first, so that the members WindowClassSpec does not carry, such as the menu, the
    // small icon and the extra bytes, mean none.
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = spec.style;
    windowClass.lpfnWndProc = spec.procedure;
    windowClass.hInstance = spec.module;
    windowClass.hIcon = spec.icon;
    windowClass.hCursor = spec.cursor;
    windowClass.hbrBackground = spec.background;
    windowClass.lpszClassName = spec.name;
    return win32::MadeIf(Kind::Classes, RegisterClassExA(&windowClass) != 0);
}

bool FindWindowClass(ModuleHandle module, const char* name, WindowClassSpec* spec)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (GetClassInfoExA(module, name, &windowClass) == 0)
        return false;
    // A null spec makes this a plain test for existence. The name is the caller's own pointer and
    // must live as long as the spec is used; procedure comes before style here, the reverse of
    // WNDCLASSEXA.
    if (spec != nullptr) {
        *spec = {name,           windowClass.lpfnWndProc, windowClass.style,        windowClass.hInstance,
                 windowClass.hIcon, windowClass.hCursor,  windowClass.hbrBackground};
    }
    return true;
}

bool RemoveWindowClass(ModuleHandle module, const char* name)
{
    // A refused call leaves the class counted, as it is still registered.
    return win32::Freed(Kind::Classes, UnregisterClassA(name, module) != 0);
}

WindowHandle NewWindow(const WindowSpec& spec)
{
    HWND window = CreateWindowExA(spec.exStyle, spec.className, spec.title, spec.style, spec.x, spec.y, spec.width,
                                  spec.height, spec.parent, nullptr, spec.module, spec.creationParam);
    // The mark and the count go together: ForgetWindow uncounts only a window that carries the
    // mark. Both wait until creation has succeeded, so a refused window leaves no trace in the
    // counts.
    if (window != nullptr)
        win32::MarkWindow(window);
    return win32::Made(Kind::Windows, window);
}

// Another thread's window cannot be destroyed here, so it stays counted.
bool DeleteWindow(WindowHandle window)
{
    // Has to come before DestroyWindow: afterwards the handle no longer leads to the children,
    // owned popups and properties that tell what to uncount.
    if (IsWindow(window) && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
        win32::ForgetWindowTree(window);
    return DestroyWindow(window) != 0;
}
bool IsLiveWindow(WindowHandle window) { return IsWindow(window) != 0; }
// The result is the former state, so false after showing a hidden window is no failure.
bool ShowWindowAs(WindowHandle window, int showCommand) { return ShowWindow(window, showCommand) != 0; }
bool EnableWindowInput(WindowHandle window, bool enable) { return EnableWindow(window, enable) != 0; }
bool IsWindowShown(WindowHandle window) { return IsWindowVisible(window) != 0; }
bool IsWindowInputEnabled(WindowHandle window) { return IsWindowEnabled(window) != 0; }

bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, unsigned flags)
{
    // The flags can switch off other arguments: with SWP_NOSIZE the width and height are ignored,
    // with SWP_NOZORDER insertAfter is.
    return SetWindowPos(window, insertAfter, x, y, width, height, flags) != 0;
}

WindowHandle ZOrderBottom() { return HWND_BOTTOM; }

Rect WindowRectOf(WindowHandle window)
{
    // Zeroed, so a failed call yields an empty rectangle instead of stray values.
    RECT rect{};
    GetWindowRect(window, &rect);
    return FromNative(rect);
}

Rect ClientRectOf(WindowHandle window)
{
    RECT rect{};
    GetClientRect(window, &rect);
    return FromNative(rect);
}

Point ScreenToClientPoint(WindowHandle window, Point screen)
{
    // The platform converts the point in place, hence the local copy. With the client origin at
    // 50, 80 on the screen, 60, 100 becomes 10, 20; ClientToScreenPoint turns it back.
    POINT point = ToNative(screen);
    ScreenToClient(window, &point);
    return FromNative(point);
}

Point ClientToScreenPoint(WindowHandle window, Point client)
{
    POINT point = ToNative(client);
    ClientToScreen(window, &point);
    return FromNative(point);
}

// The Ptr calls carry values as wide as a pointer, which a window procedure needs in a 64-bit
// build.
LParam ReadWindowLong(WindowHandle window, int index) { return GetWindowLongPtrA(window, index); }
// A result of 0 may be the former value as well as a failure.
LParam WriteWindowLong(WindowHandle window, int index, LParam value) { return SetWindowLongPtrA(window, index, value); }

LResult CallProcedure(WindowProc procedure, WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    // What gwl::WndProc yields can be a special handle instead of a function's address, and only
    // CallWindowProcA can call both.
    return CallWindowProcA(procedure, window, message, wparam, lparam);
}

// Just the pointer is stored, so its target must outlive the property. The names share one space
// with the backend's own VelmoraCounted and VelmoraTimers; writing or removing those here would
// upset the object counts.
bool SetWindowProperty(WindowHandle window, const char* name, void* value) { return SetPropA(window, name, value) != 0; }
void* WindowProperty(WindowHandle window, const char* name) { return GetPropA(window, name); }
void* RemoveWindowProperty(WindowHandle window, const char* name) { return RemovePropA(window, name); }

WindowHandle ParentOf(WindowHandle window) { return GetParent(window); }
WindowHandle TopChildOf(WindowHandle parent) { return GetTopWindow(parent); }
// Null below the lowest sibling, which ends a walk begun with TopChildOf.
WindowHandle WindowBelow(WindowHandle window) { return GetWindow(window, GW_HWNDNEXT); }

bool WriteWindowText(WindowHandle window, const char* text) { return SetWindowTextA(window, text) != 0; }
// The count leaves out the terminator: "hello" read with capacity 4 gives "hel" and 3. An empty
// text and a failure both give 0.
int ReadWindowText(WindowHandle window, char* buffer, int capacity) { return GetWindowTextA(window, buffer, capacity); }

}  // namespace velmora::platform
