#pragma once

// The counts behind LiveObjects: one relaxed atomic a kind, moved at the one
// place the backend makes an object and the one place it frees it. Windows
// and their timers are also marked with window properties, because
// destroying a window destroys its children, owned popups and timers with it.

#include "widgets/platform/object_counts.h"
#include "widgets/platform/win32/native.h"

namespace velmora::platform::win32 {

enum class Kind {
    Windows,
    Classes,
    Timers,
    Surfaces,
    Bitmaps,
    Brushes,
    Pens,
    Fonts,
    Canvases,
    CanvasPens,
    CanvasBrushes,
    Pictures,
    CanvasTextObjects,
    CanvasSystems,
    KindCount
};

void CountMade(Kind kind);
void CountFreed(Kind kind, int count = 1);

// The handle, counted when the platform made one.
template <typename Handle>
Handle Made(Kind kind, Handle handle)
{
    if (handle != nullptr)
        CountMade(kind);
    return handle;
}

// Whether the platform freed the object, counted when it did.
inline bool Freed(Kind kind, bool freed)
{
    if (freed)
        CountFreed(kind);
    return freed;
}

// Whether the platform made the object, counted when it did.
inline bool MadeIf(Kind kind, bool made)
{
    if (made)
        CountMade(kind);
    return made;
}

// A window NewWindow made, and the timers that run on it.
void MarkWindow(HWND window);
void TimerStarted(HWND window);
void TimerStopped(HWND window);
// Before a window is destroyed: uncounts it, its children and its owned
// popups with their timers, and unmarks them, so that a window destroyed
// again during the destruction is not uncounted twice.
void ForgetWindowTree(HWND window);

}  // namespace velmora::platform::win32
