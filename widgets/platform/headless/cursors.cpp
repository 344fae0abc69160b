// Cursors and icons of the headless window system: stand-in objects that
// tests compare by identity.

#include <memory>

#include "widgets/platform/headless/state.h"

namespace velmora::platform {

using namespace headless;

// Hands out the addresses of three fixed cursors in Sys(), remembers the shape last shown, and
// makes icons on first request.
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
    // An id without an ICON resource gives null. Otherwise the list is searched first, so asking
    // twice for one id gives the same pointer.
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
