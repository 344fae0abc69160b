/*
 * Shows one frame of a horizontal picture strip and posts mouse and focus events to the parent.
 * OnCreate sizes the window and fills two surfaces: the strip and a one-frame back buffer. Redraw
 * copies the frame picked by state from the first to the second. Presses leave state alone; the
 * owner changes it through SetState.
 */
#include "widgets/multi_state_wnd.h"

#include "widgets/key_forwarding.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;

namespace {
constexpr std::int32_t kFrames = 6;
constexpr std::uint32_t kStyle = ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren;
}  // namespace

MultiStateWnd::MultiStateWnd(std::int32_t bitmapIdIn, WindowHandle parent, std::int32_t left, std::int32_t top,
                             std::int32_t right, std::int32_t bottom)
    : BaseWnd(bitmapIdIn, 0, kStyle, parent, left, top, right, bottom)
{
    std::int32_t stripWidth = 0;
    std::int32_t stripHeight = 0;
    // Loaded only to be measured, then deleted; OnCreate loads its own copy to keep. The width
    // must be known before OnCreate, which sizes the window with it.
    BitmapHandle strip = LoadModuleBitmap(bitmapId, &stripWidth, &stripHeight);
    if (strip != nullptr)
        Delete(strip);
    // Integer division: a strip 120 pixels wide gives frames of 20, and one of 125 also gives 20,
    // leaving the last 5 pixels unused.
    frameWidth = stripWidth / kFrames;
    if (window != nullptr)
        OnCreate(window);
}

// Runs once the base has made its window: the base creation sized the window
// to the whole strip, this makes it one frame wide.
void MultiStateWnd::OnCreate(WindowHandle createdWindow)
{
    window = createdWindow;
    if (bitmapId != 0) {
        std::int32_t stripWidth = 0;
        std::int32_t stripHeight = 0;
        BitmapHandle strip = LoadModuleBitmap(bitmapId, &stripWidth, &stripHeight);
        if (strip != nullptr && stripWidth > 0 && stripHeight > 0) {
            PlaceWindow(window, nullptr, 0, 0, frameWidth, stripHeight, swp::NoMove | swp::NoZOrder);
            // Read after the resize, so the back buffer gets the one-frame size.
            const Rect client = ClientRectOf(window);
            backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
            backgroundSurface.CreateHolding(window, strip);
        } else if (strip != nullptr) {
            Delete(strip);
        }
    }
    SetBackgroundMode(backBuffer.surface(), bk::Transparent);
    Redraw(true);
}

void MultiStateWnd::Redraw(bool update)
{
    if (state < 0 || state >= frameCount || !backBuffer || !backgroundSurface)
        return;
    const Rect client = ClientRectOf(window);
    // With 20-pixel frames, state 2 copies from x = 40.
    CopyPixels(backBuffer.surface(), 0, 0, frameWidth, HeightOf(client), backgroundSurface.surface(),
               state * frameWidth, 0);
    if (update)
        RepaintNow(window);
}

void MultiStateWnd::SetState(std::int32_t index)
{
    if (index == state || index < 0 || index >= frameCount)
        return;
    state = index;
    Redraw(true);
}

void MultiStateWnd::OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t)
{
    if (Contains(ClientRectOf(window), {x, y}))
        PostMessageTo(parentWindow, WN_CLICKED, 0, reinterpret_cast<LParam>(window));
}

void MultiStateWnd::OnMouseMove(std::int32_t, std::int32_t, std::uint32_t)
{
    // Only the first move after an entry is reported; later ones stop here until OnMouseLeave
    // clears the flag.
    if (hovering != 0)
        return;
    hovering = 1;
    PostMessageTo(parentWindow, WN_MOUSEENTER, 0, reinterpret_cast<LParam>(window));
    // Leave tracking ends once the leave message is delivered, so each new entry requests it
    // again.
    TrackMouse(window, tme::Leave, 0);
}

void MultiStateWnd::OnMouseLeave()
{
    hovering = 0;
    PostMessageTo(parentWindow, WN_MOUSELEAVE, 0, reinterpret_cast<LParam>(window));
}

void MultiStateWnd::OnKillFocus()
{
    PostMessageTo(parentWindow, WN_FOCUSLOST, 0, reinterpret_cast<LParam>(window));
}

int MultiStateWnd::OnKeyDown(std::int32_t virtualKey, LParam)
{
    ReportShiftDown(parentWindow, window, virtualKey);
    return 0;
}

int MultiStateWnd::OnKeyUp(std::int32_t virtualKey, LParam)
{
    ReportShiftUp(parentWindow, window, virtualKey);
    return 0;
}

void MultiStateWnd::OnTimer(WParam, LParam) {}

}  // namespace velmora
