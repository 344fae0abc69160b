// The window layer over USER32: window classes, windows, messages, focus,
// capture, mouse tracking, timers, cursors, painting, the "EDIT" control's
// selection and standard scroll bars. Each call is the platform's own.

#include <windows.h>

#include <cstddef>
#include <type_traits>

#include "widgets/platform/window.h"

namespace velmora::platform {

static_assert(std::is_same_v<WindowProc, WNDPROC>);
static_assert(std::is_same_v<WParam, WPARAM> && std::is_same_v<LParam, LPARAM> && std::is_same_v<LResult, LRESULT>);
static_assert(sizeof(CreateRecord) == sizeof(CREATESTRUCTA));
static_assert(offsetof(CreateRecord, creationParam) == offsetof(CREATESTRUCTA, lpCreateParams));
static_assert(offsetof(CreateRecord, parent) == offsetof(CREATESTRUCTA, hwndParent));
static_assert(offsetof(CreateRecord, style) == offsetof(CREATESTRUCTA, style));
static_assert(offsetof(CreateRecord, exStyle) == offsetof(CREATESTRUCTA, dwExStyle));
static_assert(sizeof(PaintRecord) == sizeof(PAINTSTRUCT));
static_assert(offsetof(PaintRecord, invalid) == offsetof(PAINTSTRUCT, rcPaint));
static_assert(offsetof(PaintRecord, reserved) == offsetof(PAINTSTRUCT, rgbReserved));

namespace {

RECT ToRect(const Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

Rect FromRect(const RECT& r)
{
    return {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top), static_cast<std::int32_t>(r.right),
            static_cast<std::int32_t>(r.bottom)};
}

}  // namespace

ModuleHandle ModuleOfAddress(const void* address)
{
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCSTR>(address), &module);
    return module;
}

bool AddWindowClass(const WindowClassSpec& spec)
{
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    description.style = spec.style;
    description.lpfnWndProc = spec.procedure;
    description.hInstance = spec.module;
    description.hIcon = spec.icon;
    description.hCursor = spec.cursor;
    description.hbrBackground = spec.background;
    description.lpszClassName = spec.name;
    return RegisterClassExA(&description) != 0;
}

bool FindWindowClass(ModuleHandle module, const char* name, WindowClassSpec* spec)
{
    WNDCLASSEXA description{};
    description.cbSize = sizeof description;
    if (GetClassInfoExA(module, name, &description) == 0)
        return false;
    if (spec != nullptr)
        *spec = {name,
                 description.lpfnWndProc,
                 static_cast<std::uint32_t>(description.style),
                 description.hInstance,
                 description.hIcon,
                 description.hCursor,
                 description.hbrBackground};
    return true;
}

bool RemoveWindowClass(ModuleHandle module, const char* name)
{
    return UnregisterClassA(name, module) != 0;
}

WindowHandle NewWindow(const WindowSpec& spec)
{
    return CreateWindowExA(spec.exStyle, spec.className, spec.title, spec.style, spec.x, spec.y, spec.width,
                           spec.height, spec.parent, nullptr, spec.module, spec.creationParam);
}

bool DeleteWindow(WindowHandle window)
{
    return DestroyWindow(window) != 0;
}

bool IsLiveWindow(WindowHandle window)
{
    return window != nullptr && IsWindow(window) != 0;
}

bool ShowWindowAs(WindowHandle window, int showCommand)
{
    return ShowWindow(window, showCommand) != 0;
}

bool EnableWindowInput(WindowHandle window, bool enable)
{
    return EnableWindow(window, enable ? TRUE : FALSE) != 0;
}

bool IsWindowShown(WindowHandle window)
{
    return IsWindowVisible(window) != 0;
}

bool IsWindowInputEnabled(WindowHandle window)
{
    return IsWindowEnabled(window) != 0;
}

bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, unsigned flags)
{
    return SetWindowPos(window, insertAfter, x, y, width, height, flags) != 0;
}

WindowHandle ZOrderBottom()
{
    return HWND_BOTTOM;
}

Rect WindowRectOf(WindowHandle window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return FromRect(r);
}

Rect ClientRectOf(WindowHandle window)
{
    RECT r{};
    GetClientRect(window, &r);
    return FromRect(r);
}

Point ScreenToClientPoint(WindowHandle window, Point screen)
{
    POINT p{screen.x, screen.y};
    ScreenToClient(window, &p);
    return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

Point ClientToScreenPoint(WindowHandle window, Point client)
{
    POINT p{client.x, client.y};
    ClientToScreen(window, &p);
    return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};
}

LParam ReadWindowLong(WindowHandle window, int index)
{
    return GetWindowLongPtrA(window, index);
}

LParam WriteWindowLong(WindowHandle window, int index, LParam value)
{
    return SetWindowLongPtrA(window, index, value);
}

LResult CallProcedure(WindowProc procedure, WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return CallWindowProcA(procedure, window, message, wparam, lparam);
}

bool SetWindowProperty(WindowHandle window, const char* name, void* value)
{
    return SetPropA(window, name, value) != 0;
}

void* WindowProperty(WindowHandle window, const char* name)
{
    return GetPropA(window, name);
}

void* RemoveWindowProperty(WindowHandle window, const char* name)
{
    return RemovePropA(window, name);
}

WindowHandle ParentOf(WindowHandle window)
{
    return GetParent(window);
}

WindowHandle TopChildOf(WindowHandle parent)
{
    return GetTopWindow(parent);
}

WindowHandle WindowBelow(WindowHandle window)
{
    return GetWindow(window, GW_HWNDNEXT);
}

bool WriteWindowText(WindowHandle window, const char* text)
{
    return SetWindowTextA(window, text) != 0;
}

int ReadWindowText(WindowHandle window, char* buffer, int capacity)
{
    return GetWindowTextA(window, buffer, capacity);
}

bool PostMessageTo(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    return PostMessageA(window, message, wparam, lparam) != 0;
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
    int count = 0;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        ++count;
    }
    return count;
}

void DispatchFor(unsigned milliseconds)
{
    const DWORD start = GetTickCount();
    for (;;) {
        DispatchPending();
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

WindowHandle FocusWindow()
{
    return GetFocus();
}

WindowHandle GiveFocus(WindowHandle window)
{
    return SetFocus(window);
}

WindowHandle CaptureWindow()
{
    return GetCapture();
}

WindowHandle TakeCapture(WindowHandle window)
{
    return SetCapture(window);
}

bool DropCapture()
{
    return ReleaseCapture() != 0;
}

bool TrackMouse(WindowHandle window, unsigned flags, unsigned hoverMs)
{
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof request;
    request.dwFlags = flags;
    request.hwndTrack = window;
    request.dwHoverTime = hoverMs;
    return TrackMouseEvent(&request) != 0;
}

bool StartTimer(WindowHandle window, std::uintptr_t id, unsigned periodMs)
{
    return SetTimer(window, id, periodMs, nullptr) != 0;
}

bool StopTimer(WindowHandle window, std::uintptr_t id)
{
    return KillTimer(window, id) != 0;
}

std::int16_t KeyState(int virtualKey)
{
    return GetKeyState(virtualKey);
}

CursorHandle SystemCursor(int cursorId)
{
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId));
}

CursorHandle CurrentCursor()
{
    return GetCursor();
}

CursorHandle ShowCursorShape(CursorHandle cursor)
{
    return SetCursor(cursor);
}

IconHandle ModuleIcon(ModuleHandle module, int iconId)
{
    return LoadIconA(module, MAKEINTRESOURCEA(iconId));
}

bool Invalidate(WindowHandle window, const Rect* rect, bool erase)
{
    if (rect == nullptr)
        return InvalidateRect(window, nullptr, erase ? TRUE : FALSE) != 0;
    const RECT area = ToRect(*rect);
    return InvalidateRect(window, &area, erase ? TRUE : FALSE) != 0;
}

bool UpdateNow(WindowHandle window)
{
    return UpdateWindow(window) != 0;
}

SurfaceHandle BeginPainting(WindowHandle window, PaintRecord* record)
{
    PAINTSTRUCT paint{};
    HDC surface = BeginPaint(window, &paint);
    record->surface = paint.hdc;
    record->erase = paint.fErase;
    record->invalid = FromRect(paint.rcPaint);
    record->restore = paint.fRestore;
    record->incUpdate = paint.fIncUpdate;
    for (std::size_t i = 0; i < sizeof record->reserved; ++i)
        record->reserved[i] = paint.rgbReserved[i];
    return surface;
}

void EndPainting(WindowHandle window, const PaintRecord& record)
{
    PAINTSTRUCT paint{};
    paint.hdc = record.surface;
    paint.fErase = record.erase;
    paint.rcPaint = ToRect(record.invalid);
    paint.fRestore = record.restore;
    paint.fIncUpdate = record.incUpdate;
    for (std::size_t i = 0; i < sizeof record.reserved; ++i)
        paint.rgbReserved[i] = record.reserved[i];
    EndPaint(window, &paint);
}

SurfaceHandle WindowSurface(WindowHandle window)
{
    return GetDC(window);
}

void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface)
{
    ReleaseDC(window, surface);
}

void SelectAllText(WindowHandle edit)
{
    SendMessageA(edit, EM_SETSEL, 0, -1);
}

int WriteScrollBar(WindowHandle window, int bar, const ScrollBarState& state, unsigned mask, bool redraw)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    info.nMin = state.min;
    info.nMax = state.max;
    info.nPage = state.page;
    info.nPos = state.pos;
    return SetScrollInfo(window, bar, &info, redraw ? TRUE : FALSE);
}

bool ReadScrollBar(WindowHandle window, int bar, ScrollBarState* state)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (GetScrollInfo(window, bar, &info) == 0)
        return false;
    *state = {info.nMin, info.nMax, info.nPage, info.nPos};
    return true;
}

int ScrollBarThickness()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

}  // namespace velmora::platform
