// Message delivery and the message loop of the headless window system:
// sent and posted messages, the order the loop dispatches in (posted
// messages, then input, then painting, then timers), and the state a
// destroyed window leaves behind.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Until NoteScreenThread runs this holds the default id, which equals no running thread's, so
// every post goes to the inbox. Relaxed order is enough because the id is only compared and guards
// no other data.
std::atomic<std::thread::id> screenThread{};

bool OnScreenThread()
{
    return screenThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// Posted from other threads: the screen's state is its own thread's alone,
// so these wait here until that thread's loop takes them in.
struct CrossThreadPosts {
    std::mutex mutex;
    std::deque<QueuedMessage> messages;
    // Lets the loop skip the lock on the many passes with nothing to take. It is written only with
    // the mutex held, so it stays in step with the queue.
    std::atomic<bool> waiting{false};
};

CrossThreadPosts& Inbox()
{
    static CrossThreadPosts inbox;
    return inbox;
}

void TakeCrossThreadPosts(System& sys)
{
    CrossThreadPosts& inbox = Inbox();
    if (!inbox.waiting.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(inbox.mutex);
    // Taken in behind the posts already queued, keeping their own order. Handles are not looked at
    // here; Pump checks them when it delivers.
    sys.posted.insert(sys.posted.end(), inbox.messages.begin(), inbox.messages.end());
    inbox.messages.clear();
    // Cleared while the lock is still held; after unlocking, this store could wipe out the flag of
    // a post that had just arrived and leave it stranded.
    inbox.waiting.store(false, std::memory_order_release);
}

// Searches from the back of each list to its front, a parent before its children, the same order
// Compose draws in. A dead or hidden window is skipped with its whole subtree, so its children
// keep their updates until it is shown.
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

}  // namespace

// Sent and queued messages both end up here. A dead window answers 0 and the spy hears nothing of
// it; otherwise the spy is called before the procedure, so nested sends are recorded after the
// message that caused them.
LResult Deliver(Window& window, unsigned message, WParam wparam, LParam lparam, bool sent)
{
    if (!window.alive)
        return 0;
    if (Sys().spy)
        Sys().spy(MessageRecord{&window, message, wparam, lparam, sent});
    return CallProcedure(window.procedure, &window, message, wparam, lparam);
}

void DropWindowState(Window& window)
{
    System& sys = Sys();
    auto& timers = sys.timers;
    // Pump dereferences a timer's window without asking Live first, so no timer may stay behind
    // once its window is gone.
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.window == &window; }),
                 timers.end());
    auto& posted = sys.posted;
    posted.erase(
        std::remove_if(posted.begin(), posted.end(), [&](const QueuedMessage& m) { return m.window == &window; }),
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

void NoteScreenThread()
{
    screenThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void Reset()
{
    Sys() = System();
    NoteScreenThread();
    // The inbox is not part of System, so replacing the state leaves old posts in it; they are
    // discarded separately, under the lock.
    CrossThreadPosts& inbox = Inbox();
    std::lock_guard<std::mutex> lock(inbox.mutex);
    inbox.messages.clear();
    inbox.waiting.store(false, std::memory_order_release);
}

// Handles one item per pass and then looks again from the top, so a post made while painting goes
// before the next paint. It returns the number of items taken: two posts and one pending paint
// give 3, and a post dropped because its window died still counts.
int Pump()
{
    System& sys = Sys();
    int count = 0;
    for (;;) {
        TakeCrossThreadPosts(sys);
        if (!sys.posted.empty()) {
            // Copied and removed before delivery, because the procedure may post, run the loop
            // again or destroy a window, all of which change this queue.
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
        } else if (Timer* timer = NextFiringTimer()) {
            timer->firing = false;
            // Window and id are read before the call, since the procedure may destroy windows and
            // DropWindowState then erases from the timer list.
            Window* target = timer->window;
            const std::uintptr_t id = timer->id;
            Deliver(*target, wm::Timer, id, 0, false);
        } else {
            return count;
        }
        ++count;
    }
}

void SetMessageSpy(std::function<void(const MessageRecord&)> spy)
{
    Sys().spy = std::move(spy);
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

bool PostMessageTo(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    if (!OnScreenThread()) {
        // Whether the window lives is the screen thread's to know: the loop
        // drops the message when it does not.
        CrossThreadPosts& inbox = Inbox();
        std::lock_guard<std::mutex> lock(inbox.mutex);
        inbox.messages.push_back({handle, message, wparam, lparam});
        inbox.waiting.store(true, std::memory_order_release);
        // From another thread, true only means that the handle was not null and the message is
        // queued; on the screen thread a dead window is refused at once.
        return handle != nullptr;
    }
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    Sys().posted.push_back({window, message, wparam, lparam});
    return true;
}

bool OnWindowThread(WindowHandle)
{
    return OnScreenThread();
}

// Runs the procedure before returning, ahead of anything queued, and on the calling thread: unlike
// PostMessageTo, it does not hand over to the screen thread.
LResult SendMessageTo(WindowHandle handle, unsigned message, WParam wparam, LParam lparam)
{
    Window* window = Live(handle);
    return window != nullptr ? Deliver(*window, message, wparam, lparam, true) : 0;
}

int DispatchPending()
{
    return Pump();
}

ObjectCounts LiveObjects()
{
    const System& sys = Sys();
    ObjectCounts counts;
    // Destroyed windows can remain in the list with alive unset, so its size would count too many;
    // system classes are left out as well.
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
    counts.canvasSystems = sys.canvasStarts;
    return counts;
}

}  // namespace velmora::platform
