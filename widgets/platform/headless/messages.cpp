// Message delivery, the message loop, timers on the virtual clock, focus,
// capture and mouse tracking of the headless window system.

#include <algorithm>
#include <cstring>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

constexpr unsigned kMinimumTimerMs = 10;
constexpr unsigned kDefaultHoverMs = 400;

Window* NextToPaint(const std::vector<Window*>& windows)
{
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Window* window = *it;
        if (!window->alive || (window->style & ws::Visible) == 0)
            continue;
        if (window->hasUpdate)
            return window;
        if (Window* child = NextToPaint(window->children))
            return child;
    }
    return nullptr;
}

Timer* NextFiring()
{
    Timer* next = nullptr;
    for (Timer& timer : Sys().timers) {
        if (timer.firing && (next == nullptr || timer.order < next->order))
            next = &timer;
    }
    return next;
}

}  // namespace

LResult Deliver(Window& window, unsigned message, WParam wparam, LParam lparam, bool sent)
{
    if (!window.alive)
        return 0;
    if (Sys().spy)
        Sys().spy(MessageRecord{&window, message, wparam, lparam, sent});
    return CallProcedure(window.procedure, &window, message, wparam, lparam);
}

unsigned MouseKeyFlags()
{
    const auto& keys = Sys().keyDown;
    unsigned flags = 0;
    if (keys[vk::LButton])
        flags |= mk::LButton;
    if (keys[vk::RButton])
        flags |= mk::RButton;
    if (keys[vk::Shift])
        flags |= mk::Shift;
    if (keys[vk::Control])
        flags |= mk::Control;
    return flags;
}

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
    if (under == tracking.window && hit == ht::Client)
        return;
    Window* left = tracking.window;
    const bool leave = (tracking.flags & tme::Leave) != 0;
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
    if (top != nullptr && top->alive && sys.active == top)
        Deliver(*top, wm::Activate, how, reinterpret_cast<LParam>(previous), true);
}

void ActivateOther(Window& leaving)
{
    if (Sys().active != &leaving)
        return;
    Window* owner = Live(leaving.owner);
    if (owner != nullptr && IsShown(*owner) && (owner->style & ws::Disabled) == 0)
        Activate(owner, wa::Active);
    else
        Activate(nullptr, wa::Inactive);
}

void DropWindowState(Window& window)
{
    System& sys = Sys();
    auto& timers = sys.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == &window; }),
                 timers.end());
    auto& posted = sys.posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [&](const QueuedMessage& m) { return m.window == &window; }),
                 posted.end());
    if (sys.tracking.window == &window)
        sys.tracking = {};
    if (sys.focus == &window)
        sys.focus = nullptr;
    if (sys.capture == &window)
        sys.capture = nullptr;
    if (sys.active == &window)
        sys.active = nullptr;
    window.properties.clear();
    window.hasUpdate = false;
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

bool PostMessageTo(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    Sys().posted.push_back({window, message, wparam, lparam});
    return true;
}

LResult SendMessageTo(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    return window != nullptr ? Deliver(*window, message, wparam, lparam, true) : 0;
}

LResult DefaultProcedure(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return 0;
    switch (message) {
    case wm::NcCreate: {
        const auto* record = reinterpret_cast<const CreateRecord*>(lparam);
        if (record != nullptr && record->title != nullptr)
            window->text = record->title;
        return 1;
    }
    case wm::Close:
        DeleteWindow(window);
        return 0;
    case wm::Activate:
        if (LowWord(wparam) != wa::Inactive && !IsInside(Sys().focus, window))
            SetFocusTo(window);
        return 0;
    case wm::Paint: {
        PaintRecord record{};
        BeginPainting(window, &record);
        EndPainting(window, record);
        return 0;
    }
    case wm::EraseBackground: {
        BrushHandle brush = window->windowClass->spec.background;
        if (brush == nullptr)
            return 0;
        const Rect client = ClientRectOfWindow(*window);
        FillWithBrush(reinterpret_cast<SurfaceHandle>(wparam), client, brush);
        return 1;
    }
    case wm::SetText:
        window->text = lparam != 0 ? reinterpret_cast<const char*>(lparam) : "";
        return 1;
    case wm::GetText: {
        const auto capacity = static_cast<std::size_t>(wparam);
        auto* buffer = reinterpret_cast<char*>(lparam);
        if (buffer == nullptr || capacity == 0)
            return 0;
        const std::size_t count = std::min(window->text.size(), capacity - 1);
        std::memcpy(buffer, window->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LResult>(count);
    }
    case wm::GetTextLength:
        return static_cast<LResult>(window->text.size());
    case wm::SetFont:
        window->font = reinterpret_cast<FontHandle>(wparam);
        if (lparam != 0)
            Invalidate(window, nullptr, true);
        return 0;
    case wm::GetFont:
        return reinterpret_cast<LResult>(window->font);
    case wm::MouseWheel:
        if ((window->style & ws::Child) != 0 && window->parent != nullptr)
            return SendMessageTo(window->parent, message, wparam, lparam);
        return 0;
    case wm::NcHitTest:
        return HitTest(*window, {SignedLowWord(static_cast<std::uintptr_t>(lparam)),
                                 SignedHighWord(static_cast<std::uintptr_t>(lparam))});
    case wm::NcLButtonDown:
        if (wparam == ht::VScroll || wparam == ht::HScroll)
            ScrollBarPress(*window, wparam == ht::VScroll ? sb::Vert : sb::Horz,
                           {SignedLowWord(static_cast<std::uintptr_t>(lparam)),
                            SignedHighWord(static_cast<std::uintptr_t>(lparam))});
        return 0;
    default:
        return 0;
    }
}

int DispatchPending()
{
    return Pump();
}

void DispatchFor(unsigned milliseconds)
{
    AdvanceClock(milliseconds);
}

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
            tracking.flags &= ~(flags & (tme::Hover | tme::Leave));
            if (tracking.flags == 0)
                tracking = {};
        }
        return true;
    }
    int hit = ht::Nowhere;
    const Window* under = WindowAt(Sys().mouse, &hit);
    if (under != window || hit != ht::Client) {
        if ((flags & tme::Leave) != 0)
            PostMessageTo(window, wm::MouseLeave, 0, 0);
        return true;
    }
    if (tracking.window != window)
        tracking = {};
    tracking.window = window;
    tracking.flags |= flags & (tme::Hover | tme::Leave);
    if ((flags & tme::Hover) != 0) {
        tracking.hoverMs = hoverMs == tme::HoverDefault ? kDefaultHoverMs : hoverMs;
        tracking.hoverSinceMs = Sys().nowMs;
    }
    return true;
}

bool StartTimer(WindowHandle handle, std::uintptr_t id, unsigned periodMs)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    const unsigned period = std::max(periodMs, kMinimumTimerMs);
    System& sys = Sys();
    for (Timer& timer : sys.timers) {
        if (timer.window == window && timer.id == id) {
            timer.periodMs = period;
            timer.dueMs = sys.nowMs + period;
            return true;
        }
    }
    sys.timers.push_back({window, id, period, sys.nowMs + period, sys.timerOrder++, false});
    return true;
}

bool StopTimer(WindowHandle handle, std::uintptr_t id)
{
    auto& timers = Sys().timers;
    const auto it = std::find_if(timers.begin(), timers.end(),
                                 [&](const Timer& t) { return t.window == handle && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

std::int16_t KeyState(int virtualKey)
{
    return Sys().keyDown[static_cast<std::size_t>(virtualKey & 0xFF)] ? std::int16_t{-32768} : std::int16_t{0};
}

CursorHandle SystemCursor(int cursorId)
{
    System& sys = Sys();
    switch (cursorId) {
    case idc::IBeam:
        return &sys.beamCursor;
    case idc::Hand:
        return &sys.handCursor;
    default:
        return &sys.arrowCursor;
    }
}

CursorHandle CurrentCursor()
{
    return Sys().cursor;
}

CursorHandle ShowCursorShape(CursorHandle cursor)
{
    CursorHandle previous = Sys().cursor;
    Sys().cursor = cursor;
    return previous;
}

IconHandle ModuleIcon(ModuleHandle, int iconId)
{
    if (!ResourceData(iconId, "ICON"))
        return nullptr;
    for (const auto& icon : Sys().icons) {
        if (icon->id == iconId)
            return icon.get();
    }
    auto icon = std::make_unique<Icon>();
    icon->id = iconId;
    return Add(Sys().icons, std::move(icon));
}

}  // namespace velmora::platform

namespace velmora::platform::headless {

void Reset()
{
    Sys() = System();
}

int Pump()
{
    System& sys = Sys();
    int count = 0;
    for (;;) {
        if (!sys.posted.empty()) {
            const QueuedMessage message = sys.posted.front();
            sys.posted.pop_front();
            if (Live(message.window) != nullptr)
                Deliver(*message.window, message.message, message.wparam, message.lparam, false);
        } else if (!sys.input.empty()) {
            const std::function<void()> event = std::move(sys.input.front());
            sys.input.pop_front();
            event();
        } else if (Window* window = NextToPaint(sys.topLevels)) {
            Deliver(*window, wm::Paint, 0, 0, false);
            // A procedure that never validates would be painted forever.
            window->hasUpdate = false;
        } else if (Timer* timer = NextFiring()) {
            timer->firing = false;
            Window* target = timer->window;
            const std::uintptr_t id = timer->id;
            Deliver(*target, wm::Timer, id, 0, false);
        } else {
            return count;
        }
        ++count;
    }
}

void AdvanceClock(unsigned milliseconds)
{
    System& sys = Sys();
    const std::uint64_t target = sys.nowMs + milliseconds;
    for (;;) {
        std::uint64_t next = target + 1;
        for (const Timer& timer : sys.timers)
            next = std::min(next, timer.dueMs);
        const Tracking& tracking = sys.tracking;
        const bool hovering = tracking.window != nullptr && (tracking.flags & tme::Hover) != 0;
        if (hovering)
            next = std::min(next, tracking.hoverSinceMs + tracking.hoverMs);
        if (next > target)
            break;
        sys.nowMs = std::max(sys.nowMs, next);
        if (hovering && tracking.hoverSinceMs + tracking.hoverMs <= sys.nowMs) {
            Window* window = tracking.window;
            sys.tracking.flags &= ~tme::Hover;
            if (sys.tracking.flags == 0)
                sys.tracking = {};
            PostMessageTo(window, wm::MouseHover, MouseKeyFlags(), ClientPointParam(*window, sys.mouse));
        }
        for (Timer& timer : sys.timers) {
            if (timer.dueMs <= sys.nowMs) {
                timer.firing = true;
                timer.dueMs = sys.nowMs + timer.periodMs;
            }
        }
        Pump();
    }
    sys.nowMs = target;
    Pump();
}

std::uint64_t NowMs()
{
    return Sys().nowMs;
}

void SetMessageSpy(std::function<void(const MessageRecord&)> spy)
{
    Sys().spy = std::move(spy);
}

WindowHandle ActiveWindow()
{
    return Live(Sys().active);
}

ObjectCounts LiveObjects()
{
    const System& sys = Sys();
    ObjectCounts counts;
    for (const auto& window : sys.windows)
        counts.windows += window->alive ? 1 : 0;
    for (const auto& windowClass : sys.classes)
        counts.classes += windowClass->system ? 0 : 1;
    counts.surfaces = static_cast<int>(sys.surfaces.size());
    counts.bitmaps = static_cast<int>(sys.bitmaps.size());
    counts.brushes = static_cast<int>(sys.brushes.size());
    counts.pens = static_cast<int>(sys.pens.size());
    counts.fonts = static_cast<int>(sys.fonts.size());
    counts.canvases = static_cast<int>(sys.canvases.size());
    counts.canvasPens = static_cast<int>(sys.canvasPens.size());
    counts.canvasBrushes = static_cast<int>(sys.canvasBrushes.size());
    counts.pictures = static_cast<int>(sys.pictures.size());
    counts.timers = static_cast<int>(sys.timers.size());
    return counts;
}

}  // namespace velmora::platform::headless
