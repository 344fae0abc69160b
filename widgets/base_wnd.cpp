/*
 * Runs a window whose messages end up in virtual handlers. The constructor acquires the shared
 * window class and passes the object along with the window request; on the create message
 * WindowProcedure calls OnCreate, which binds the object to the handle, and later messages go
 * through Dispatch. Drawing has two stages: Redraw refills the back buffer, and OnPaint copies the
 * invalid part of it to the screen. While the base constructor or destructor runs, virtual calls
 * reach BaseWnd's versions, so a derived class must set up its own content afterwards.
 */
#include "widgets/base_wnd.h"

#include "widgets/module.h"
#include "resources/resource_ids.h"

namespace velmora {

using namespace platform;

WindowClassUsage BaseWnd::windowClass{"QV_MYBASEWND_Velmora", 0};

BaseWnd::BaseWnd(std::int32_t bitmapIdIn, ColorRef backgroundColorIn, std::uint32_t style, WindowHandle parent,
                 std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
    : parentWindow(parent), backgroundColor(backgroundColorIn), bitmapId(bitmapIdIn)
{
    if (!AcquireWindowClass(windowClass, &BaseWnd::WindowProcedure, ModuleIcon(moduleInstance, resources::kIconPlugIn)))
        return;
    // Set before the window is requested, so the destructor gives the class back even when no
    // window could be made.
    classCounted = true;
    const WindowSpec spec{ws_ex::None, windowClass.name, nullptr, style, left, top, right - left, bottom - top,
                          parentWindow, moduleInstance, this};
    // OnCreate has already stored the handle during this call, as its own drawing needs it; the
    // assignment also leaves null here when creation fails.
    window = NewWindow(spec);
    if (window == nullptr)
        return;
    if ((style & ws::Visible) != 0)
        ShowWindowAs(window, sw::Show);
    UpdateNow(window);
}

BaseWnd::~BaseWnd()
{
    if (backgroundBrush != nullptr) {
        Delete(backgroundBrush);
        backgroundBrush = nullptr;
    }
    backBuffer.Release();
    backgroundSurface.Release();
    if (window != nullptr) {
        DeleteWindow(window);
        window = nullptr;
    }
    // Comes after the window is deleted, because Windows does not unregister a class that still
    // has windows.
    if (classCounted)
        ReleaseWindowClass(windowClass);
}

void BaseWnd::OnCreate(WindowHandle createdWindow)
{
    // The handle is stored first because Redraw, called at the end, reads the member, and
    // NewWindow has not returned yet.
    window = createdWindow;
    BindObject(window, this);
    backgroundBrush = NewSolidBrush(backgroundColor);

    BitmapHandle background = nullptr;
    if (bitmapId != 0) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        background = LoadModuleBitmap(bitmapId, &width, &height);
        if (background != nullptr && width > 0 && height > 0) {
            // The bitmap must fill the client area, so the frame's thickness is added to its size.
            // With a bitmap 300 wide, an outer width of 210 and a client width of 200, the window
            // becomes 310 wide. NoMove makes the zero position count for nothing.
            const Rect outer = WindowRectOf(window);
            const Rect client = ClientRectOf(window);
            PlaceWindow(window, nullptr, 0, 0, width + WidthOf(outer) - WidthOf(client),
                        height + HeightOf(outer) - HeightOf(client), swp::NoMove | swp::NoZOrder);
        }
    }

    // Read again, since the window may just have been resized and the back buffer has to match the
    // new client area.
    const Rect client = ClientRectOf(window);
    backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
    if (bitmapId != 0)
        backgroundSurface.CreateHolding(window, background);
    else
        FillWithBrush(backBuffer.surface(), client, backgroundBrush);
    // Text drawn later then leaves the background visible between its strokes.
    SetBackgroundMode(backBuffer.surface(), bk::Transparent);
    Redraw(true);
}

void BaseWnd::OnPaint(SurfaceHandle, const PaintRecord& record)
{
    CopyInvalidArea(record, backBuffer.surface());
}

// These defaults do nothing, so a derived class overrides only what it needs. For most of them
// Dispatch goes on to the default procedure afterwards.
void BaseWnd::OnSize(std::int32_t, std::int32_t, std::int32_t) {}
void BaseWnd::OnLButtonDown(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnLButtonUp(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnLButtonDblClk(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnRButtonDown(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnRButtonUp(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnMouseMove(std::int32_t, std::int32_t, std::uint32_t) {}
void BaseWnd::OnMouseWheel(std::int32_t, std::int32_t, WParam) {}
void BaseWnd::OnNcLButtonDblClk(std::int32_t, LParam) {}
void BaseWnd::OnNcLButtonDown(std::int32_t, LParam) {}
void BaseWnd::OnMouseLeave() {}
void BaseWnd::OnKillFocus() {}
void BaseWnd::OnSetFocus() {}
void BaseWnd::Reserved15(std::int32_t) {}
void BaseWnd::OnMouseHover(std::int32_t, std::int32_t) {}
// Dispatch returns this value as the result of the key message, without running the default
// procedure.
int BaseWnd::OnKeyDown(std::int32_t, LParam) { return 0; }
int BaseWnd::OnKeyUp(std::int32_t, LParam) { return 0; }
void BaseWnd::OnCommand(WParam, LParam) {}
void BaseWnd::OnTimer(WParam, LParam) {}
LResult BaseWnd::OnUserMessage(WindowHandle, unsigned, WParam, LParam) { return 0; }
bool BaseWnd::OnClose() { return true; }
void BaseWnd::OnShowWindow(WParam) {}

// Covers everything drawn in the buffer before, so further content has to be drawn after this
// call. The brush is used when there is no bitmap number or no background surface.
void BaseWnd::Redraw(bool update)
{
    const Rect client = ClientRectOf(window);
    if (bitmapId != 0 && backgroundSurface)
        CopyPixels(backBuffer.surface(), 0, 0, WidthOf(client), HeightOf(client), backgroundSurface.surface(), 0, 0);
    else
        FillWithBrush(backBuffer.surface(), client, backgroundBrush);
    if (update)
        RepaintNow(window);
}

LResult BaseWnd::WindowProcedure(WindowHandle target, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::Create) {
        CreatingObject<BaseWnd>(lparam)->OnCreate(target);
        return DefaultProcedure(target, message, wparam, lparam);
    }
    // Windows sends some messages before the create message; no object is bound then and the
    // default procedure handles them.
    BaseWnd* object = BoundObject<BaseWnd>(target);
    if (object == nullptr)
        return DefaultProcedure(target, message, wparam, lparam);
    return object->Dispatch(message, wparam, lparam);
}

LResult BaseWnd::Dispatch(unsigned message, WParam wparam, LParam lparam)
{
    // A copy, because a handler may change the member. The closing call to DefaultProcedure uses
    // only local values and needs nothing from the object.
    const WindowHandle self = window;
    const Point point = PointOf(lparam);
    const auto keys = static_cast<std::uint32_t>(wparam);
    // Messages of this range end here; the default procedure does not see them.
    if (message >= wm::App)
        return OnUserMessage(self, message, wparam, lparam);
    switch (message) {
    case wm::Size:
        OnSize(LowWord(static_cast<std::uintptr_t>(lparam)), HighWord(static_cast<std::uintptr_t>(lparam)),
               static_cast<std::int32_t>(wparam));
        break;
    case wm::SetFocus:
        BringToTop(self);
        OnSetFocus();
        break;
    case wm::KillFocus:
        OnKillFocus();
        break;
    case wm::Enable:
        Redraw(true);
        break;
    case wm::Paint: {
        PaintRecord record{};
        SurfaceHandle surface = BeginPainting(self, &record);
        // Only the drawing is skipped when the handle is gone. EndPainting still runs with the
        // copy, as each BeginPainting needs its counterpart.
        if (window != nullptr)
            OnPaint(surface, record);
        EndPainting(self, record);
        break;
    }
    case wm::Close:
        // Returning here keeps the window, since the default handling of a close message destroys
        // it.
        if (!OnClose())
            return 0;
        break;
    case wm::ShowWindow:
        OnShowWindow(wparam);
        break;
    case wm::GetDlgCode:
        // Without this answer a dialog would keep keys such as Tab and the arrows for its own
        // navigation.
        return dlgc::WantAllKeys;
    case wm::NcLButtonDown:
        OnNcLButtonDown(static_cast<std::int32_t>(wparam), lparam);
        break;
    case wm::NcLButtonDblClk:
        OnNcLButtonDblClk(static_cast<std::int32_t>(wparam), lparam);
        break;
    case wm::KeyDown:
        return OnKeyDown(static_cast<std::int32_t>(wparam), lparam);
    case wm::KeyUp:
        return OnKeyUp(static_cast<std::int32_t>(wparam), lparam);
    case wm::Command:
        OnCommand(wparam, lparam);
        break;
    case wm::Timer:
        OnTimer(wparam, lparam);
        break;
    case wm::MouseMove:
        OnMouseMove(point.x, point.y, keys);
        break;
    case wm::LButtonUp:
        OnLButtonUp(point.x, point.y, keys);
        break;
    case wm::LButtonDblClk:
        OnLButtonDblClk(point.x, point.y, keys);
        break;
    case wm::RButtonUp:
        OnRButtonUp(point.x, point.y, keys);
        break;
    case wm::LButtonDown:
        // Taken before the handler runs, so key messages go to this window from the press on.
        TakeFocusOnPress(self);
        OnLButtonDown(point.x, point.y, keys);
        break;
    case wm::RButtonDown:
        TakeFocusOnPress(self);
        OnRButtonDown(point.x, point.y, keys);
        break;
    case wm::MouseWheel: {
        // Unlike the other mouse messages, the wheel message carries screen coordinates.
        const Point client = ScreenToClientPoint(self, point);
        OnMouseWheel(client.x, client.y, wparam);
        break;
    }
    case wm::MouseHover:
        OnMouseHover(point.x, point.y);
        break;
    case wm::MouseLeave:
        OnMouseLeave();
        break;
    default:
        break;
    }
    return DefaultProcedure(self, message, wparam, lparam);
}

}  // namespace velmora
