// Widget behaviour through the window layer alone: messages are sent to the
// widgets' windows as the window manager would deliver them, so the same
// tests run over the headless backend and, cross-built, over real windows
// under Wine.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/widgets/notification_parent.h"
#include "widgets/buttons.h"
#include "widgets/key_forwarding.h"
#include "widgets/list_box.h"
#include "widgets/messages.h"
#include "widgets/module.h"
#include "widgets/sliders.h"
#include "resources/resource_ids.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Runs each test against a parent window that records the notifications it gets. Teardown goes in
// reverse: the parent is destroyed and pending messages are drained while the canvas system still
// runs, and only then is the token handed back.
class PortableWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpWidgetTest();
        token = StartCanvasSystem();
        parent = std::make_unique<NotificationParent>(100, 50, 560, 360);
        DispatchPending();
        // Drops whatever the parent recorded while it was being created, so that tests count from
        // zero.
        parent->Clear();
    }

    void TearDown() override
    {
        parent.reset();
        DispatchPending();
        StopCanvasSystem(token);
        TearDownWidgetTest();
    }

    // Sends at once, without the queue or a real pointer. The position is relative to the window,
    // and keys is the button state a real message would carry, so a move during a drag has to pass
    // LButton itself.
    static void Mouse(WindowHandle window, unsigned message, std::int32_t x, std::int32_t y, WParam keys = 0)
    {
        SendMessageTo(window, message, keys, MakeLParam(x, y));
    }

    // The lparams follow the window manager's layout: a repeat count of 1, and for the release
    // also the two top bits, which mark a key that was down and is going up.
    static void Key(WindowHandle window, int virtualKey)
    {
        SendMessageTo(window, wm::KeyDown, static_cast<WParam>(virtualKey), 1);
        SendMessageTo(window, wm::KeyUp, static_cast<WParam>(virtualKey), static_cast<LParam>(0xC0000001u));
    }

    std::unique_ptr<NotificationParent> parent;
    std::uintptr_t token = 0;
};

// Dragging to x = 40 leaves the face, so state drops to 0 and the release there gives up the
// capture without a click. The second round releases at (6, 6), still on the face, and gives
// exactly one. Pumping before each count catches a click whether it is sent or posted.
TEST_F(PortableWidgetTest, PushButtonClicksOnlyWhenReleasedOverItsFace)
{
    BtnWnd flat(2, resources::kBitmapFlatButton, parent->window, 491, 244);
    ASSERT_NE(flat.window, nullptr);
    Mouse(flat.window, wm::LButtonDown, 5, 5, mk::LButton);
    EXPECT_EQ(flat.state, 1);
    EXPECT_EQ(CaptureWindow(), flat.window);
    Mouse(flat.window, wm::MouseMove, 40, 5, mk::LButton);
    EXPECT_EQ(flat.state, 0);
    Mouse(flat.window, wm::LButtonUp, 40, 5);
    DispatchPending();
    EXPECT_EQ(parent->Count(WN_CLICKED), 0);
    EXPECT_NE(CaptureWindow(), flat.window);

    Mouse(flat.window, wm::LButtonDown, 5, 5, mk::LButton);
    Mouse(flat.window, wm::LButtonUp, 6, 6);
    DispatchPending();
    ASSERT_EQ(parent->Count(WN_CLICKED), 1);
    EXPECT_EQ(parent->Of(WN_CLICKED)[0].lparam, reinterpret_cast<LParam>(flat.window));
}

// The first press and release switch to state 1. If the double-click message counted as another
// press, the button would switch back to 0 and report a second click.
TEST_F(PortableWidgetTest, OnOffButtonIgnoresTheDoubleClickMessage)
{
    ChkWnd bypass(2, resources::kBitmapBypassSwitch, parent->window, 490, 319);
    Mouse(bypass.window, wm::LButtonDown, 5, 5, mk::LButton);
    Mouse(bypass.window, wm::LButtonUp, 5, 5);
    Mouse(bypass.window, wm::LButtonDblClk, 5, 5, mk::LButton);
    Mouse(bypass.window, wm::LButtonUp, 5, 5);
    DispatchPending();
    EXPECT_EQ(bypass.state, 1);
    ASSERT_EQ(parent->Count(WN_CLICKED), 1);
    EXPECT_EQ(parent->Of(WN_CLICKED)[0].wparam, 1);
}

// The knob starts at row 73, the middle of 14 to 132. Moving to 63 adds ten rows, about 3.05;
// moving to 300 clamps at 132, a change of about -21.05, so the two add up to -18. The x of 30 is
// outside the 15-pixel-wide window and makes no difference during a drag.
TEST_F(PortableWidgetTest, SliderDragReportsChangesBetweenItsDragMessages)
{
    SliderPngFx band(4, parent->window, Rect{91, 185, 106, 334}, Rect{6, 14, 9, 132}, -18.0f, 18.0f);
    ASSERT_NE(band.window, nullptr);
    ASSERT_EQ(band.knobY, 73);
    Mouse(band.window, wm::LButtonDown, 8, 73, mk::LButton);
    EXPECT_EQ(band.dragging, 1);
    Mouse(band.window, wm::MouseMove, 8, 63, mk::LButton);
    Mouse(band.window, wm::MouseMove, 30, 300, mk::LButton);
    Mouse(band.window, wm::LButtonUp, 30, 300);
    EXPECT_EQ(band.knobY, 132);
    EXPECT_EQ(band.value, -18.0f);
    EXPECT_EQ(parent->Messages(),
              (std::vector<unsigned>{WN_DRAG, WN_VALUECHANGED, WN_VALUECHANGED, WN_DRAG}));
    const auto changes = parent->Of(WN_VALUECHANGED);
    // Ten rows of 36/118 dB, computed in double and stored as floats.
    EXPECT_NEAR(changes[0].change, 10.0f * 36.0f / 118.0f, 1e-5f);
    EXPECT_NEAR(changes[0].change + changes[1].change, -18.0f, 1e-5f);
    EXPECT_EQ(parent->Of(WN_DRAG)[1].lparam, 0);
}

// Comparing whole lists shows that either way of closing reports WN_LISTCLOSED exactly once.
TEST_F(PortableWidgetTest, PopupStepsAndClosesOnEscapeAndOnFocusLoss)
{
    QVListBox list(420, 201, 3, parent->window, 70);
    list.SetCellText(0, "Flat");
    list.SetCellText(1, "Bass");
    list.SetCellText(2, "Voice");
    list.ShowPopup(true);
    EXPECT_TRUE(IsWindowShown(list.window));
    EXPECT_EQ(FocusWindow(), list.window);
    Key(list.window, vk::Down);
    Key(list.window, vk::Down);
    Key(list.window, vk::Escape);
    DispatchPending();
    EXPECT_EQ(parent->Messages(), (std::vector<unsigned>{WN_ITEMSTEP, WN_ITEMSTEP, WN_LISTCLOSED}));
    EXPECT_FALSE(IsWindowShown(list.window));

    parent->Clear();
    list.ShowPopup(true);
    GiveFocus(parent->window);
    DispatchPending();
    EXPECT_EQ(parent->Messages(), (std::vector<unsigned>{WN_LISTCLOSED}));
    EXPECT_EQ(list.shown, 0);
}

TEST_F(PortableWidgetTest, FieldKeysReachTheOwnerBeforeTheFieldHandlesThem)
{
    QVListBox list(420, 201, 3, parent->window, 70);
    list.hideOnFocusLoss = 0;
    list.ShowPopup(false);
    const WindowSpec spec{ws_ex::None, kEditClass, nullptr, ws::Child | ws::Visible, 0, 0, 70, 14,
                          list.window, moduleInstance, nullptr};
    WindowHandle field = NewWindow(spec);
    ASSERT_NE(field, nullptr);
    WriteWindowText(field, "abc");
    // Puts the caret before the first letter with nothing selected, so that Delete turns abc into
    // bc.
    SendMessageTo(field, em::SetSel, 0, 0);
    InstallKeyForwarding(field);
    parent->Clear();
    SendMessageTo(field, wm::KeyDown, vk::Delete, 1);
    char text[16] = {};
    ReadWindowText(field, text, sizeof text);
    EXPECT_STREQ(text, "bc");
    ASSERT_FALSE(parent->received.empty());
    // Only the front message is checked: the key has to be the first thing the parent hears of,
    // with the command in the high word and the key code in the low one.
    const Notification& first = parent->received.front();
    EXPECT_EQ(first.message, WN_LISTCOMMAND);
    EXPECT_EQ(HighWord(static_cast<std::uintptr_t>(first.wparam)), WN_EDITKEY);
    EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(first.wparam)), vk::Delete);
    RemoveKeyForwarding(field);
    EXPECT_EQ(WindowProperty(field, "AN_WP"), nullptr);
    DeleteWindow(field);
}

// Both buttons use one window class, which has to outlast the first of them and be unregistered
// with the second.
TEST_F(PortableWidgetTest, WindowClassesGoWithTheirLastObject)
{
    auto first = std::make_unique<ChkWnd>(2, resources::kBitmapCutSwitch, parent->window, 491, 270);
    auto second = std::make_unique<ChkWnd>(2, resources::kBitmapCutSwitch, parent->window, 491, 292);
    first.reset();
    EXPECT_TRUE(FindWindowClass(moduleInstance, "QV_MYBTNWND_Velmora", nullptr));
    second.reset();
    EXPECT_FALSE(FindWindowClass(moduleInstance, "QV_MYBTNWND_Velmora", nullptr));
}

}  // namespace
}  // namespace velmora::testing
