/*
 * Draws push buttons and on/off buttons from a bitmap strip of equal frames and reports clicks to
 * the parent window. The constructor measures the strip and creates a window one frame in size;
 * OnCreateWindow then binds the object and loads the strip for drawing. Handlers change `state`
 * and call ShowState, which copies that frame into the back buffer, from which painting is served.
 * BtnWnd reports on release and ChkWnd on press.
 */
#include "widgets/buttons.h"

#include "widgets/base_wnd.h"
#include "widgets/key_forwarding.h"
#include "widgets/messages.h"
#include "widgets/module.h"

namespace velmora {

using namespace platform;

namespace {
// For BtnWnd this is the number of the disabled frame; for ChkWnd it is a bit added to the on/off
// bit.
constexpr std::int32_t kDisabledBit = 2;
}

WindowClassUsage BtnWnd::windowClass{"QV_MYBTNWND_Velmora", 0};

BtnWnd::BtnWnd(std::int32_t frameCountIn, std::int32_t bitmapIdIn, WindowHandle parent, std::int32_t x,
               std::int32_t y)
    : bitmapId(bitmapIdIn), parentWindow(parent), frameCount(frameCountIn < 1 ? 1 : frameCountIn)
{
    std::int32_t stripWidth = 0;
    std::int32_t stripHeight = 0;
    BitmapHandle strip = LoadModuleBitmap(bitmapId, &stripWidth, &stripHeight);
    if (strip == nullptr)
        return;
    // This copy served only to learn the strip's size, which the window needs before it exists.
    // OnCreateWindow loads the strip again for drawing.
    Delete(strip);
    // frameCount is at least 1, so the division is defined. A strip 120 wide with 4 frames gives
    // 30; a remainder is left unused at the right end.
    frameWidth = stripWidth / frameCount;
    faceRect = {0, 0, frameWidth, stripHeight};

    if (!AcquireWindowClass(windowClass, &BtnWnd::WindowProcedure, nullptr))
        return;
    classCounted = true;
    const WindowSpec spec{ws_ex::None,  windowClass.name, nullptr, ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren,
                          x,            y,                frameWidth, stripHeight,
                          parentWindow, moduleInstance,   this};
    window = NewWindow(spec);
    if (window != nullptr) {
        ShowWindowAs(window, sw::Show);
        UpdateNow(window);
    }
}

BtnWnd::~BtnWnd()
{
    backBuffer.Release();
    stripSurface.Release();
    if (window != nullptr) {
        DeleteWindow(window);
        window = nullptr;
    }
    if (classCounted)
        ReleaseWindowClass(windowClass);
}

void BtnWnd::OnCreateWindow(WindowHandle createdWindow)
{
    window = createdWindow;
    BindObject(window, this);
    const Rect client = ClientRectOf(window);
    backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
    std::int32_t width = 0;
    std::int32_t height = 0;
    stripSurface.CreateHolding(window, LoadModuleBitmap(bitmapId, &width, &height));
    SetBackgroundMode(backBuffer.surface(), bk::Transparent);
    ShowState();
}

void BtnWnd::ShowState()
{
    // A state without a frame keeps the last picture, as state 2 does with a two-frame strip.
    // Otherwise the state picks the source column: with frames 30 wide, state 2 starts at 60.
    if (state < 0 || state >= frameCount || !backBuffer)
        return;
    CopyPixels(backBuffer.surface(), faceRect.left, faceRect.top, WidthOf(faceRect), HeightOf(faceRect),
               stripSurface.surface(), state * frameWidth, 0);
    RepaintNow(window);
}

bool BtnWnd::IsDisabled() const
{
    // Asks the window rather than `state`, so a button without a window counts as enabled.
    return window != nullptr && !IsWindowInputEnabled(window);
}

void BtnWnd::OnLButtonDown(std::int32_t, std::int32_t, std::uint32_t)
{
    // Capture brings the moves and the release here even when the pointer has left the button, so
    // a press does not stay open.
    TakeCapture(window);
    pressed = 1;
    state = 1;
    if (frameCount >= 2)
        ShowState();
}

void BtnWnd::OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t)
{
    if (pressed == 0)
        return;
    // The result doubles as the frame number: sliding off the face shows 0 and coming back shows
    // 1. Redrawing happens only when it changes.
    const std::int32_t over = Contains(faceRect, {x, y}) ? 1 : 0;
    if (over != state) {
        state = over;
        ShowState();
    }
}

void BtnWnd::OnLButtonUp(std::int32_t x, std::int32_t y, std::uint32_t)
{
    if (pressed == 0)
        return;
    pressed = 0;
    DropCapture();
    state = 0;
    ShowState();
    // A release outside the face cancels the click. The message is posted, so the parent acts on
    // it after this handler has returned.
    if (Contains(faceRect, {x, y}))
        PostMessageTo(parentWindow, WN_CLICKED, 0, reinterpret_cast<LParam>(window));
}

int BtnWnd::OnKeyUp(std::int32_t virtualKey, LParam)
{
    ReportShiftUp(parentWindow, window, virtualKey);
    return 0;
}

int BtnWnd::OnKeyDown(std::int32_t virtualKey, LParam)
{
    ReportShiftDown(parentWindow, window, virtualKey);
    return 0;
}

void BtnWnd::Enable(bool enable)
{
    if (window != nullptr)
        EnableWindowInput(window, enable);
    // Enabling always returns to the normal frame, whatever was shown before.
    state = enable ? 0 : kDisabledBit;
    ShowState();
}

LResult BtnWnd::WindowProcedure(WindowHandle target, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::Create) {
        CreatingObject<BtnWnd>(lparam)->OnCreateWindow(target);
        return 0;
    }
    BtnWnd* button = BoundObject<BtnWnd>(target);
    if (button == nullptr)
        return DefaultProcedure(target, message, wparam, lparam);
    const Point point = PointOf(lparam);
    const auto keys = static_cast<std::uint32_t>(wparam);
    switch (message) {
    case wm::Size:
        return 0;
    case wm::SetFocus:
        BringToTop(target);
        return 0;
    case wm::Paint: {
        PaintRecord record{};
        BeginPainting(target, &record);
        CopyInvalidArea(record, button->backBuffer.surface());
        EndPainting(target, record);
        return 0;
    }
    case wm::KeyDown:
        button->OnKeyDown(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case wm::KeyUp:
        button->OnKeyUp(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case wm::MouseMove:
        button->OnMouseMove(point.x, point.y, keys);
        return 0;
    case wm::LButtonDown:
        // The focus is needed for Shift to reach OnKeyDown and OnKeyUp.
        TakeFocusOnPress(target);
        button->OnLButtonDown(point.x, point.y, keys);
        return 0;
    case wm::LButtonUp:
        button->OnLButtonUp(point.x, point.y, keys);
        return 0;
    default:
        return DefaultProcedure(target, message, wparam, lparam);
    }
}

ChkWnd::ChkWnd(std::int32_t frameCountIn, std::int32_t bitmapIdIn, WindowHandle parent, std::int32_t x, std::int32_t y)
    : BtnWnd(frameCountIn, bitmapIdIn, parent, x, y)
{
    state = 0;
    ShowState();
}

void ChkWnd::OnLButtonDown(std::int32_t, std::int32_t, std::uint32_t)
{
    // Takes no capture and leaves `pressed` at 0; the new state, 0 or 1, travels with the message.
    state = state == 1 ? 0 : 1;
    ShowState();
    PostMessageTo(parentWindow, WN_CLICKED, static_cast<WParam>(state), reinterpret_cast<LParam>(window));
}

void ChkWnd::OnLButtonUp(std::int32_t, std::int32_t, std::uint32_t) {}

void ChkWnd::OnMouseMove(std::int32_t, std::int32_t, std::uint32_t) {}

void ChkWnd::Enable(bool enable)
{
    const std::int32_t onBit = state & 1;
    if (window != nullptr)
        EnableWindowInput(window, enable);
    // IsDisabled reads the window, so input must be switched before this line. An on button goes
    // from 1 to 3 when disabled and back to 1 when enabled; showing 3 takes a strip of four
    // frames.
    state = (IsDisabled() ? kDisabledBit : 0) + onBit;
    ShowState();
}

void ChkWnd::SetCheck(std::int32_t value)
{
    // A disabled button holds 2 or 3, so this shortcut does not apply to it: setting 1 gives 3. No
    // click is reported from here.
    if (value == state)
        return;
    state = value + (IsDisabled() ? kDisabledBit : 0);
    ShowState();
}

}  // namespace velmora
