// Timers and the virtual clock of the headless window system: a timer fires
// at its due times as the clock is moved on, and so does a hover that
// mouse tracking asked for.

#include <algorithm>
#include <cstdint>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Shorter periods are raised to this, so a due time lands after the clock's present value and
// AdvanceClock's loop can finish.
constexpr unsigned kMinimumTimerMs = 10;

// A hover that has waited its time ends the tracking of hovers and posts
// WM_MOUSEHOVER.
void EndHover()
{
    System& sys = Sys();
    // Taken before the tracking is cleared, because the reset below would leave nothing to post
    // to.
    Window* window = sys.tracking.window;
    sys.tracking.flags &= ~tme::Hover;
    if (sys.tracking.flags == 0)
        sys.tracking = {};
    PostMessageTo(window, wm::MouseHover, MouseKeyFlags(), ClientPointParam(*window, sys.mouse));
}

}  // namespace

Timer* NextFiringTimer()
{
    // The result points into the timer list, so it holds only until a timer is added or removed.
    Timer* next = nullptr;
    for (Timer& timer : Sys().timers) {
        if (timer.firing && (next == nullptr || timer.order < next->order))
            next = &timer;
    }
    return next;
}

void AdvanceClock(unsigned milliseconds)
{
    System& sys = Sys();
    const std::uint64_t target = sys.nowMs + milliseconds;
    for (;;) {
        // One past the target stands for "nothing due". With a 10 ms timer started at 0,
        // AdvanceClock(25) stops at 10 and 20, then finds 30 and leaves the clock at 25.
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
        if (hovering && tracking.hoverSinceMs + tracking.hoverMs <= sys.nowMs)
            EndHover();
        // Only flags are set here. Procedures run in Pump, where they may start or stop timers, so
        // the next pass searches the list afresh.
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

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

bool StartTimer(WindowHandle handle, std::uintptr_t id, unsigned periodMs)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    const unsigned period = std::max(periodMs, kMinimumTimerMs);
    System& sys = Sys();
    for (Timer& timer : sys.timers) {
        if (timer.window == window && timer.id == id) {
            // A restart keeps the timer's place in the firing order and a WM_TIMER that already
            // waits.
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
    const auto it =
        std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == handle && t.id == id; });
    if (it == timers.end())
        return false;
    // The waiting WM_TIMER is just a flag in the entry, so it goes too.
    timers.erase(it);
    return true;
}

void DispatchFor(unsigned milliseconds)
{
    AdvanceClock(milliseconds);
}

}  // namespace velmora::platform
