// Focus, capture, mouse tracking, timers and painting with the real message
// loop. Every wait is bounded: a test that waits in vain fails instead of
// hanging.

#include "tests/widgets/platform_win32/pixels.h"
#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

using Input = Win32Test;
using Timers = Win32Test;
using Painting = Win32Test;

TEST_F(Input, FocusMovesWithKillFocusThenSetFocus)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {0, 0, 50, 50}, host);
    WindowHandle b = Make(ws::Child | ws::Visible, {60, 0, 110, 50}, host);
    GiveFocus(a);
    ASSERT_EQ(FocusWindow(), a);
    // Creating the windows and focusing the first one also leave messages; dropping them means the
    // journal holds just what the next change causes.
    State().journal.clear();

    EXPECT_EQ(GiveFocus(b), a);
    EXPECT_EQ(FocusWindow(), b);
    std::vector<Seen> focusMessages;
    // Goes through the journal shared by the windows, because the order between a and b matters
    // here. The loser is told first and learns who gains the focus; the gainer is told second and
    // learns who lost it.
    for (const Seen& seen : State().journal) {
        if (seen.message == wm::KillFocus || seen.message == wm::SetFocus)
            focusMessages.push_back(seen);
    }
    ASSERT_EQ(focusMessages.size(), 2U);
    EXPECT_EQ(focusMessages[0].window, a);
    EXPECT_EQ(focusMessages[0].message, wm::KillFocus);
    EXPECT_EQ(focusMessages[0].wparam, reinterpret_cast<WParam>(b));
    EXPECT_EQ(focusMessages[1].window, b);
    EXPECT_EQ(focusMessages[1].message, wm::SetFocus);
    EXPECT_EQ(focusMessages[1].wparam, reinterpret_cast<WParam>(a));

    State().journal.clear();
    // Giving the focus to the window that has it returns that same window and sends neither
    // message.
    EXPECT_EQ(GiveFocus(b), b);
    EXPECT_TRUE(Messages(b, {wm::SetFocus, wm::KillFocus}).empty());

    // Hiding the focus window leaves the focus nowhere inside it.
    ShowWindowAs(b, sw::Hide);
    EXPECT_NE(FocusWindow(), b);
}

TEST_F(Input, CaptureChangesAreReported)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {0, 0, 50, 50}, host);
    WindowHandle b = Make(ws::Child | ws::Visible, {60, 0, 110, 50}, host);
    EXPECT_EQ(TakeCapture(a), nullptr);
    EXPECT_EQ(CaptureWindow(), a);
    EXPECT_EQ(TakeCapture(b), a);
    const std::vector<Seen> lostByA = Of(a, wm::CaptureChanged);
    ASSERT_EQ(lostByA.size(), 1U);
    // The message goes to the window that loses the capture, and its lparam names the new owner.
    // After a plain release there is none, so b gets 0 below.
    EXPECT_EQ(lostByA[0].lparam, reinterpret_cast<LParam>(b));

    EXPECT_TRUE(DropCapture());
    EXPECT_EQ(CaptureWindow(), nullptr);
    const std::vector<Seen> lostByB = Of(b, wm::CaptureChanged);
    ASSERT_EQ(lostByB.size(), 1U);
    EXPECT_EQ(lostByB[0].lparam, 0);
}

TEST_F(Input, PointerLeavingTheClientAreaPostsOneMouseLeave)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {20, 20, 120, 120}, host);
    UpdateNow(host);
    // Cursor positions are in screen units. The host's client area starts at (100, 50) and a lies
    // at (20, 20) inside it, so (170, 120) is (50, 50) of a. The other pointer tests use the same
    // sum.
    ASSERT_TRUE(SetCursorPos(170, 120));
    ASSERT_TRUE(DispatchUntil([&] { return GotMoveAt(a, 50, 50); })) << "no WM_MOUSEMOVE at (50, 50) after the move in";

    // Asked for only after the move has arrived: tracking a window the pointer is not over reports
    // the leave at once.
    ASSERT_TRUE(TrackMouse(a, tme::Leave, 0));
    DispatchFor(50);
    EXPECT_TRUE(Of(a, wm::MouseLeave).empty()) << "left while the pointer is still inside";
    ASSERT_TRUE(SetCursorPos(700, 700));
    EXPECT_TRUE(DispatchUntil([&] { return !Of(a, wm::MouseLeave).empty(); })) << "no WM_MOUSELEAVE";
    // Waits on after the first message so that a second one would be seen. A tracking request is
    // used up by the leave it reports.
    DispatchFor(100);
    EXPECT_EQ(Of(a, wm::MouseLeave).size(), 1U);
}

TEST_F(Input, PointerRestingInsidePostsOneMouseHover)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {20, 20, 120, 120}, host);
    ASSERT_TRUE(SetCursorPos(150, 100));
    ASSERT_TRUE(DispatchUntil([&] { return !Of(a, wm::MouseMove).empty(); }));
    ASSERT_TRUE(TrackMouse(a, tme::Hover, 40));
    EXPECT_TRUE(DispatchUntil([&] { return !Of(a, wm::MouseHover).empty(); })) << "no WM_MOUSEHOVER";
    // More than three times the hover time of 40 ms, so a hover that repeated itself would show up
    // in the count.
    DispatchFor(150);
    const std::vector<Seen> hovers = Of(a, wm::MouseHover);
    ASSERT_EQ(hovers.size(), 1U);
    EXPECT_EQ(SignedLowWord(static_cast<std::uintptr_t>(hovers[0].lparam)), 30);
    EXPECT_EQ(SignedHighWord(static_cast<std::uintptr_t>(hovers[0].lparam)), 30);
    // Moves the pointer off the window so that it does not rest where the next test puts its own.
    SetCursorPos(700, 700);
}

// Puts a button event into the system's input, from where it reaches a window through the message
// loop. No position is given, so it applies wherever the pointer is.
void MouseButton(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof(input));
}

// Injects a key as the keyboard would. Unlike a posted message this also changes the key state,
// which the test of SHIFT relies on.
void Key(WORD virtualKey, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

TEST_F(Input, ASecondQuickPressIsADoubleClickForAClassThatAsksForIt)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {20, 20, 120, 120}, host);
    ASSERT_TRUE(SetCursorPos(150, 100));
    // The presses go where the pointer is when they arrive.
    ASSERT_TRUE(DispatchUntil([&] { return GotMoveAt(a, 30, 30); })) << "the pointer did not arrive over the window";
    // Both clicks follow at once on the same spot, well within the double-click time. The system
    // then delivers the second press as a double-click message in place of a button-down, and that
    // press still has its own release.
    for (int press = 0; press < 2; ++press) {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
    // The second release is the last of the four messages, so once it is there the order can be
    // compared.
    ASSERT_TRUE(DispatchUntil([&] { return Of(a, wm::LButtonUp).size() >= 2; })) << "the clicks did not arrive";
    EXPECT_EQ(Messages(a, {wm::LButtonDown, wm::LButtonUp, wm::LButtonDblClk}),
              (std::vector<unsigned>{wm::LButtonDown, wm::LButtonUp, wm::LButtonDblClk, wm::LButtonUp}));
    const std::vector<Seen> presses = Of(a, wm::LButtonDown);
    ASSERT_FALSE(presses.empty());
    EXPECT_EQ(SignedLowWord(static_cast<std::uintptr_t>(presses[0].lparam)), 30);
    EXPECT_EQ(SignedHighWord(static_cast<std::uintptr_t>(presses[0].lparam)), 30);
    EXPECT_EQ(LowWord(presses[0].wparam) & mk::LButton, mk::LButton);
    SetCursorPos(700, 700);
    DispatchFor(20);
}

TEST_F(Input, TheCaptureWindowGetsTheMouseOutsideItself)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {20, 20, 60, 60}, host);
    ASSERT_TRUE(SetCursorPos(130, 80));
    ASSERT_TRUE(DispatchUntil([&] { return GotMoveAt(a, 10, 10); }));
    TakeCapture(a);
    // Remembers how long the journal is, so that just moves recorded after the capture can satisfy
    // the wait below.
    const std::size_t capturedFrom = State().journal.size();
    // (260, 200) is (140, 130) of the window: outside it and inside the
    // host, so only the capture brings the move there.
    ASSERT_TRUE(SetCursorPos(260, 200));
    EXPECT_TRUE(DispatchUntil([&] { return GotMoveAt(a, 140, 130, capturedFrom); }))
        << "the move outside did not reach the capture window";
    DropCapture();
    SetCursorPos(700, 700);
    DispatchFor(20);
}

TEST_F(Input, KeysGoToTheFocusWindowAndShowInTheKeyState)
{
    WindowHandle host = MakeHost();
    WindowHandle a = Make(ws::Child | ws::Visible, {20, 20, 60, 60}, host);
    GiveFocus(a);
    std::int16_t stateWhileDown = 0;
    // The key state follows the messages taken from the queue, so it has to be read while the
    // press is being handled. After both events have been dispatched, SHIFT counts as up again, as
    // checked further down.
    State().onMessage = [&](const Seen& seen) {
        if (seen.message == wm::KeyDown)
            stateWhileDown = KeyState(vk::Shift);
    };
    Key(VK_SHIFT, true);
    Key(VK_SHIFT, false);
    ASSERT_TRUE(DispatchUntil([&] { return !Of(a, wm::KeyUp).empty(); })) << "the key did not arrive";
    const std::vector<Seen> downs = Of(a, wm::KeyDown);
    ASSERT_EQ(downs.size(), 1U);
    EXPECT_EQ(downs[0].wparam, static_cast<WParam>(vk::Shift));
    // The state is a signed 16-bit value, so a set bit 15 makes it negative.
    EXPECT_LT(stateWhileDown, 0) << "bit 15 of the key state is clear while SHIFT is down";
    EXPECT_GE(KeyState(vk::Shift), 0);
    EXPECT_TRUE(Of(host, wm::KeyDown).empty());
}

TEST_F(Timers, TicksCarryTheIdUntilStopped)
{
    WindowHandle host = MakeHost();
    ASSERT_TRUE(StartTimer(host, 5, 20));
    ASSERT_TRUE(DispatchUntil([&] { return Of(host, wm::Timer).size() >= 3; })) << "fewer than 3 ticks in 2 s";
    for (const Seen& tick : Of(host, wm::Timer))
        EXPECT_EQ(tick.wparam, 5U);
    ASSERT_TRUE(StopTimer(host, 5));
    // Stopping a timer does not remove a tick that is already queued. Those are dispatched first,
    // so that the count taken next can stay fixed.
    DispatchPending();
    const std::size_t ticks = Of(host, wm::Timer).size();
    const ULONGLONG before = GetTickCount64();
    DispatchFor(120);
    // The loop runs at least the time asked for; the tick count it is
    // measured with may step in units of up to 16 ms.
    EXPECT_GE(GetTickCount64() - before, 120U - 16U);
    EXPECT_EQ(Of(host, wm::Timer).size(), ticks);
    // The id no longer names a timer, so stopping it again reports failure.
    EXPECT_FALSE(StopTimer(host, 5));
}

TEST_F(Timers, SettingAnIdAgainRestartsItWithTheNewPeriod)
{
    WindowHandle host = MakeHost();
    ASSERT_TRUE(StartTimer(host, 1, 10));
    // The same window and id replace the running timer instead of adding one. If the 10 ms timer
    // had survived, the wait below would record many ticks.
    ASSERT_TRUE(StartTimer(host, 1, 5000));
    // 300 ms is far from both periods, so scheduling jitter cannot decide it.
    DispatchFor(300);
    EXPECT_TRUE(Of(host, wm::Timer).empty());
    StopTimer(host, 1);
}

TEST_F(Painting, InvalidRectanglesArePaintedOnceThroughTheirUnion)
{
    WindowHandle host = MakeHost();
    const Rect first{10, 10, 20, 30};
    const Rect second{40, 5, 50, 15};
    ASSERT_TRUE(Invalidate(host, &first, false));
    ASSERT_TRUE(Invalidate(host, &second, false));
    ASSERT_TRUE(UpdateNow(host));
    // Two invalid areas lead to one paint with the rectangle around both: left is the smaller of
    // 10 and 40, top of 10 and 5, right the larger of 20 and 50, bottom of 30 and 15.
    ASSERT_EQ(State().paints.size(), 1U);
    const Rect painted = State().paints[0];
    EXPECT_EQ(painted.left, 10);
    EXPECT_EQ(painted.top, 5);
    EXPECT_EQ(painted.right, 50);
    EXPECT_EQ(painted.bottom, 30);

    // With nothing invalid left, neither a direct update nor the message loop brings another
    // paint.
    UpdateNow(host);
    DispatchPending();
    EXPECT_EQ(State().paints.size(), 1U) << "the area stayed invalid after BeginPainting";

    // A null rectangle stands for the whole client area, which is 200 by 200 for this host.
    Invalidate(host, nullptr, false);
    UpdateNow(host);
    ASSERT_EQ(State().paints.size(), 2U);
    EXPECT_EQ(State().paints[1].right, 200);
    EXPECT_EQ(State().paints[1].bottom, 200);
}

TEST_F(Painting, ThePaintSurfaceIsClippedToTheInvalidArea)
{
    WindowHandle host = MakeHost();
    WindowHandle child = Make(ws::Child | ws::Visible, {0, 0, 60, 60}, host);
    // Gets the child's first paint out of the way, so the later update has just the small
    // rectangle to paint.
    UpdateNow(child);
    // This surface is not limited to an invalid area; it is used to lay down the white ground and
    // to read the result.
    SurfaceHandle direct = WindowSurface(child);
    BrushHandle white = NewSolidBrush(MakeColorRef(255, 255, 255));
    FillWithBrush(direct, {0, 0, 60, 60}, white);
    BrushHandle red = NewSolidBrush(MakeColorRef(255, 0, 0));
    State().paintBrush = red;
    const Rect invalid{10, 10, 20, 20};
    Invalidate(child, &invalid, false);
    UpdateNow(child);
    // The brush is taken back before it is deleted below, so a later paint can't use a dead
    // handle.
    State().paintBrush = nullptr;
    EXPECT_EQ(PixelOf(direct, 15, 15), MakeColorRef(255, 0, 0));
    // The right and bottom edges are exclusive: 19 is the last row and column painted, and 20
    // already lies outside.
    EXPECT_EQ(PixelOf(direct, 19, 19), MakeColorRef(255, 0, 0));
    EXPECT_EQ(PixelOf(direct, 20, 15), MakeColorRef(255, 255, 255)) << "painted outside the invalid area";
    EXPECT_EQ(PixelOf(direct, 5, 5), MakeColorRef(255, 255, 255)) << "painted outside the invalid area";
    ReleaseWindowSurface(child, direct);
    Delete(red);
    Delete(white);
}

TEST_F(Painting, HiddenWindowsAreNotPaintedAndChildrenAreUpdatedWithTheirParent)
{
    WindowHandle host = MakeHost();
    // Made without the visible style. Invalidating and updating such a window produces no paint
    // message.
    WindowHandle hidden = Make(ws::Child, {0, 0, 30, 30}, host);
    Invalidate(hidden, nullptr, false);
    UpdateNow(hidden);
    DispatchPending();
    EXPECT_TRUE(Of(hidden, wm::Paint).empty());

    WindowHandle child = Make(ws::Child | ws::Visible, {50, 50, 80, 80}, host);
    // Lets the new child finish its first paint; with the journal cleared after it, the count
    // below covers one invalidation.
    DispatchPending();
    State().journal.clear();
    Invalidate(child, nullptr, false);
    // The update is asked of the host although the invalid window is its child, and the child is
    // painted within the call.
    UpdateNow(host);
    EXPECT_EQ(Of(child, wm::Paint).size(), 1U);
}

}  // namespace
}  // namespace velmora::testing
