/*
 * Exercises BaseWnd on the headless platform by sending messages and mouse input to real window
 * objects and then looking at the recorded calls, the pixels and the live objects. ProbeWnd
 * overrides the handlers and records what reaches them. The tests cover message routing, focus,
 * painting through the back buffer and the release of the window class and drawing objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/base_wnd.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

constexpr std::uint32_t kChildStyle = ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren;

// A BaseWnd that keeps what its operations were called with.
class ProbeWnd final : public BaseWnd {
public:
    // The rectangle holds edges and not a size, so {10, 10, 60, 40} makes a window 50 wide and 30
    // high. Bitmap 0 leaves the plain colour as background.
    ProbeWnd(std::int32_t bitmap, WindowHandle owner, Rect rect, std::uint32_t style = kChildStyle)
        : BaseWnd(bitmap, MakeColorRef(10, 200, 30), style, owner, rect.left, rect.top, rect.right,
                  rect.bottom)
    {
    }

    LResult OnUserMessage(WindowHandle, unsigned message, WParam wparam, LParam) override
    {
        userMessages.push_back(message);
        // The answer is derived from wparam, so a test can tell the handler's own result from a
        // default 0: 41 comes back as 42.
        return static_cast<LResult>(wparam) + 1;
    }
    bool OnClose() override { return allowClose; }
    void OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t) override { presses.push_back({x, y}); }
    void OnMouseWheel(std::int32_t x, std::int32_t y, WParam wparam) override
    {
        wheels.push_back({x, y});
        // The turn is in the high word and must be read as signed, or a turn of -240 would arrive
        // as a large positive number.
        wheelDelta = SignedHighWord(wparam);
    }

    std::vector<unsigned> userMessages;
    std::vector<Point> presses;
    std::vector<Point> wheels;
    std::int32_t wheelDelta = 0;
    bool allowClose = true;
};

class BaseWndTest : public HeadlessWidgetTest {};

TEST_F(BaseWndTest, ApplicationMessagesReachOnUserMessageWithTheirResult)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    EXPECT_EQ(SendMessageTo(probe.window, wm::App, 41, 0), 42);
    EXPECT_EQ(SendMessageTo(probe.window, WN_VALUECHANGED, 6, 0), 7);
    // Messages in the wm::User range are not passed on: the answer is 0 and not the 7 the probe
    // would give, and the list below has no entry for it.
    EXPECT_EQ(SendMessageTo(probe.window, wm::User + 5, 6, 0), 0);
    EXPECT_EQ(probe.userMessages, (std::vector<unsigned>{wm::App, WN_VALUECHANGED}));
}

TEST_F(BaseWndTest, RefusedCloseKeepsTheWindowAndAnswersZero)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    // Makes OnClose return false, which has to keep the message from any further handling that
    // would destroy the window.
    probe.allowClose = false;
    EXPECT_EQ(SendMessageTo(probe.window, wm::Close, 0, 0), 0);
    EXPECT_TRUE(IsLiveWindow(probe.window));
}

TEST_F(BaseWndTest, WantsEveryKey)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    EXPECT_EQ(SendMessageTo(probe.window, wm::GetDlgCode, 0, 0), dlgc::WantAllKeys);
}

TEST_F(BaseWndTest, PressTakesTheFocusOnlyWhenEnabled)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    ProbeWnd other(0, parent->window, {70, 10, 120, 40});
    headless::ClickMouse(Button::Left, At(probe.window, 3, 4));
    EXPECT_EQ(FocusWindow(), probe.window);
    ASSERT_EQ(probe.presses.size(), 1u);
    EXPECT_EQ(probe.presses[0].x, 3);
    EXPECT_EQ(probe.presses[0].y, 4);
    // The focus is already on the first probe, so a disabled window that still took it would be
    // noticed, as would a press that reached its handler.
    EnableWindowInput(other.window, false);
    headless::ClickMouse(Button::Left, At(other.window, 3, 4));
    EXPECT_EQ(FocusWindow(), probe.window);
    EXPECT_TRUE(other.presses.empty());
}

TEST_F(BaseWndTest, WheelPointArrivesInClientCoordinates)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    // The click gives the probe the focus before the wheel is turned.
    headless::ClickMouse(Button::Left, At(probe.window, 1, 1));
    // Wheel messages carry screen coordinates on Windows, unlike button messages, so the window
    // has to convert the point before the handler sees 7, 9.
    headless::TurnWheel(At(probe.window, 7, 9), -240);
    ASSERT_EQ(probe.wheels.size(), 1u);
    EXPECT_EQ(probe.wheels[0].x, 7);
    EXPECT_EQ(probe.wheels[0].y, 9);
    EXPECT_EQ(probe.wheelDelta, -240);
}

TEST_F(BaseWndTest, PlainColourBackgroundIsPainted)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    // 10, 200 and 30 are 0A, C8 and 1E in hexadecimal; PixelOf gives red in the highest of the
    // three bytes.
    EXPECT_EQ(PixelOf(probe.window, 25, 15), 0x0AC81Eu);
    EXPECT_EQ(WidthOf(ClientRectOf(probe.window)), 50);
}

TEST_F(BaseWndTest, BackgroundBitmapSizesTheClientArea)
{
    // The rectangle is only 29 by 18, so a client area of 490 by 160 must come from the bitmap.
    ProbeWnd display(102, parent->window, {11, 22, 40, 40});
    const Rect client = ClientRectOf(display.window);
    EXPECT_EQ(WidthOf(client), 490);
    EXPECT_EQ(HeightOf(client), 160);
    const headless::Image face = headless::SurfacePixels(display.backgroundSurface.surface());
    const headless::Image shown = headless::Screenshot(display.window);
    // Equal pixels show that the background is drawn in full and unscaled.
    EXPECT_EQ(shown.pixels, face.pixels);
}

TEST_F(BaseWndTest, MissingBitmapKeepsTheCreatedSize)
{
    // With no bitmap to take a size from, the client area stays at the 50 by 30 of the rectangle.
    ProbeWnd probe(977, parent->window, {10, 10, 60, 40});
    const Rect client = ClientRectOf(probe.window);
    EXPECT_EQ(WidthOf(client), 50);
    EXPECT_EQ(HeightOf(client), 30);
}

TEST_F(BaseWndTest, EnableRedrawsTheBackgroundAtOnce)
{
    ProbeWnd probe(0, parent->window, {10, 10, 60, 40});
    BrushHandle ink = NewSolidBrush(MakeColorRef(0, 0, 0));
    // Blackens only the back buffer. The window shows it after a repaint, which proves that
    // painting copies the buffer and does not redraw the background.
    FillWithBrush(probe.backBuffer.surface(), {0, 0, 50, 30}, ink);
    Delete(ink);
    EXPECT_EQ(PixelOf(probe.window, 25, 15), 0x0AC81Eu);  // not repainted yet
    Invalidate(probe.window, nullptr, false);
    UpdateNow(probe.window);
    EXPECT_EQ(PixelOf(probe.window, 25, 15), 0x000000u);
    // The buffer is still black here, so the colour can only return if the change of state redraws
    // the background into it and also repaints the window, with no Invalidate from the test.
    EnableWindowInput(probe.window, false);
    EXPECT_EQ(PixelOf(probe.window, 25, 15), 0x0AC81Eu);
}

TEST_F(BaseWndTest, ClassGoesWithTheLastObject)
{
    auto first = std::make_unique<ProbeWnd>(0, parent->window, Rect{0, 0, 10, 10});
    auto second = std::make_unique<ProbeWnd>(0, parent->window, Rect{20, 0, 30, 10});
    EXPECT_EQ(BaseWnd::windowClass.liveCount, 2);
    // One object is left, so the class must stay registered; destroying a window that still used
    // it would otherwise go wrong.
    first.reset();
    EXPECT_TRUE(FindWindowClass(nullptr, "QV_MYBASEWND_Velmora", nullptr));
    second.reset();
    EXPECT_FALSE(FindWindowClass(nullptr, "QV_MYBASEWND_Velmora", nullptr));
    EXPECT_EQ(BaseWnd::windowClass.liveCount, 0);
}

TEST_F(BaseWndTest, DestructionLeavesNoDrawingObjectsBehind)
{
    // Counted beforehand and compared, not expected to be zero, because the parent window already
    // exists.
    const headless::ObjectCounts before = headless::LiveObjects();
    {
        // One window with a bitmap and one with a plain colour, so both kinds of background are
        // released when the block ends.
        ProbeWnd display(102, parent->window, {11, 22, 40, 40});
        ProbeWnd plain(0, parent->window, {0, 0, 10, 10});
    }
    const headless::ObjectCounts after = headless::LiveObjects();
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.surfaces, before.surfaces);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.brushes, before.brushes);
}

}  // namespace
}  // namespace velmora::testing
