#pragma once

// The window layer: everything the toolkit asks of the window system, under
// names of our own. The calls keep the platform's effects (message order,
// focus and capture rules, painting through invalid areas), so that widget
// logic written against them behaves the same over the real window manager
// and over the headless backend. All calls belong to the thread that runs the
// windows, except PostMessageTo and OnWindowThread, which any thread may make.

#include "widgets/platform/canvas.h"
#include "widgets/platform/codes.h"
#include "widgets/platform/dialogs.h"
#include "widgets/platform/object_counts.h"
#include "widgets/platform/surface.h"
#include "widgets/platform/types.h"

namespace velmora::platform {

// The module (executable or library) whose code holds the address; the
// headless backend has one module, null.
ModuleHandle ModuleOfAddress(const void* address);

// Window classes

struct WindowClassSpec {
    const char* name;
    WindowProc procedure;
    std::uint32_t style;  // cs:: flags
    ModuleHandle module;
    IconHandle icon;      // may be null
    CursorHandle cursor;  // may be null
    BrushHandle background;  // null: the window paints its own background
};

// False when the class cannot be registered, for instance because a class of
// that name is already registered for the module.
bool AddWindowClass(const WindowClassSpec& spec);
// Fills *spec (when not null) and returns true when the class is registered.
bool FindWindowClass(ModuleHandle module, const char* name, WindowClassSpec* spec);
// False while windows of the class exist or when there is no such class.
bool RemoveWindowClass(ModuleHandle module, const char* name);

// Windows

struct WindowSpec {
    std::uint32_t exStyle;
    const char* className;  // a registered class, or "EDIT"
    const char* title;      // may be null
    std::uint32_t style;    // ws:: flags
    std::int32_t x;         // parent client coordinates for children, screen otherwise
    std::int32_t y;
    std::int32_t width;     // of the whole window, frame included
    std::int32_t height;
    WindowHandle parent;    // the parent of a child, the owner of a popup
    ModuleHandle module;
    void* creationParam;    // CreateRecord::creationParam of WM_NCCREATE/WM_CREATE
};

// Sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE before it returns; null
// when the class is unknown or either creation message refused the window.
// WS_VISIBLE in the style shows the window the way ShowWindowAs(sw::Show) does.
WindowHandle NewWindow(const WindowSpec& spec);
// Destroys owned popups and children too: WM_DESTROY from the window down,
// then WM_NCDESTROY from the leaves up; focus and capture leave it first.
bool DeleteWindow(WindowHandle window);
bool IsLiveWindow(WindowHandle window);

// Returns whether the window was visible before. Showing sends WM_SHOWWINDOW
// (wparam 1) and invalidates the whole window; hiding sends WM_SHOWWINDOW
// (wparam 0) and hands the focus to the parent when it was inside.
bool ShowWindowAs(WindowHandle window, int showCommand);
// Returns whether the window was disabled before; sends WM_ENABLE on change.
bool EnableWindowInput(WindowHandle window, bool enable);
// Visible: the window and all its ancestors have WS_VISIBLE.
bool IsWindowShown(WindowHandle window);
bool IsWindowInputEnabled(WindowHandle window);

// SetWindowPos: insertAfter is a sibling, or ZOrderTop() / ZOrderBottom().
bool PlaceWindow(WindowHandle window, WindowHandle insertAfter, std::int32_t x, std::int32_t y, std::int32_t width,
                 std::int32_t height, unsigned flags);
inline WindowHandle ZOrderTop() { return nullptr; }
WindowHandle ZOrderBottom();

// In screen coordinates.
Rect WindowRectOf(WindowHandle window);
// In client coordinates: left and top are 0.
Rect ClientRectOf(WindowHandle window);
Point ScreenToClientPoint(WindowHandle window, Point screen);
Point ClientToScreenPoint(WindowHandle window, Point client);

// gwl:: values. Writing gwl::Style with scroll-bar or frame bits changes the
// client area only after PlaceWindow with swp::FrameChanged, as on the
// platform. Writing gwl::WndProc returns the previous procedure.
LParam ReadWindowLong(WindowHandle window, int index);
LParam WriteWindowLong(WindowHandle window, int index, LParam value);
// Calls a procedure obtained from gwl::WndProc.
LResult CallProcedure(WindowProc procedure, WindowHandle window, unsigned message, WParam wparam, LParam lparam);

// Named values attached to a window; a property is removed by its owner
// before the window is destroyed.
bool SetWindowProperty(WindowHandle window, const char* name, void* value);
void* WindowProperty(WindowHandle window, const char* name);
void* RemoveWindowProperty(WindowHandle window, const char* name);

// The parent of a child window, the owner of a popup, null otherwise.
WindowHandle ParentOf(WindowHandle window);
// Z-order: the topmost child of parent (null parent: the topmost top-level
// window) and the next window below a window among its siblings.
WindowHandle TopChildOf(WindowHandle parent);
WindowHandle WindowBelow(WindowHandle window);

// WM_SETTEXT / WM_GETTEXT: the title of a window, the text of an "EDIT".
bool WriteWindowText(WindowHandle window, const char* text);
// Copies at most capacity - 1 characters and a terminator; returns the count.
int ReadWindowText(WindowHandle window, char* buffer, int capacity);

// Messages

// Queued: handled when the message loop reaches it, in posting order. From
// another thread than the window's, the message waits for that thread's loop.
bool PostMessageTo(WindowHandle window, unsigned message, WParam wparam, LParam lparam);
// Whether the calling thread is the one that runs the window.
bool OnWindowThread(WindowHandle window);
// Synchronous: runs the window procedure before it returns.
LResult SendMessageTo(WindowHandle window, unsigned message, WParam wparam, LParam lparam);
// The window system's own handling of a message (DefWindowProc).
LResult DefaultProcedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam);
// Dispatches every message that is already waiting (posted messages, input,
// paints, due timers) and returns how many it dispatched.
int DispatchPending();
// Runs the message loop for the given time: real time on the platform, the
// virtual clock of the headless backend.
void DispatchFor(unsigned milliseconds);

// Focus, capture, mouse tracking

WindowHandle FocusWindow();
// Sends WM_KILLFOCUS to the old and WM_SETFOCUS to the new focus window
// (nothing when the window has the focus already); returns the old one.
WindowHandle GiveFocus(WindowHandle window);
WindowHandle CaptureWindow();
// Every mouse message goes to the capture window until it is released.
WindowHandle TakeCapture(WindowHandle window);
bool DropCapture();
// One WM_MOUSELEAVE (tme::Leave) when the pointer leaves the client area,
// and/or one WM_MOUSEHOVER (tme::Hover) after it rested hoverMs there.
bool TrackMouse(WindowHandle window, unsigned flags, unsigned hoverMs);

// Timers: WM_TIMER with wparam = id every periodMs; setting an id again
// restarts it.
bool StartTimer(WindowHandle window, std::uintptr_t id, unsigned periodMs);
bool StopTimer(WindowHandle window, std::uintptr_t id);

// Key state: bit 15 set while the key is down.
std::int16_t KeyState(int virtualKey);

// Cursors and icons
CursorHandle SystemCursor(int cursorId);  // idc:: values
CursorHandle CurrentCursor();
CursorHandle ShowCursorShape(CursorHandle cursor);  // returns the previous one
IconHandle ModuleIcon(ModuleHandle module, int iconId);

// Painting

// Adds the rectangle (null: the whole client area) to the window's invalid
// area; nothing for a hidden window.
bool Invalidate(WindowHandle window, const Rect* rect, bool erase);
// Sends WM_PAINT now to the window and its children that have an invalid area.
bool UpdateNow(WindowHandle window);
// Inside WM_PAINT: a surface on the window clipped to the invalid area, which
// becomes valid; the record holds the invalid rectangle.
SurfaceHandle BeginPainting(WindowHandle window, PaintRecord* record);
void EndPainting(WindowHandle window, const PaintRecord& record);
// A surface drawing straight onto the window's client area.
SurfaceHandle WindowSurface(WindowHandle window);
void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface);

// The one standard control: "EDIT", created with NewWindow. Its text is
// written and read with WriteWindowText/ReadWindowText, its font given with
// wm::SetFont, its selection set with em::SetSel.
inline constexpr const char* kEditClass = "EDIT";
void SelectAllText(WindowHandle edit);

// Standard scroll bars: ws::VScroll / ws::HScroll in the window style add a
// bar that takes ScrollBarThickness() pixels from the client area.
struct ScrollBarState {
    std::int32_t min;
    std::int32_t max;
    std::uint32_t page;
    std::int32_t pos;
};
// Writes the fields named in mask (sif::), keeps pos within
// min .. max - page + 1, and returns the resulting position.
int WriteScrollBar(WindowHandle window, int bar, const ScrollBarState& state, unsigned mask, bool redraw);
bool ReadScrollBar(WindowHandle window, int bar, ScrollBarState* state);
int ScrollBarThickness();

}  // namespace velmora::platform
