// The backend's object counts, and the window properties that tie a
// window's own count and its timers' to the window.

#include "widgets/platform/win32/object_counts.h"

#include <atomic>
#include <cstdint>

namespace velmora::platform {

namespace win32 {

namespace {

// Relaxed: a count orders nothing else, and the atomic update alone keeps it
// exact when several threads make and free objects.
std::atomic<int> counts[static_cast<int>(Kind::KindCount)];

constexpr const char* kCountedProperty = "VelmoraCounted";
constexpr const char* kTimersProperty = "VelmoraTimers";

std::atomic<int>& CountOf(Kind kind)
{
    return counts[static_cast<int>(kind)];
}

int Read(Kind kind)
{
    return CountOf(kind).load(std::memory_order_relaxed);
}

std::intptr_t TimersOf(HWND window)
{
    return reinterpret_cast<std::intptr_t>(GetPropA(window, kTimersProperty));
}

void SetTimersOf(HWND window, std::intptr_t timers)
{
    if (timers == 0)
        RemovePropA(window, kTimersProperty);
    else
        SetPropA(window, kTimersProperty, reinterpret_cast<HANDLE>(timers));
}

void ForgetWindow(HWND window)
{
    if (RemovePropA(window, kCountedProperty) != nullptr)
        CountFreed(Kind::Windows);
    const auto timers = reinterpret_cast<std::intptr_t>(RemovePropA(window, kTimersProperty));
    CountFreed(Kind::Timers, static_cast<int>(timers));
}

BOOL CALLBACK ForgetChild(HWND child, LPARAM)
{
    ForgetWindow(child);
    return TRUE;
}

// Only top-level windows own popups; a popup given a child as its owner is
// owned by the child's top-level window.
BOOL CALLBACK ForgetIfOwned(HWND candidate, LPARAM owner)
{
    if (GetWindow(candidate, GW_OWNER) == reinterpret_cast<HWND>(owner))
        ForgetWindowTree(candidate);
    return TRUE;
}

}  // namespace

void CountMade(Kind kind)
{
    CountOf(kind).fetch_add(1, std::memory_order_relaxed);
}
void CountFreed(Kind kind, int count)
{
    CountOf(kind).fetch_sub(count, std::memory_order_relaxed);
}

void MarkWindow(HWND window)
{
    SetPropA(window, kCountedProperty, reinterpret_cast<HANDLE>(1));
}

void TimerStarted(HWND window)
{
    SetTimersOf(window, TimersOf(window) + 1);
    CountMade(Kind::Timers);
}

void TimerStopped(HWND window)
{
    const std::intptr_t timers = TimersOf(window);
    if (timers <= 0)
        return;
    SetTimersOf(window, timers - 1);
    CountFreed(Kind::Timers);
}

void ForgetWindowTree(HWND window)
{
    ForgetWindow(window);
    EnumChildWindows(window, &ForgetChild, 0);
    if ((GetWindowLongA(window, GWL_STYLE) & WS_CHILD) == 0)
        EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), &ForgetIfOwned, reinterpret_cast<LPARAM>(window));
}

}  // namespace win32

ObjectCounts LiveObjects()
{
    using win32::Kind;
    using win32::Read;
    ObjectCounts live;
    live.windows = Read(Kind::Windows);
    live.classes = Read(Kind::Classes);
    live.timers = Read(Kind::Timers);
    live.surfaces = Read(Kind::Surfaces);
    live.bitmaps = Read(Kind::Bitmaps);
    live.brushes = Read(Kind::Brushes);
    live.pens = Read(Kind::Pens);
    live.fonts = Read(Kind::Fonts);
    live.canvases = Read(Kind::Canvases);
    live.canvasPens = Read(Kind::CanvasPens);
    live.canvasBrushes = Read(Kind::CanvasBrushes);
    live.pictures = Read(Kind::Pictures);
    live.canvasTextObjects = Read(Kind::CanvasTextObjects);
    live.canvasSystems = Read(Kind::CanvasSystems);
    return live;
}

}  // namespace velmora::platform
