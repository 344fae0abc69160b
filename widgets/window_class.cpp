#include "widgets/window_class.h"

#include "widgets/module.h"

namespace velmora {

using namespace platform;

bool AcquireWindowClass(WindowClassUsage& usage, WindowProc procedure, IconHandle icon)
{
    const WindowClassSpec spec{usage.name,  procedure, cs::DblClks | cs::HRedraw | cs::VRedraw, moduleInstance,
                               icon,        SystemCursor(idc::Arrow), nullptr};
    if (!AddWindowClass(spec) && !FindWindowClass(moduleInstance, usage.name, nullptr))
        return false;
    ++usage.liveCount;
    return true;
}

void ReleaseWindowClass(WindowClassUsage& usage)
{
    --usage.liveCount;
    if (usage.liveCount == 0)
        RemoveWindowClass(moduleInstance, usage.name);
}

void BindObject(WindowHandle window, void* object)
{
    WriteWindowLong(window, gwl::UserData, reinterpret_cast<LParam>(object));
}

void BringToTop(WindowHandle window)
{
    PlaceWindow(window, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize);
}

void TakeFocusOnPress(WindowHandle window)
{
    if (FocusWindow() != window && IsWindowInputEnabled(window)) {
        GiveFocus(window);
        BringToTop(window);
    }
}

void RepaintNow(WindowHandle window)
{
    Invalidate(window, nullptr, false);
    UpdateNow(window);
}

}  // namespace velmora
