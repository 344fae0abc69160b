// Painting through the invalid area, the "EDIT" control and the standard
// scroll bars.

#include "widgets/platform/win32/native.h"
#include "widgets/platform/win32/object_counts.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

bool Invalidate(WindowHandle window, const Rect* rect, bool erase)
{
    if (rect == nullptr)
        return InvalidateRect(window, nullptr, erase) != 0;
    const RECT area = win32::ToNative(*rect);
    return InvalidateRect(window, &area, erase) != 0;
}

bool UpdateNow(WindowHandle window) { return UpdateWindow(window) != 0; }

SurfaceHandle BeginPainting(WindowHandle window, PaintRecord* record)
{
    // PaintRecord matches PAINTSTRUCT in size and in the offsets native.h asserts, so the platform
    // fills the caller's record in place. A surface counted here stays counted until EndPainting
    // gets the same record.
    return win32::Made(win32::Kind::Surfaces, BeginPaint(window, reinterpret_cast<PAINTSTRUCT*>(record)));
}

void EndPainting(WindowHandle window, const PaintRecord& record)
{
    // EndPaint is documented to return nonzero always, so its result alone would uncount a surface
    // that was never made; the null check prevents that.
    if (record.surface != nullptr)
        win32::Freed(win32::Kind::Surfaces, EndPaint(window, reinterpret_cast<const PAINTSTRUCT*>(&record)) != 0);
}

SurfaceHandle WindowSurface(WindowHandle window)
{
    // Pair with ReleaseWindowSurface, not DeleteSurface: a surface from GetDC is given back, not
    // deleted. A null window gives the whole screen.
    return win32::Made(win32::Kind::Surfaces, GetDC(window));
}
void ReleaseWindowSurface(WindowHandle window, SurfaceHandle surface)
{
    win32::Freed(win32::Kind::Surfaces, ReleaseDC(window, surface) != 0);
}

void SelectAllText(WindowHandle edit) { SendMessageA(edit, EM_SETSEL, 0, -1); }

int WriteScrollBar(WindowHandle window, int bar, const ScrollBarState& state, unsigned mask, bool redraw)
{
    // The last 0 is the track position, which cannot be set. With min 0, max 99 and page 10, a pos
    // of 95 ends up as 90.
    SCROLLINFO info{sizeof(SCROLLINFO), mask, state.min, state.max, state.page, state.pos, 0};
    return SetScrollInfo(window, bar, &info, redraw);
}

bool ReadScrollBar(WindowHandle window, int bar, ScrollBarState* state)
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // On failure *state keeps what the caller had in it.
    if (GetScrollInfo(window, bar, &info) == 0)
        return false;
    *state = {info.nMin, info.nMax, info.nPage, info.nPos};
    return true;
}

int ScrollBarThickness() { return GetSystemMetrics(SM_CXVSCROLL); }

}  // namespace velmora::platform
