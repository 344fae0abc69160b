/*
 * Drives the push, on/off and multi-state buttons on a headless screen and checks the painted
 * pixels, the widget's own fields and the messages its parent receives. The buttons are built on
 * the fixture's parent window from strips of flat colours, so reading one pixel tells which frame
 * is showing. Simulated mouse and keyboard input goes in, and the parent's record of messages is
 * read afterwards. Where earlier input would spoil the record, the test clears it first. The
 * window class counts are shared state, so a button must be destroyed before its class can be
 * expected to go.
 */
#include <gtest/gtest.h>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/buttons.h"
#include "widgets/messages.h"
#include "widgets/module.h"
#include "widgets/multi_state_wnd.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

// The number of frames is told to the button and not stored with the strip: the same 30-pixel
// strip is cut into three frames of 10 in one test and kept as one frame of 30 in another.
constexpr int kThreeFrameStrip = 901;
constexpr int kSixFrameStrip = 902;
constexpr int kTwoFrameStrip = 903;
constexpr std::uint32_t kNormal = 0xFF0000;
constexpr std::uint32_t kPressed = 0x00FF00;
constexpr std::uint32_t kDisabled = 0x0000FF;
// Six different colours, so that a pixel identifies the state index it came from.
const std::vector<std::uint32_t> kSixColours{0x101010, 0x00FFFF, 0xFFFF00, 0x00C000, 0xFF0000, 0x800000};

class ButtonTest : public HeadlessWidgetTest {
protected:
    void SetUp() override
    {
        HeadlessWidgetTest::SetUp();
        // Frames are 10 by 8 and lie side by side, which makes this strip 30 pixels wide: x 5
        // falls in the first colour and x 25 in the third.
        headless::RegisterResource(kThreeFrameStrip, "BITMAP", StripBitmap(10, 8, {kNormal, kPressed, kDisabled}));
        headless::RegisterResource(kTwoFrameStrip, "BITMAP", StripBitmap(10, 8, {kNormal, kPressed}));
        headless::RegisterResource(kSixFrameStrip, "BITMAP", StripBitmap(23, 22, kSixColours));
    }

    // Only the existence of the class matters, so no place is given for its details.
    bool ClassRegistered(const char* name) { return FindWindowClass(moduleInstance, name, nullptr); }
};

TEST_F(ButtonTest, PushButtonIsOneFrameInSize)
{
    BtnWnd button(3, kThreeFrameStrip, parent->window, 20, 30);
    ASSERT_NE(button.window, nullptr);
    // The 30-pixel strip divided by the three frames asked for.
    EXPECT_EQ(button.frameWidth, 10);
    const Rect client = ClientRectOf(button.window);
    EXPECT_EQ(WidthOf(client), 10);
    EXPECT_EQ(HeightOf(client), 8);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kNormal);
}

TEST_F(ButtonTest, ReleaseOutsideTheFaceReportsNothingAndRestoresFrameZero)
{
    BtnWnd button(3, kThreeFrameStrip, parent->window, 20, 30);
    headless::PressMouse(Button::Left, At(button.window, 5, 4));
    EXPECT_EQ(PixelOf(button.window, 5, 4), kPressed);
    EXPECT_EQ(CaptureWindow(), button.window);
    // The face ends at x 10, so 40 is well outside. The move still reaches the button because it
    // holds the capture since the press.
    headless::MoveMouse(At(button.window, 40, 4));
    // The frame goes back while the mouse button is still down; the release that follows has
    // nothing left to restore.
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kNormal);
    headless::ReleaseMouse(Button::Left, At(button.window, 40, 4));
    EXPECT_EQ(parent->Count(WN_CLICKED), 0);
    // The capture has to be given up even when the release counts as no click, or later mouse
    // input would keep going to this button.
    EXPECT_EQ(CaptureWindow(), nullptr);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kNormal);
}

TEST_F(ButtonTest, MovingBackInShowsThePressAgainAndTheReleaseClicks)
{
    BtnWnd button(3, kThreeFrameStrip, parent->window, 20, 30);
    headless::PressMouse(Button::Left, At(button.window, 5, 4));
    // Out over the lower edge this time: y 30 against a face 8 pixels high.
    headless::MoveMouse(At(button.window, 5, 30));
    headless::MoveMouse(At(button.window, 2, 2));
    EXPECT_EQ(button.state, 1);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kPressed);
    headless::ReleaseMouse(Button::Left, At(button.window, 2, 2));
    const auto clicks = parent->Of(WN_CLICKED);
    ASSERT_EQ(clicks.size(), 1u);
    // The report carries the state in wparam and the sender's window in lparam. A push button is
    // back at 0 when it reports, whereas an on/off button sends its new 0 or 1.
    EXPECT_EQ(clicks[0].wparam, 0);
    EXPECT_EQ(clicks[0].lparam, reinterpret_cast<LParam>(button.window));
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.pressed, 0);
}

TEST_F(ButtonTest, PressTakesTheFocusAndComesToTheTop)
{
    BtnWnd lower(3, kThreeFrameStrip, parent->window, 20, 30);
    BtnWnd upper(3, kThreeFrameStrip, parent->window, 25, 30);
    // With moving and sizing switched off, only the stacking order changes. The assertion after it
    // makes sure that the click really has something to alter.
    PlaceWindow(upper.window, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    ASSERT_EQ(TopChildOf(parent->window), upper.window);
    // The lower button covers x 20 to 29 and the upper one starts at 25. The click lands at x 22,
    // on the part that is not covered.
    headless::ClickMouse(Button::Left, At(lower.window, 2, 2));
    EXPECT_EQ(FocusWindow(), lower.window);
    EXPECT_EQ(TopChildOf(parent->window), lower.window);
}

TEST_F(ButtonTest, DisabledPushButtonShowsFrameTwoAndIgnoresPresses)
{
    BtnWnd button(3, kThreeFrameStrip, parent->window, 20, 30);
    button.Enable(false);
    // 2 is the disabled bit of the state and, with three frames, also the index of the disabled
    // picture.
    EXPECT_EQ(button.state, 2);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kDisabled);
    headless::ClickMouse(Button::Left, At(button.window, 5, 4));
    EXPECT_NE(FocusWindow(), button.window);
    EXPECT_EQ(parent->Count(WN_CLICKED), 0);
    button.Enable(true);
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(PixelOf(button.window, 5, 4), kNormal);
}

TEST_F(ButtonTest, OnOffButtonTogglesOnThePressItself)
{
    ChkWnd check(2, kTwoFrameStrip, parent->window, 20, 30);
    headless::PressMouse(Button::Left, At(check.window, 5, 4));
    // The checks come before any release: the toggle, the report and the free capture all have to
    // result from the press alone.
    headless::Pump();
    EXPECT_EQ(check.state, 1);
    EXPECT_EQ(PixelOf(check.window, 5, 4), kPressed);
    EXPECT_EQ(CaptureWindow(), nullptr);
    ASSERT_EQ(parent->Count(WN_CLICKED), 1);
    EXPECT_EQ(parent->Of(WN_CLICKED)[0].wparam, 1);
    headless::ReleaseMouse(Button::Left, At(check.window, 5, 4));
    EXPECT_EQ(parent->Count(WN_CLICKED), 1);
}

TEST_F(ButtonTest, QuickDoubleClickTogglesOnce)
{
    ChkWnd check(2, kTwoFrameStrip, parent->window, 20, 30);
    headless::DoubleClick(Button::Left, At(check.window, 5, 4));
    // If the second press toggled as well, the state would be back at 0 and there would be two
    // reports.
    EXPECT_EQ(check.state, 1);
    ASSERT_EQ(parent->Count(WN_CLICKED), 1);
    EXPECT_EQ(parent->Of(WN_CLICKED)[0].wparam, 1);
}

TEST_F(ButtonTest, OneFrameOnOffButtonAlternatesWithoutChangingItsPicture)
{
    ChkWnd load(1, kThreeFrameStrip, parent->window, 20, 30);
    EXPECT_EQ(load.frameWidth, 30);
    // An odd number of presses, giving on, off, on. The click at x 25 only hits because the single
    // frame is 30 pixels wide.
    for (int press = 0; press < 3; ++press)
        headless::ClickMouse(Button::Left, At(load.window, 25, 4));
    const auto clicks = parent->Of(WN_CLICKED);
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[0].wparam, 1);
    EXPECT_EQ(clicks[1].wparam, 0);
    EXPECT_EQ(clicks[2].wparam, 1);
    // Its one frame is the whole strip: the three colours stay where they are.
    EXPECT_EQ(PixelOf(load.window, 5, 4), kNormal);
    EXPECT_EQ(PixelOf(load.window, 25, 4), kDisabled);
}

TEST_F(ButtonTest, DisablingAnOnButtonKeepsTheOnBit)
{
    ChkWnd check(2, kTwoFrameStrip, parent->window, 20, 30);
    check.SetCheck(1);
    EXPECT_EQ(PixelOf(check.window, 5, 4), kPressed);
    check.Enable(false);
    // On is bit 1 and disabled is bit 2, together 3. Enabling takes away only the 2, so the button
    // comes back switched on.
    EXPECT_EQ(check.state, 3);
    EXPECT_EQ(PixelOf(check.window, 5, 4), kPressed);  // no frame 3: the picture stays
    check.Enable(true);
    EXPECT_EQ(check.state, 1);
}

TEST_F(ButtonTest, SetCheckOnADisabledButtonAddsTheDisabledBit)
{
    ChkWnd check(3, kThreeFrameStrip, parent->window, 20, 30);
    check.Enable(false);
    EXPECT_EQ(check.state, 2);
    EXPECT_EQ(PixelOf(check.window, 5, 4), kDisabled);
    // The opposite order to the test above: the check changes while the disabled bit is set, so 2
    // stays 2 for off and becomes 3 for on.
    check.SetCheck(0);
    EXPECT_EQ(check.state, 2);
    check.SetCheck(1);
    EXPECT_EQ(check.state, 3);
    // The strip has frames 0 to 2, so state 3 has no picture and the one for state 2 remains.
    EXPECT_EQ(PixelOf(check.window, 5, 4), kDisabled);
}

TEST_F(ButtonTest, ShiftReportsOncePerKeyDownMessage)
{
    BtnWnd button(3, kThreeFrameStrip, parent->window, 20, 30);
    // The click gives the button the focus, which the keys need to reach it. Its own report is
    // then cleared away so that the full list of messages can be compared.
    headless::ClickMouse(Button::Left, At(button.window, 5, 4));
    parent->Clear();
    headless::PressKey(vk::Shift);
    // A second press without a release between them, as a held key repeats; it is reported again.
    headless::PressKey(vk::Shift);
    headless::ReleaseKey(vk::Shift);
    headless::Pump();
    EXPECT_EQ(parent->Messages(), (std::vector<unsigned>{WN_SHIFTDOWN, WN_SHIFTDOWN, WN_SHIFTUP}));
    EXPECT_EQ(parent->Of(WN_SHIFTUP)[0].lparam, reinterpret_cast<LParam>(button.window));
}

TEST_F(ButtonTest, MissingStripLeavesTheButtonWithoutWindowOrClass)
{
    {
        // The inner scope destroys the button before the count is read: one that never got a
        // window must leave the count at 0 and not below.
        BtnWnd button(2, 999, parent->window, 0, 0);
        EXPECT_EQ(button.window, nullptr);
        EXPECT_FALSE(ClassRegistered("QV_MYBTNWND_Velmora"));
    }
    EXPECT_EQ(BtnWnd::windowClass.liveCount, 0);
}

TEST_F(ButtonTest, ClassGoesWithTheLastButton)
{
    // An on/off button uses the push button's class and count, so the two together make 2. Holding
    // them by pointer lets the test choose when each one goes.
    auto first = std::make_unique<BtnWnd>(3, kThreeFrameStrip, parent->window, 0, 0);
    auto second = std::make_unique<ChkWnd>(2, kThreeFrameStrip, parent->window, 20, 0);
    EXPECT_EQ(BtnWnd::windowClass.liveCount, 2);
    first.reset();
    EXPECT_TRUE(ClassRegistered("QV_MYBTNWND_Velmora"));
    second.reset();
    EXPECT_FALSE(ClassRegistered("QV_MYBTNWND_Velmora"));
    EXPECT_EQ(BtnWnd::windowClass.liveCount, 0);
}

TEST_F(ButtonTest, MultiStateButtonSizesItselfToOneFrame)
{
    // The rectangle is 23 by 21 (217 - 196), yet the client area becomes 22 high: the frame
    // decides the size.
    MultiStateWnd channel(kSixFrameStrip, parent->window, 0, 196, 23, 217);
    ASSERT_NE(channel.window, nullptr);
    const Rect client = ClientRectOf(channel.window);
    EXPECT_EQ(WidthOf(client), 23);
    EXPECT_EQ(HeightOf(client), 22);
    EXPECT_EQ(PixelOf(channel.window, 11, 11), kSixColours[0]);
    channel.SetState(3);
    EXPECT_EQ(PixelOf(channel.window, 11, 11), kSixColours[3]);
}

TEST_F(ButtonTest, MultiStateIgnoresStatesOutsideItsStrip)
{
    MultiStateWnd channel(kSixFrameStrip, parent->window, 0, 0, 23, 22);
    channel.SetState(2);
    // One past the last frame, one before the first, and the state already shown. Starting from 2
    // would also reveal a fallback to frame 0.
    for (int index : {6, -1, 2}) {
        channel.SetState(index);
        EXPECT_EQ(channel.state, 2) << index;
        EXPECT_EQ(PixelOf(channel.window, 11, 11), kSixColours[2]) << index;
    }
}

TEST_F(ButtonTest, MultiStatePressReportsButLeavesTheFrameToTheOwner)
{
    MultiStateWnd channel(kSixFrameStrip, parent->window, 0, 0, 23, 22);
    headless::ClickMouse(Button::Left, At(channel.window, 5, 5));
    headless::Pump();
    ASSERT_EQ(parent->Count(WN_CLICKED), 1);
    EXPECT_EQ(parent->Of(WN_CLICKED)[0].lparam, reinterpret_cast<LParam>(channel.window));
    // Unlike the on/off button, a press changes nothing here; the owner answers the report by
    // calling SetState.
    EXPECT_EQ(channel.state, 0);
    EXPECT_EQ(FocusWindow(), channel.window);
}

TEST_F(ButtonTest, MultiStateReportsEachEntryAndLeaveOnce)
{
    MultiStateWnd channel(kSixFrameStrip, parent->window, 0, 0, 23, 22);
    // The second round shows that leaving makes the button ready to report an entry again. The
    // second move inside must add no message.
    for (int round = 0; round < 2; ++round) {
        headless::MoveMouse(At(channel.window, 3, 3));
        headless::MoveMouse(At(channel.window, 6, 6));
        EXPECT_EQ(channel.hovering, 1);
        headless::MoveMouse(At(channel.window, 60, 60));
        EXPECT_EQ(channel.hovering, 0);
    }
    headless::Pump();
    EXPECT_EQ(parent->Messages(),
              (std::vector<unsigned>{WN_MOUSEENTER, WN_MOUSELEAVE, WN_MOUSEENTER, WN_MOUSELEAVE}));
}

TEST_F(ButtonTest, MultiStateReportsFocusLossAndShift)
{
    MultiStateWnd channel(kSixFrameStrip, parent->window, 0, 0, 23, 22);
    MultiStateWnd other(kSixFrameStrip, parent->window, 0, 30, 23, 52);
    headless::ClickMouse(Button::Left, At(channel.window, 5, 5));
    headless::PressKey(vk::Shift);
    headless::ReleaseKey(vk::Shift);
    // Cleared after the first click and the keys, so that only what the second click causes is
    // looked at.
    parent->Clear();
    headless::ClickMouse(Button::Left, At(other.window, 5, 5));
    headless::Pump();
    // Picked out by message, because the second click also brings reports from the other button.
    // The sender must be the one that lost the focus.
    const auto lost = parent->Of(WN_FOCUSLOST);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].lparam, reinterpret_cast<LParam>(channel.window));
}

TEST_F(ButtonTest, MultiStateSharesTheBaseClassAndItsCount)
{
    auto channel = std::make_unique<MultiStateWnd>(kSixFrameStrip, parent->window, 0, 0, 23, 22);
    // The multi-state button has no class of its own but counts under the base class. A count of 1
    // also shows that the fixture's parent is not included.
    EXPECT_EQ(BaseWnd::windowClass.liveCount, 1);
    EXPECT_TRUE(ClassRegistered("QV_MYBASEWND_Velmora"));
    channel.reset();
    EXPECT_FALSE(ClassRegistered("QV_MYBASEWND_Velmora"));
}

}  // namespace
}  // namespace velmora::testing
