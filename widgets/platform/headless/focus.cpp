// Focus, activation, capture and mouse tracking of the headless window
// system: which window the keys, the mouse and WM_MOUSELEAVE go to.

#include <cstdint>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Keeps the focus, the active window, the mouse capture and the mouse tracking in Sys(), and tells
// windows when they gain or lose them. A change is stored before its messages go out, because a
// handler may call back in and change it again. SetFocusTo and Activate therefore look once more
// before they tell the new window.
constexpr unsigned kDefaultHoverMs = 400;

}  // namespace

void CheckMouseTracking()
{
    Tracking& tracking = Sys().tracking;
    if (tracking.window == nullptr)
        return;
    if (!tracking.window->alive) {
        tracking = {};
        return;
    }
    int hit = ht::Nowhere;
    const Window* under = WindowAt(Sys().mouse, &hit);
    // Moving onto the window's own frame counts as leaving too, since only its client area is
    // tracked.
    if (under == tracking.window && hit == ht::Client)
        return;
    Window* left = tracking.window;
    const bool leave = (tracking.flags & tme::Leave) != 0;
    // The record is a reference into Sys(), so window and flag are copied before it is cleared.
    // Clearing it makes tracking one-shot: the window gets one MouseLeave and has to call
    // TrackMouse again.
    tracking = {};
    if (leave)
        PostMessageTo(left, wm::MouseLeave, 0, 0);
}

void SetFocusTo(Window* window)
{
    System& sys = Sys();
    Window* previous = Live(sys.focus);
    if (previous == window)
        return;
    sys.focus = window;
    if (previous != nullptr)
        Deliver(*previous, wm::KillFocus, reinterpret_cast<WParam>(window), 0, true);
    // If the KillFocus handler moved the focus elsewhere or ended this window, SetFocus is not
    // sent.
    if (window != nullptr && sys.focus == window && window->alive)
        Deliver(*window, wm::SetFocus, reinterpret_cast<WParam>(previous), 0, true);
}

Window* TopLevelOf(Window* window)
{
    while (window != nullptr && window->parent != nullptr)
        window = window->parent;
    return window;
}

void Activate(Window* top, unsigned how)
{
    System& sys = Sys();
    Window* previous = Live(sys.active);
    if (top == previous)
        return;
    sys.active = top;
    if (previous != nullptr)
        Deliver(*previous, wm::Activate, wa::Inactive, reinterpret_cast<LParam>(top), true);
    // Skipped when the handler of the window losing activation has already activated another one.
    if (top != nullptr && top->alive && sys.active == top)
        Deliver(*top, wm::Activate, how, reinterpret_cast<LParam>(previous), true);
}

void ActivateOther(Window& leaving)
{
    if (Sys().active != &leaving)
        return;
    Window* owner = Live(leaving.owner);
    // Activation goes back to the owner only if it is shown and enabled; otherwise no window is
    // active.
    if (owner != nullptr && IsShown(*owner) && (owner->style & ws::Disabled) == 0)
        Activate(owner, wa::Active);
    else
        Activate(nullptr, wa::Inactive);
}

WindowHandle ActiveWindow()
{
    return Live(Sys().active);
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

WindowHandle FocusWindow()
{
    return Live(Sys().focus);
}

WindowHandle GiveFocus(WindowHandle handle)
{
    Window* previous = Live(Sys().focus);
    if (handle == nullptr) {
        SetFocusTo(nullptr);
        return previous;
    }
    Window* window = Live(handle);
    if (window == nullptr)
        return nullptr;
    if (window == previous)
        return previous;
    // A disabled parent blocks its children as well, so the whole chain up to the top is checked.
    for (const Window* w = window; w != nullptr; w = w->parent) {
        if ((w->style & ws::Disabled) != 0)
            return nullptr;
    }
    SetFocusTo(window);
    return previous;
}

WindowHandle CaptureWindow()
{
    return Live(Sys().capture);
}

WindowHandle TakeCapture(WindowHandle handle)
{
    Window* previous = Live(Sys().capture);
    Window* window = Live(handle);
    // A handle that is not live leaves the capture where it is.
    if (window == nullptr || window == previous)
        return previous;
    Sys().capture = window;
    if (previous != nullptr)
        Deliver(*previous, wm::CaptureChanged, 0, reinterpret_cast<LParam>(window), true);
    return previous;
}

bool DropCapture()
{
    Window* previous = Live(Sys().capture);
    // Cleared first, so a CaptureChanged handler that asks already finds no capture.
    Sys().capture = nullptr;
    if (previous != nullptr)
        Deliver(*previous, wm::CaptureChanged, 0, 0, true);
    return true;
}

bool TrackMouse(WindowHandle handle, unsigned flags, unsigned hoverMs)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    Tracking& tracking = Sys().tracking;
    if ((flags & tme::Cancel) != 0) {
        if (tracking.window == window) {
            // Only the named requests are withdrawn: cancelling Hover on a window that also asked
            // for Leave keeps Leave. With none left, the record is cleared.
            tracking.flags &= ~(flags & (tme::Hover | tme::Leave));
            if (tracking.flags == 0)
                tracking = {};
        }
        return true;
    }
    int hit = ht::Nowhere;
    const Window* under = WindowAt(Sys().mouse, &hit);
    // The mouse is already outside the client area, so a Leave request is answered at once and
    // nothing is tracked.
    if (under != window || hit != ht::Client) {
        if ((flags & tme::Leave) != 0)
            PostMessageTo(window, wm::MouseLeave, 0, 0);
        return true;
    }
    // Another window starts with no flags, while repeated calls for the same window add theirs up.
    if (tracking.window != window)
        tracking = {};
    tracking.window = window;
    tracking.flags |= flags & (tme::Hover | tme::Leave);
    if ((flags & tme::Hover) != 0) {
        tracking.hoverMs = hoverMs == tme::HoverDefault ? kDefaultHoverMs : hoverMs;
        // Asking for Hover again restarts the wait from the current time.
        tracking.hoverSinceMs = Sys().nowMs;
    }
    return true;
}

}  // namespace velmora::platform
