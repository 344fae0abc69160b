// The platform's default processing of a window message in the headless
// window system: each message it handles has a named handler; the rest
// return 0.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Answers the messages a window procedure leaves to the platform. DefaultProcedure looks the
// handle up with Live and picks a handler by message; a window that is no longer live and a
// message without a case both give 0. The handlers work on the window's stored text and font, or
// call on into the focus, painting, scroll bar and deletion code. EditProcedure falls back on it
// for messages it has no case for.
Point ScreenPointOf(LParam lparam)
{
    const auto packed = static_cast<std::uintptr_t>(lparam);
    // Both halves are signed 16-bit values: a low word of 0xFFF6 is x = -10, a point left of the
    // screen origin.
    return {SignedLowWord(packed), SignedHighWord(packed)};
}

LResult OnNcCreate(Window& window, LParam lparam)
{
    const auto* record = reinterpret_cast<const CreateRecord*>(lparam);
    if (record != nullptr && record->title != nullptr)
        window.text = record->title;
    // On the platform a 0 from this message stops the creation of the window.
    return 1;
}

LResult OnClose(Window& window)
{
    DeleteWindow(&window);
    return 0;
}

LResult OnActivate(Window& window, WParam wparam)
{
    // A child that already has the focus keeps it when its window becomes active.
    if (LowWord(wparam) != wa::Inactive && !IsInside(Sys().focus, &window))
        SetFocusTo(&window);
    return 0;
}

// Validates what was invalid, as the platform does for a window that
// does not paint.
LResult OnPaint(Window& window)
{
    PaintRecord record{};
    BeginPainting(&window, &record);
    EndPainting(&window, record);
    return 0;
}

LResult OnEraseBackground(Window& window, WParam wparam)
{
    BrushHandle brush = window.windowClass->spec.background;
    // Returning 0 tells the sender that the background was not erased.
    if (brush == nullptr)
        return 0;
    const Rect client = ClientRectOfWindow(window);
    FillWithBrush(reinterpret_cast<SurfaceHandle>(wparam), client, brush);
    return 1;
}

LResult OnSetText(Window& window, LParam lparam)
{
    window.text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
    return 1;
}

LResult OnGetText(const Window& window, WParam wparam, LParam lparam)
{
    const auto capacity = static_cast<std::size_t>(wparam);
    auto* buffer = reinterpret_cast<char*>(lparam);
    if (buffer == nullptr || capacity == 0)
        return 0;
    // The capacity includes the terminator: five characters with a capacity of 4 give three
    // characters, a null and a return value of 3.
    const std::size_t count = std::min(window.text.size(), capacity - 1);
    std::memcpy(buffer, window.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LResult>(count);
}

LResult OnSetFont(Window& window, WParam wparam, LParam lparam)
{
    window.font = reinterpret_cast<FontHandle>(wparam);
    // A nonzero lparam asks for a redraw with the new font.
    if (lparam != 0)
        Invalidate(&window, nullptr, true);
    return 0;
}

// A child passes the wheel on to its parent.
LResult OnMouseWheel(Window& window, unsigned message, WParam wparam, LParam lparam)
{
    if ((window.style & ws::Child) != 0 && window.parent != nullptr)
        return SendMessageTo(window.parent, message, wparam, lparam);
    return 0;
}

LResult OnNcLButtonDown(Window& window, WParam wparam, LParam lparam)
{
    // Presses on other parts of the frame do nothing here.
    if (wparam == ht::VScroll || wparam == ht::HScroll)
        ScrollBarPress(window, wparam == ht::VScroll ? sb::Vert : sb::Horz, ScreenPointOf(lparam));
    return 0;
}

}  // namespace

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

LResult DefaultProcedure(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return 0;
    switch (message) {
    case wm::NcCreate:
        return OnNcCreate(*window, lparam);
    case wm::Close:
        return OnClose(*window);
    case wm::Activate:
        return OnActivate(*window, wparam);
    case wm::Paint:
        return OnPaint(*window);
    case wm::EraseBackground:
        return OnEraseBackground(*window, wparam);
    case wm::SetText:
        return OnSetText(*window, lparam);
    case wm::GetText:
        return OnGetText(*window, wparam, lparam);
    case wm::GetTextLength:
        // The length leaves out the terminator, so a buffer for GetText needs one more byte.
        return static_cast<LResult>(window->text.size());
    case wm::SetFont:
        return OnSetFont(*window, wparam, lparam);
    case wm::GetFont:
        return reinterpret_cast<LResult>(window->font);
    case wm::MouseWheel:
        return OnMouseWheel(*window, message, wparam, lparam);
    case wm::NcHitTest:
        return HitTest(*window, ScreenPointOf(lparam));
    case wm::NcLButtonDown:
        return OnNcLButtonDown(*window, wparam, lparam);
    default:
        return 0;
    }
}

}  // namespace velmora::platform
