// Input routing, focus, capture, mouse tracking, keys and timers of the
// headless window system.

#include <gtest/gtest.h>

#include "tests/widgets/platform/headless_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace hl = platform::headless;

// Unpacks x from the low word and y from the high word. Both are read as signed, since a captured
// pointer can lie left of or above the client origin.
Point ClientPoint(const Received& r)
{
    return {SignedLowWord(static_cast<std::uintptr_t>(r.lparam)), SignedHighWord(static_cast<std::uintptr_t>(r.lparam))};
}

// A sent message runs before SendMessageTo returns, while a posted one waits for Pump. App + 2 is
// therefore seen first although App + 1 was posted earlier.
TEST_F(Headless, TheSpyTellsSentFromDispatchedMessages)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    std::vector<hl::MessageRecord> seen;
    hl::SetMessageSpy([&](const hl::MessageRecord& r) {
        // Messages below wm::App are dropped so that system traffic to the window cannot disturb
        // the count of two.
        if (r.window == window && r.message >= wm::App)
            seen.push_back(r);
    });
    PostMessageTo(window, wm::App + 1, 7, 8);
    SendMessageTo(window, wm::App + 2, 0, 0);
    hl::Pump();
    // The spy holds references to locals of this test, so it is removed before they go out of
    // scope.
    hl::SetMessageSpy(nullptr);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].message, wm::App + 2);
    EXPECT_TRUE(seen[0].sent);
    EXPECT_EQ(seen[1].message, wm::App + 1);
    EXPECT_FALSE(seen[1].sent);
    EXPECT_EQ(seen[1].wparam, 7U);
    EXPECT_EQ(seen[1].lparam, 8);
}

// Of two overlapping siblings, the one created first lies on top. With the host at (100, 50),
// above covers x 140 to 190 and y 90 to 140 on screen, and below covers x 110 to 160 and y 60 to
// 110. The point (145, 95) is in both and becomes (5, 5) in above.
TEST_F(Headless, PressGoesToTheTopmostEnabledWindowUnderThePoint)
{
    WindowHandle above = MakeChild({40, 40, 90, 90});
    WindowHandle below = MakeChild({10, 10, 60, 60});
    hl::PressMouse(hl::Button::Left, {145, 95});
    ASSERT_EQ(Of(above).Count(wm::LButtonDown), 1);
    EXPECT_EQ(Of(below).Count(wm::LButtonDown), 0);
    const Point p = ClientPoint(Of(above).Of(wm::LButtonDown).front());
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(Of(above).Of(wm::LButtonDown).front().wparam & mk::LButton, mk::LButton);
    hl::ReleaseMouse(hl::Button::Left, {145, 95});
    // The button mask describes the state after the event, so the bit is set on the press and
    // clear on the release.
    EXPECT_EQ(Of(above).Of(wm::LButtonUp).front().wparam & mk::LButton, 0U);

    // (115, 65) lies in below but outside above, which starts at x 140.
    hl::PressMouse(hl::Button::Right, {115, 65});
    EXPECT_EQ(Of(below).Count(wm::RButtonDown), 1);
    hl::ReleaseMouse(hl::Button::Right, {115, 65});

    EnableWindowInput(above, false);
    // Cleared so that the zero expected for the host speaks of the next press alone; the count of
    // 1 for above is still the first press.
    Of(host).Clear();
    hl::PressMouse(hl::Button::Left, {145, 95});
    EXPECT_EQ(Of(above).Count(wm::LButtonDown), 1);
    EXPECT_EQ(Of(host).Count(wm::LButtonDown), 0);
}

// The point (230, 180) lies inside other, yet the captor gets the messages. Its client origin is
// (110, 60) on screen, so the point arrives as (120, 120), well outside its own 20 by 20 area.
TEST_F(Headless, CaptureTakesEveryMouseMessageInItsOwnCoordinates)
{
    WindowHandle captor = MakeChild({10, 10, 30, 30});
    WindowHandle other = MakeChild({100, 100, 150, 150});
    TakeCapture(captor);
    hl::MoveMouse({230, 180});
    hl::PressMouse(hl::Button::Left, {230, 180});
    EXPECT_EQ(Of(other).Count(wm::MouseMove), 0);
    EXPECT_EQ(Of(other).Count(wm::LButtonDown), 0);
    ASSERT_EQ(Of(captor).Count(wm::LButtonDown), 1);
    const Point p = ClientPoint(Of(captor).Of(wm::LButtonDown).front());
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 120);
    // Without capture the release is routed by position again and reaches other.
    DropCapture();
    hl::ReleaseMouse(hl::Button::Left, {230, 180});
    EXPECT_EQ(Of(other).Count(wm::LButtonUp), 1);
}

TEST_F(Headless, DoubleClickNeedsTheClassStyle)
{
    // Class style 0 leaves out the double-click flag, so the second press on such a window stays
    // an ordinary LButtonDown.
    ASSERT_TRUE(Recorder::RegisterTestClass(nullptr, 0, "VELMORA_TEST_PLAIN"));
    WindowHandle withDoubles = MakeChild({0, 0, 20, 20});
    // MakeChild takes no class name, so Create is called directly. The Recorder still goes into
    // the fixture's list, which keeps it alive as long as the window.
    recorders.push_back(std::make_unique<Recorder>());
    WindowHandle plain = recorders.back()->Create(ws::Child | ws::Visible, {50, 0, 70, 20}, host, nullptr,
                                                  "VELMORA_TEST_PLAIN");
    ASSERT_NE(plain, nullptr);
    hl::DoubleClick(hl::Button::Left, {105, 55});
    EXPECT_EQ(Of(withDoubles).Messages({wm::LButtonDown, wm::LButtonUp, wm::LButtonDblClk}),
              (std::vector<unsigned>{wm::LButtonDown, wm::LButtonUp, wm::LButtonDblClk, wm::LButtonUp}));
    hl::DoubleClick(hl::Button::Left, {155, 55});
    EXPECT_EQ(Of(plain).Messages({wm::LButtonDown, wm::LButtonDblClk}),
              (std::vector<unsigned>{wm::LButtonDown, wm::LButtonDown}));
}

// A tracking request is used up by one leave message. Moving within tracked, from (115, 65) to
// (120, 70), reports nothing; entering neighbour at (145, 65) reports the leave, and the later
// move to (250, 200) adds none.
TEST_F(Headless, MouseLeaveIsReportedOnceWhenThePointerLeaves)
{
    WindowHandle tracked = MakeChild({10, 10, 30, 30});
    WindowHandle neighbour = MakeChild({40, 10, 60, 30});
    hl::MoveMouse({115, 65});
    ASSERT_TRUE(TrackMouse(tracked, tme::Leave, 0));
    hl::MoveMouse({120, 70});
    EXPECT_EQ(Of(tracked).Count(wm::MouseLeave), 0);
    hl::MoveMouse({145, 65});
    EXPECT_EQ(Of(tracked).Count(wm::MouseLeave), 1);
    EXPECT_EQ(Of(neighbour).Count(wm::MouseMove), 1);
    hl::MoveMouse({250, 200});
    EXPECT_EQ(Of(tracked).Count(wm::MouseLeave), 1);

    // The pointer is already outside at (250, 200), so a new request is answered with a leave
    // message once the loop runs.
    TrackMouse(tracked, tme::Leave, 0);
    hl::Pump();
    EXPECT_EQ(Of(tracked).Count(wm::MouseLeave), 2);
}

// Movement restarts the hover time. The move at 60 ms starts a new wait of 100 ms, so 99 ms more
// is too short and the next one completes it. The reported point is the resting place: (116, 66)
// less the window origin (110, 60) gives (6, 6).
TEST_F(Headless, HoverIsReportedAfterThePointerRested)
{
    WindowHandle tracked = MakeChild({10, 10, 30, 30});
    hl::MoveMouse({115, 65});
    TrackMouse(tracked, tme::Hover | tme::Leave, 100);
    hl::AdvanceClock(60);
    hl::MoveMouse({116, 66});
    hl::AdvanceClock(99);
    EXPECT_EQ(Of(tracked).Count(wm::MouseHover), 0);
    hl::AdvanceClock(1);
    ASSERT_EQ(Of(tracked).Count(wm::MouseHover), 1);
    const Point p = ClientPoint(Of(tracked).Of(wm::MouseHover).front());
    EXPECT_EQ(p.x, 6);
    EXPECT_EQ(p.y, 6);
    // Hover is also reported once per request, however long the pointer stays.
    hl::AdvanceClock(500);
    EXPECT_EQ(Of(tracked).Count(wm::MouseHover), 1);
}

// In 1000 ms the 120 ms timer fires eight times, the last at 8 * 120 = 960, and the 1000 ms timer
// fires once, which makes nine ticks in order of due time.
TEST_F(Headless, TimersFireAtTheirDueTimesOnTheVirtualClock)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    std::vector<std::pair<std::uintptr_t, std::uint64_t>> ticks;
    Of(window).handlers[wm::Timer] = [&](WindowHandle, WParam id, LParam) -> LResult {
        ticks.emplace_back(id, hl::NowMs());
        return 0;
    };
    StartTimer(window, 1, 120);
    StartTimer(window, 5, 1000);
    hl::AdvanceClock(1000);
    ASSERT_EQ(ticks.size(), 9U);
    EXPECT_EQ(ticks[0], (std::pair<std::uintptr_t, std::uint64_t>{1, 120}));
    EXPECT_EQ(ticks[7], (std::pair<std::uintptr_t, std::uint64_t>{1, 960}));
    EXPECT_EQ(ticks[8], (std::pair<std::uintptr_t, std::uint64_t>{5, 1000}));

    // Timer 1 is set at 1000 and would be due at 1120. Setting it again at 1100 moves that to
    // 1220, so nothing fires up to 1200; timer 5 is next due at 2000.
    ticks.clear();
    StartTimer(window, 1, 120);
    hl::AdvanceClock(100);
    StartTimer(window, 1, 120);
    hl::AdvanceClock(100);
    EXPECT_TRUE(ticks.empty()) << "setting a timer again restarts its period";
    // Deleting the window also removes its two running timers.
    DeleteWindow(window);
    EXPECT_EQ(hl::LiveObjects().timers, 0);
}

// Left running, the timer would fire five times in 5000 ms. The clock advances in one call, so the
// stop has to take effect between due times.
TEST_F(Headless, ATimerKilledInItsHandlerFiresOnce)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    Of(window).handlers[wm::Timer] = [](WindowHandle w, WParam id, LParam) -> LResult {
        StopTimer(w, id);
        return 0;
    };
    StartTimer(window, 5, 1000);
    hl::AdvanceClock(5000);
    EXPECT_EQ(Of(window).Count(wm::Timer), 1);
}

// Hiding or destroying the focus window passes the focus to its parent, whereas disabling it
// leaves no focus window.
TEST_F(Headless, FocusLeavesAHiddenOrDestroyedWindowForItsParent)
{
    WindowHandle child = MakeChild({0, 0, 10, 10});
    GiveFocus(child);
    ShowWindowAs(child, sw::Hide);
    EXPECT_EQ(FocusWindow(), host);
    EXPECT_EQ(Of(child).Count(wm::KillFocus), 1);

    ShowWindowAs(child, sw::Show);
    GiveFocus(child);
    DeleteWindow(child);
    EXPECT_EQ(FocusWindow(), host);

    WindowHandle other = MakeChild({0, 0, 10, 10});
    GiveFocus(other);
    EnableWindowInput(other, false);
    EXPECT_EQ(FocusWindow(), nullptr);
}

TEST_F(Headless, ShowingOrPressingATopLevelWindowActivatesIt)
{
    EXPECT_EQ(hl::ActiveWindow(), host);
    EXPECT_EQ(FocusWindow(), host) << "the shown host was activated and took the focus";

    // ShowNa shows the popup without activating it, so the host stays active.
    WindowHandle quiet = Make(ws::Popup, {500, 500, 540, 540}, host);
    ShowWindowAs(quiet, sw::ShowNa);
    EXPECT_EQ(hl::ActiveWindow(), host);

    // For a popup the parent argument names its owner, and the rectangle stays in screen
    // coordinates.
    WindowHandle owned = Make(ws::Popup, {400, 50, 450, 100}, host);
    WindowHandle inner = Make(ws::Child | ws::Visible, {0, 0, 10, 10}, owned);
    ShowWindowAs(owned, sw::Show);
    EXPECT_EQ(hl::ActiveWindow(), owned);
    EXPECT_EQ(FocusWindow(), owned);
    EXPECT_EQ(Of(host).Of(wm::Activate).back().wparam, wa::Inactive);

    // Puts the focus inside owned, so the click on the host has to move both activation and focus.
    GiveFocus(inner);
    hl::ClickMouse(hl::Button::Left, {150, 100});
    EXPECT_EQ(hl::ActiveWindow(), host);
    EXPECT_EQ(Of(host).Of(wm::Activate).back().wparam, wa::ClickActive);
    EXPECT_EQ(FocusWindow(), host);

    // This point falls on inner, at x 400 to 410 and y 50 to 60; pressing a child activates the
    // top-level window that holds it.
    hl::ClickMouse(hl::Button::Left, {405, 55});
    EXPECT_EQ(hl::ActiveWindow(), owned);
    ShowWindowAs(owned, sw::Hide);
    EXPECT_EQ(hl::ActiveWindow(), host) << "the owner takes over from a hidden popup";
    EXPECT_EQ(FocusWindow(), host);
}

TEST_F(Headless, KeysGoToTheFocusWindowWithTheirState)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    // Key state is tracked even when no window has the focus to receive the message. A plain Shift
    // also counts as the left one, and a negative state means the key is down.
    GiveFocus(nullptr);
    hl::PressKey(vk::Shift);
    EXPECT_EQ(Of(window).Count(wm::KeyDown), 0) << "no focus, no key";
    EXPECT_EQ(Of(host).Count(wm::KeyDown), 0);
    EXPECT_LT(KeyState(vk::Shift), 0);
    EXPECT_LT(KeyState(vk::LShift), 0);
    hl::ReleaseKey(vk::Shift);
    EXPECT_EQ(KeyState(vk::Shift), 0);

    GiveFocus(window);
    hl::PressKey(vk::RShift);
    hl::ReleaseKey(vk::RShift);
    ASSERT_EQ(Of(window).Count(wm::KeyDown), 1);
    // The message carries the general Shift code even though the right key was pressed.
    EXPECT_EQ(Of(window).Of(wm::KeyDown).front().wparam, static_cast<WParam>(vk::Shift));
    const auto upData = static_cast<std::uint32_t>(Of(window).Of(wm::KeyUp).front().lparam);
    // The top two bits of a key-up are both set: bit 30 says the key was down before, bit 31 that
    // it is being released.
    EXPECT_EQ(upData >> 30, 3U);

    hl::PressKey('A');
    hl::ReleaseKey('A');
    ASSERT_EQ(Of(window).Count(wm::Char), 1);
    // KeyDown carries the key code 'A', while Char carries the lower-case letter because Shift is
    // up by now.
    EXPECT_EQ(Of(window).Of(wm::Char).front().wparam, static_cast<WParam>('a'));
    EXPECT_EQ(Of(window).Messages({wm::KeyDown, wm::Char}).back(), wm::Char);
}

// The point (150, 150) is over the host and outside the child, which shows that the wheel follows
// the focus. The turn is in the high word of wparam, and lparam holds screen coordinates, hence
// 150 and not 50.
TEST_F(Headless, WheelGoesToTheFocusWindowAndUpToItsParent)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    GiveFocus(window);
    hl::TurnWheel({150, 150}, -120);
    ASSERT_EQ(Of(window).Count(wm::MouseWheel), 1);
    const Received wheel = Of(window).Of(wm::MouseWheel).front();
    EXPECT_EQ(SignedHighWord(wheel.wparam), -120);
    EXPECT_EQ(SignedLowWord(static_cast<std::uintptr_t>(wheel.lparam)), 150);
    EXPECT_EQ(Of(host).Count(wm::MouseWheel), 1) << "default processing hands the wheel to the parent";
}

// Reports a key press to the parent as a Command message, with the key in the low word and 0x8067
// in the high word, before passing the message on. The replaced procedure is read from the AN_WP
// property; until that is set, messages go to DefaultProcedure.
LResult VELMORA_WINDOW_PROC ForwardingProcedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::KeyDown)
        SendMessageTo(ParentOf(window), wm::Command, MakeWParam(static_cast<std::uint16_t>(wparam), 0x8067), lparam);
    auto previous = reinterpret_cast<WindowProc>(WindowProperty(window, "AN_WP"));
    return previous != nullptr ? CallProcedure(previous, window, message, wparam, lparam)
                               : DefaultProcedure(window, message, wparam, lparam);
}

TEST_F(Headless, EditControlTakesTypingAndASubclassSeesKeysFirst)
{
    // The numbers are position and size, not edges: 70 by 14 at the host's origin. No Recorder is
    // attached, so Of cannot be used on this window.
    const WindowSpec spec{0, kEditClass, "", ws::Child | ws::Visible, 0, 0, 70, 14, host, nullptr, nullptr};
    WindowHandle edit = NewWindow(spec);
    ASSERT_NE(edit, nullptr);
    auto previous = WriteWindowLong(edit, gwl::WndProc, reinterpret_cast<LParam>(&ForwardingProcedure));
    SetWindowProperty(edit, "AN_WP", reinterpret_cast<void*>(previous));

    hl::ClickMouse(hl::Button::Left, {105, 55});
    ASSERT_EQ(FocusWindow(), edit) << "an edit control takes the focus when pressed";
    hl::TypeText("Flat 2");
    char text[64] = {};
    ReadWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Flat 2");

    std::vector<std::uint16_t> commandKeys;
    for (const Received& r : Of(host).Of(wm::Command)) {
        // The edit control's own notifications reach the host as Command too; the high word tells
        // the forwarded keys apart.
        if (HighWord(r.wparam) == 0x8067)
            commandKeys.push_back(LowWord(r.wparam));
    }
    // These are key codes, not characters, so the letters are upper case; no Shift press is among
    // them despite the capital F.
    EXPECT_EQ(commandKeys, (std::vector<std::uint16_t>{'F', 'L', 'A', 'T', vk::Space, '2'}));

    // Typing replaces the selection: "x", then Left and y give "yx", End and two Backs empty the
    // text, and z is left.
    SelectAllText(edit);
    hl::TypeText("x");
    hl::PressKey(vk::Left);
    hl::TypeText("y");
    hl::PressKey(vk::End);
    hl::PressKey(vk::Back);
    hl::PressKey(vk::Back);
    hl::TypeText("z");
    ReadWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "z");
    bool changed = false;
    for (const Received& r : Of(host).Of(wm::Command))
        changed = changed || HighWord(r.wparam) == en::Change;
    EXPECT_TRUE(changed);
    // The old procedure goes back before the property is removed; in the other order
    // ForwardingProcedure would briefly have nothing to forward to.
    WriteWindowLong(edit, gwl::WndProc, previous);
    RemoveWindowProperty(edit, "AN_WP");
}

}  // namespace
}  // namespace velmora::testing
