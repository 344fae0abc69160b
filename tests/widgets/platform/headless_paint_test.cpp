// Painting, screenshots, the frame and its scroll bars, and the modal
// dialogs of the headless window system.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/plugin_path.h"
#include "tests/widgets/platform/headless_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace hl = platform::headless;

constexpr ColorRef kRed = MakeColorRef(255, 0, 0);
constexpr ColorRef kBlue = MakeColorRef(0, 0, 255);
// Screenshot pixels have opaque alpha in the top byte, then red, green and blue, so they are kept
// apart from the ColorRef values given to brushes.
constexpr std::uint32_t kRedPixel = 0xFFFF0000;
constexpr std::uint32_t kBluePixel = 0xFF0000FF;

// Invalid areas gather until the loop runs and are then painted once. The areas (2, 2, 5, 5) and
// (10, 20, 12, 30) give the bounding rectangle (2, 2, 12, 30).
TEST_F(Headless, PaintWaitsForTheLoopAndCoversTheUnionOfInvalidAreas)
{
    WindowHandle window = MakeChild({0, 0, 50, 40});
    std::vector<PaintRecord> paints;
    Of(window).handlers[wm::Paint] = [&](WindowHandle w, WParam, LParam) -> LResult {
        PaintRecord record{};
        BeginPainting(w, &record);
        paints.push_back(record);
        EndPainting(w, record);
        return 0;
    };
    // Gets the first paint after creation out of the way, so the list holds just the paints asked
    // for below.
    hl::Pump();
    paints.clear();

    const Rect a{2, 2, 5, 5};
    const Rect b{10, 20, 12, 30};
    Invalidate(window, &a, false);
    Invalidate(window, &b, false);
    EXPECT_TRUE(paints.empty());
    hl::Pump();
    ASSERT_EQ(paints.size(), 1U);
    EXPECT_EQ(paints[0].invalid.left, 2);
    EXPECT_EQ(paints[0].invalid.top, 2);
    EXPECT_EQ(paints[0].invalid.right, 12);
    EXPECT_EQ(paints[0].invalid.bottom, 30);
    // Both calls to Invalidate passed false, so no erase was requested.
    EXPECT_EQ(paints[0].erase, 0);

    ShowWindowAs(window, sw::Hide);
    Invalidate(window, nullptr, false);
    ShowWindowAs(host, sw::Hide);
    hl::Pump();
    EXPECT_EQ(paints.size(), 1U) << "hidden windows are not painted";
}

// The erase message is sent from within BeginPainting. The Recorder logs a message before it runs
// the handler, so Paint stands ahead of EraseBackground.
TEST_F(Headless, ErasingAsksTheWindowFirst)
{
    WindowHandle window = MakeChild({0, 0, 50, 40});
    std::vector<PaintRecord> paints;
    Of(window).handlers[wm::Paint] = [&](WindowHandle w, WParam, LParam) -> LResult {
        PaintRecord record{};
        BeginPainting(w, &record);
        paints.push_back(record);
        EndPainting(w, record);
        return 0;
    };
    hl::Pump();
    Of(window).Clear();
    Invalidate(window, nullptr, true);
    // Paints at once, without waiting for Pump.
    UpdateNow(window);
    EXPECT_EQ(Of(window).Messages({wm::Paint, wm::EraseBackground}),
              (std::vector<unsigned>{wm::Paint, wm::EraseBackground}));
    EXPECT_EQ(paints.back().erase, 1) << "nobody erased: the class has no background brush";
}

// The child has the Visible style from the start, but its parent is hidden. Showing the parent is
// enough to get both painted once, with no call to Invalidate.
TEST_F(Headless, ShowingAWindowPaintsItAndItsChildren)
{
    WindowHandle hidden = Make(ws::Popup, {0, 0, 40, 40});
    WindowHandle child = Make(ws::Child | ws::Visible, {0, 0, 10, 10}, hidden);
    hl::Pump();
    EXPECT_EQ(Of(hidden).Count(wm::Paint), 0);
    ShowWindowAs(hidden, sw::Show);
    EXPECT_EQ(Of(hidden).Of(wm::ShowWindow).back().wparam, 1U);
    hl::Pump();
    EXPECT_EQ(Of(hidden).Count(wm::Paint), 1);
    EXPECT_EQ(Of(child).Count(wm::Paint), 1);
}

TEST_F(Headless, ScreenshotComposesVisibleChildrenInZOrder)
{
    PaintWith(Of(host), kBlue);
    WindowHandle child = MakeChild({10, 10, 20, 20});
    PaintWith(Of(child), kRed);
    // Created before covered and therefore above it. They overlap from 110 to 120, so (115, 115)
    // shows cover's blue while (105, 105) shows covered's red.
    WindowHandle cover = MakeChild({110, 110, 130, 130});
    WindowHandle covered = MakeChild({100, 100, 120, 120});
    PaintWith(Of(covered), kRed);
    PaintWith(Of(cover), kBlue);
    // The host was already painted in SetUp, before it had this handler, so a new paint must be
    // requested.
    for (WindowHandle window : {host, child, covered, cover})
        Invalidate(window, nullptr, false);
    hl::Pump();

    hl::Image shot = hl::Screenshot(host);
    ASSERT_EQ(shot.width, 200);
    ASSERT_EQ(shot.height, 200);
    EXPECT_EQ(shot.At(5, 5), kBluePixel);
    EXPECT_EQ(shot.At(10, 10), kRedPixel);
    EXPECT_EQ(shot.At(19, 19), kRedPixel);
    // Right and bottom edges are exclusive: a child ending at 20 has its last pixel at 19.
    EXPECT_EQ(shot.At(20, 20), kBluePixel);
    EXPECT_EQ(shot.At(105, 105), kRedPixel);
    EXPECT_EQ(shot.At(115, 115), kBluePixel);
    // Raising covered changes the next screenshot without a Pump in between, since the composition
    // follows the current order.
    PlaceWindow(covered, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize);
    EXPECT_EQ(hl::Screenshot(host).At(115, 115), kRedPixel);

    ShowWindowAs(child, sw::Hide);
    EXPECT_EQ(hl::Screenshot(host).At(12, 12), kBluePixel);
    const std::string path = ProgramFolder() + "/platform_screenshot.png";
    EXPECT_TRUE(hl::WritePng(shot, path));
    std::remove(path.c_str());
}

// The frame takes 3 pixels on each side and the caption 19 more at the top. A window of 100 by 80
// keeps a client area of 94 by 55, whose origin is at (303, 322) on screen.
TEST_F(Headless, CaptionFrameSurroundsTheClientArea)
{
    WindowHandle framed = Make(ws::Popup | ws::Caption | ws::Visible, {300, 300, 400, 380});
    PaintWith(Of(framed), kRed);
    hl::Pump();
    const Rect client = ClientRectOf(framed);
    EXPECT_EQ(client.right, 100 - 6);
    EXPECT_EQ(client.bottom, 80 - 6 - 19);
    const Point origin = ClientToScreenPoint(framed, {0, 0});
    EXPECT_EQ(origin.x, 303);
    EXPECT_EQ(origin.y, 322);
    const hl::Image shot = hl::Screenshot(framed);
    // The image includes the frame, so client pixel (0, 0) is found at (3, 22), and (10, 10) falls
    // in the caption.
    EXPECT_EQ(shot.At(3, 22), kRedPixel);
    EXPECT_NE(shot.At(10, 10), kRedPixel);

    // y 310 is within the caption, so the press arrives as a non-client message with the hit code
    // in wparam, and no client press follows.
    hl::PressMouse(hl::Button::Left, {350, 310});
    ASSERT_EQ(Of(framed).Count(wm::NcLButtonDown), 1);
    EXPECT_EQ(Of(framed).Of(wm::NcLButtonDown).front().wparam, static_cast<WParam>(ht::Caption));
    EXPECT_EQ(Of(framed).Count(wm::LButtonDown), 0);
}

TEST_F(Headless, ScrollBarsAppearWithTheirRangeAndAnswerPresses)
{
    WindowHandle window = MakeChild({0, 0, 70, 112});
    // Drops the messages from creation, so the one Size counted below comes from the bar taking
    // its 16 pixels.
    Of(window).Clear();
    // The range runs from 0 to 126 and a page covers 112, so there is something to scroll and the
    // bar appears.
    WriteScrollBar(window, sb::Vert, {0, 14 * 9, 112, 0}, sif::Range | sif::Page, true);
    EXPECT_EQ(ClientRectOf(window).right, 70 - 16);
    ASSERT_EQ(Of(window).Count(wm::Size), 1);
    EXPECT_EQ(LowWord(static_cast<std::uintptr_t>(Of(window).Of(wm::Size).front().lparam)), 54);

    // Window point (62, 110) is in the bar, which starts at x 54, on the arrow at the lower end.
    // The press alone yields both the line step and the end of scrolling.
    hl::PressMouse(hl::Button::Left, {100 + 62, 50 + 110});
    const auto scrolls = Of(window).Of(wm::VScroll);
    ASSERT_EQ(scrolls.size(), 2U);
    EXPECT_EQ(LowWord(scrolls[0].wparam), sb::LineDown);
    EXPECT_EQ(LowWord(scrolls[1].wparam), sb::EndScroll);
    // y 90 lies between the thumb, which is at the top, and the lower arrow, so this press pages
    // down.
    hl::PressMouse(hl::Button::Left, {100 + 62, 50 + 90});
    EXPECT_EQ(LowWord(Of(window).Of(wm::VScroll)[2].wparam), sb::PageDown);

    WriteScrollBar(window, sb::Vert, {0, 100, 112, 0}, sif::Range | sif::Page, true);
    EXPECT_EQ(ClientRectOf(window).right, 70) << "a page that covers the range hides the bar";
}

// Writing the style bit leaves the client area as it was; FrameChanged makes the system compute it
// again, and 70 less the 16 of the bar gives 54. The other flags keep position, size and order.
TEST_F(Headless, StyleBitsChangeTheFrameOnlyWithAFrameChange)
{
    WindowHandle window = MakeChild({0, 0, 70, 50});
    const auto style = static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style));
    WriteWindowLong(window, gwl::Style, static_cast<LParam>(style | ws::VScroll));
    EXPECT_EQ(ClientRectOf(window).right, 70);
    PlaceWindow(window, ZOrderTop(), 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::FrameChanged);
    EXPECT_EQ(ClientRectOf(window).right, 54);
}

TEST_F(Headless, MessageBoxesAreRecordedAndAnswered)
{
    EXPECT_EQ(ShowMessageBox(host, "Nome non valido\nImpossibile rinominare il preset", "Warning", mb::Ok), id::Ok);
    // Sets the answer for the next box; the one before it had no script and returned Ok.
    hl::ScriptMessageBoxAnswer(id::Cancel);
    EXPECT_EQ(ShowMessageBox(nullptr, "second", "Error", mb::OkCancel), id::Cancel);
    ASSERT_EQ(hl::MessageBoxes().size(), 2U);
    EXPECT_EQ(hl::MessageBoxes()[0].owner, host);
    EXPECT_EQ(hl::MessageBoxes()[0].text, "Nome non valido\nImpossibile rinominare il preset");
    EXPECT_EQ(hl::MessageBoxes()[0].title, "Warning");
    EXPECT_EQ(hl::MessageBoxes()[1].style, mb::OkCancel);
}

TEST_F(Headless, FileDialogsAnswerFromTheScriptAndCancelOtherwise)
{
    // The filter is a list of NUL-terminated strings closed by an empty one; the literal's own
    // terminator supplies that end. The record shows the separators as bars.
    const FileDialogSpec spec{host, "Setup File (*.dat)\0*.dat\0", "", "Load File", nullptr, ofn::NoChangeDir};
    char path[254] = "";
    hl::ScriptFileDialog(std::string("/tmp/setup.dat"));
    // An empty optional stands for a cancelled dialog. The third call finds no scripted answer
    // left and is cancelled as well.
    hl::ScriptFileDialog(std::nullopt);
    ASSERT_TRUE(AskOpenFileName(spec, path, sizeof path));
    EXPECT_STREQ(path, "/tmp/setup.dat");
    EXPECT_FALSE(AskSaveFileName(spec, path, sizeof path));
    EXPECT_FALSE(AskSaveFileName(spec, path, sizeof path));
    // 300 characters do not fit the buffer of 254, so the call fails. It is still recorded, which
    // makes four dialogs.
    hl::ScriptFileDialog(std::string(300, 'a'));
    EXPECT_FALSE(AskOpenFileName(spec, path, sizeof path)) << "a name longer than the buffer is no answer";

    ASSERT_EQ(hl::FileDialogs().size(), 4U);
    EXPECT_FALSE(hl::FileDialogs()[0].save);
    EXPECT_TRUE(hl::FileDialogs()[1].save);
    EXPECT_EQ(hl::FileDialogs()[0].filter, "Setup File (*.dat)|*.dat");
    EXPECT_EQ(hl::FileDialogs()[0].title, "Load File");
    EXPECT_EQ(hl::FileDialogs()[0].flags, ofn::NoChangeDir);
}

TEST_F(Headless, DestroyedHandlesAreRecognisedAsDead)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    DeleteWindow(window);
    EXPECT_FALSE(IsLiveWindow(window));
    EXPECT_FALSE(PostMessageTo(window, wm::App, 0, 0));
    EXPECT_EQ(SendMessageTo(window, wm::App, 0, 0), 0);
    EXPECT_FALSE(DeleteWindow(window));
    // The one window left is the host.
    EXPECT_EQ(hl::LiveObjects().windows, 1);
}

// While the handler answers Close, the message does not reach DefaultProcedure, which is what
// destroys the window. Erasing the handler lets it through.
TEST_F(Headless, ClosingByDefaultDestroysTheWindow)
{
    WindowHandle window = MakeChild({0, 0, 10, 10});
    Of(window).handlers[wm::Close] = [](WindowHandle, WParam, LParam) -> LResult { return 0; };
    SendMessageTo(window, wm::Close, 0, 0);
    EXPECT_TRUE(IsLiveWindow(window)) << "a procedure that answers WM_CLOSE itself keeps the window";
    Of(window).handlers.erase(wm::Close);
    SendMessageTo(window, wm::Close, 0, 0);
    EXPECT_FALSE(IsLiveWindow(window));
}

}  // namespace
}  // namespace velmora::testing
