/*
 * Drives TextLineFx on the headless platform and judges it by its stored text, its pixels, the
 * focus, the messages the parent window recorded and the counts of live objects. MakeLine builds a
 * line as a child of the fixture's parent window with a fixed ink colour and Arial; the tests then
 * set text, font or place, or send mouse and key input. InkedColumns turns a picture into the
 * first and last column that text has touched. Where input is sent through the queue, Pump has to
 * run before the parent's messages are read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/messages.h"
#include "widgets/text_line_fx.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

constexpr Argb kInk = 0xFF7878FF;

class TextLineTest : public HeadlessWidgetTest {
protected:
    // Font name and size are written straight into the fields, so they have to be in place before
    // the Redraw that follows. The rectangle is in the parent's client coordinates; alignment is 0
    // for left, 1 for centre and 2 for right.
    std::unique_ptr<TextLineFx> MakeLine(Rect rect, std::int32_t alignment, std::int32_t sizePx = 8)
    {
        auto line = std::make_unique<TextLineFx>(kInk, parent->window, rect, alignment);
        std::snprintf(line->fontName, sizeof line->fontName, "%s", "Arial");
        line->fontSize = sizePx;
        line->Redraw(1);
        return line;
    }

    // The columns of the line that differ from the background under it.
    static std::pair<std::int32_t, std::int32_t> InkedColumns(const TextLineFx& line)
    {
        // The screenshot starts at the line's own corner, while the background picture covers the
        // parent's area. The comparison below therefore shifts by windowRect: column 3 of a line
        // at left 100 is checked against background column 103.
        const headless::Image shot = headless::Screenshot(line.window);
        const headless::Image face = headless::SurfacePixels(line.backgroundSurface.surface());
        // Both stay -1 when no pixel differs, which callers can take as no ink. Columns are
        // scanned left to right, so the latest hit is the rightmost one.
        std::int32_t first = -1;
        std::int32_t last = -1;
        for (std::int32_t x = 0; x < shot.width; ++x) {
            for (std::int32_t y = 0; y < shot.height; ++y) {
                if (shot.At(x, y) != face.At(line.windowRect.left + x, line.windowRect.top + y)) {
                    first = first < 0 ? x : first;
                    last = x;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(TextLineTest, FormatsPrintfStyleAndCentres)
{
    auto line = MakeLine({100, 50, 160, 62}, 1);
    line->SetText(1, "%.1f", -12.0);
    EXPECT_STREQ(line->text, "-12.0");
    const auto [first, last] = InkedColumns(*line);
    // Without ink both columns are -1 and the centring check would fail with a meaningless
    // difference of 61, so the test stops here. The line is 60 wide with last column 59: ink from
    // 18 to 41 leaves 18 on either side.
    ASSERT_GE(first, 0);
    // Centred: the margins left and right of the ink differ by at most the
    // one-pixel rounding of the layout plus one of anti-aliasing.
    EXPECT_LE(std::abs(first - (59 - last)), 2) << first << " " << last;
}

TEST_F(TextLineTest, AlignmentPutsTheTextAtEitherEnd)
{
    auto left = MakeLine({100, 50, 200, 62}, 0);
    auto right = MakeLine({100, 70, 200, 82}, 2);
    left->SetText(1, "%s", "12");
    right->SetText(1, "%s", "12");
    EXPECT_LE(InkedColumns(*left).first, 2);
    // The line is 100 columns wide, so its last column is 99 and at most three blank columns may
    // follow the ink.
    EXPECT_GE(InkedColumns(*right).second, 96);
}

// The display enlarges a read-out and raises it while its knob is held: the
// line must look exactly like one made with that font at that place.
TEST_F(TextLineTest, FontAndPlaceSetAfterCreationLookLikeALineMadeThere)
{
    struct Case {
        Rect from;
        Rect to;
        std::int32_t sizePx;
    };
    const Case cases[] = {{{14, 152, 36, 160}, {14, 149, 36, 160}, 8},   // raised and taller
                          {{14, 149, 36, 160}, {14, 152, 36, 160}, 6},   // put back
                          {{0, 19, 22, 27}, {40, 60, 70, 72}, 9}};       // moved and resized
    for (const Case& c : cases) {
        // Each line starts with size 6 whatever the case asks for, so the second case changes only
        // the place and the other two change both font and place.
        auto moved = MakeLine(c.from, 1, 6);
        moved->SetText(1, "%.1f", -17.5);
        moved->SetFont("Arial", c.sizePx, 0);
        moved->SetPlace(c.to, 1);
        const Rect place = WindowRectOf(moved->window);
        // WindowRectOf gives screen coordinates; subtracting the parent's client origin brings
        // them back to the coordinates SetPlace was given.
        const Point origin = ClientToScreenPoint(parent->window, {0, 0});
        EXPECT_EQ(place.left - origin.x, c.to.left);
        EXPECT_EQ(place.top - origin.y, c.to.top);
        EXPECT_EQ(WidthOf(place), WidthOf(c.to));
        EXPECT_EQ(HeightOf(place), HeightOf(c.to));
        auto reference = MakeLine(c.to, 1, c.sizePx);
        reference->SetText(1, "%.1f", -17.5);
        // The reference sits exactly where the moved line is, so its pixels are taken from its
        // back buffer. It is then destroyed and pending messages are pumped before the screenshot,
        // so that it neither covers the moved line nor leaves it unpainted.
        const headless::Image expected = headless::SurfacePixels(reference->backBuffer.surface());
        reference.reset();
        headless::Pump();
        const headless::Image shot = headless::Screenshot(moved->window);
        // The loops below use the bounds of one picture to index both, so the sizes must agree
        // first.
        ASSERT_EQ(shot.width, expected.width);
        ASSERT_EQ(shot.height, expected.height);
        std::int32_t differing = 0;
        for (std::int32_t y = 0; y < shot.height; ++y) {
            for (std::int32_t x = 0; x < shot.width; ++x)
                differing += (shot.At(x, y) & 0xFFFFFF) != (expected.At(x, y) & 0xFFFFFF) ? 1 : 0;
        }
        EXPECT_EQ(differing, 0) << c.to.left << "," << c.to.top;
    }
}

// SHIFT reaches the editor only from the focus window: a read-out must take
// the focus when it is pressed, with either button.
TEST_F(TextLineTest, PressTakesTheFocusSoThatShiftIsReported)
{
    for (const Button button : {Button::Left, Button::Right}) {
        auto line = MakeLine({100, 50, 160, 62}, 1);
        // The focus starts on the parent, so only the click can have moved it to the line.
        GiveFocus(parent->window);
        headless::ClickMouse(button, At(line->window, 5, 4));
        EXPECT_EQ(FocusWindow(), line->window);
        // Drops what the click itself reported, leaving only the messages of the Shift key to
        // count.
        parent->Clear();
        headless::PressKey(vk::Shift);
        headless::ReleaseKey(vk::Shift);
        headless::Pump();
        const auto downs = parent->Of(WN_SHIFTDOWN);
        ASSERT_EQ(downs.size(), 1u);
        EXPECT_EQ(downs[0].lparam, reinterpret_cast<LParam>(line->window));
        EXPECT_EQ(parent->Count(WN_SHIFTUP), 1);
    }
}

TEST_F(TextLineTest, TextOf1023CharactersIsRefused)
{
    auto line = MakeLine({100, 50, 160, 62}, 0);
    line->SetText(1, "%s", "keep");
    // 1022 characters is the longest text taken. One more is refused whole rather than cut short,
    // and the earlier text stays.
    const std::string accepted(1022, 'a');
    line->SetText(1, "%s", accepted.c_str());
    EXPECT_EQ(std::string(line->text), accepted);
    line->SetText(1, "%s", "keep");
    const std::string refused(1023, 'b');
    line->SetText(1, "%s", refused.c_str());
    EXPECT_STREQ(line->text, "keep");
}

TEST_F(TextLineTest, NeighboursShowTheBackgroundContinuously)
{
    auto first = MakeLine({14, 146, 36, 154}, 1, 6);
    // The two lines meet at column 36, where the first ends and the second begins. No text is set,
    // so the parent's columns 14 to 57 must match the background at the same coordinates, with no
    // seam.
    auto second = MakeLine({36, 146, 58, 154}, 1, 6);
    const headless::Image face = headless::SurfacePixels(first->backgroundSurface.surface());
    const headless::Image screen = headless::Screenshot(parent->window);
    for (std::int32_t y = 146; y < 154; ++y) {
        for (std::int32_t x = 14; x < 58; ++x)
            EXPECT_EQ(screen.At(x, y), face.At(x, y)) << x << "," << y;
    }
}

TEST_F(TextLineTest, ShiftWhileFocusedIsReported)
{
    auto line = MakeLine({100, 50, 160, 62}, 0);
    GiveFocus(line->window);
    headless::PressKey(vk::Shift);
    headless::PressKey(vk::Up);
    headless::ReleaseKey(vk::Shift);
    headless::Pump();
    // The whole list is compared, so a message for the Up key pressed in between would fail the
    // test.
    EXPECT_EQ(parent->Messages(), (std::vector<unsigned>{WN_SHIFTDOWN, WN_SHIFTUP}));
    EXPECT_EQ(parent->Of(WN_SHIFTDOWN)[0].lparam, reinterpret_cast<LParam>(line->window));
}

TEST_F(TextLineTest, ClassGoesWithTheLastLine)
{
    auto first = MakeLine({0, 0, 20, 8}, 0);
    auto second = MakeLine({20, 0, 40, 8}, 0);
    first.reset();
    EXPECT_TRUE(FindWindowClass(nullptr, "QV_TEXTLINEFX_Velmora", nullptr));
    second.reset();
    EXPECT_FALSE(FindWindowClass(nullptr, "QV_TEXTLINEFX_Velmora", nullptr));
}

// The display's thirty value lines hold one copy of its face between them.
TEST_F(TextLineTest, LinesShareOneFaceAndTheLastFreesIt)
{
    const headless::ObjectCounts before = headless::LiveObjects();
    auto first = MakeLine({14, 146, 36, 154}, 1, 6);
    // Covers the first line's own bitmaps and the shared face. The second line may add one bitmap
    // of its own, but not a second face.
    const int bitmapsWithOne = headless::LiveObjects().bitmaps;
    auto second = MakeLine({36, 146, 58, 154}, 1, 6);
    EXPECT_EQ(second->backgroundSurface.surface(), first->backgroundSurface.surface());
    EXPECT_EQ(headless::LiveObjects().bitmaps, bitmapsWithOne + 1);
    first.reset();
    second.reset();
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
    EXPECT_EQ(headless::LiveObjects().surfaces, before.surfaces);
}

}  // namespace
}  // namespace velmora::testing
