// The GDI+ canvas: anti-aliased fills, the world transform and clip, pens in
// world units, pictures from "PNG" resources and text in a named family,
// read back from a memory surface.

#include <objbase.h>
#include <gdiplus.h>

#include <cstdlib>

#include "tests/widgets/platform_win32/fixture_ids.h"
#include "tests/widgets/platform_win32/pixels.h"
#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

// An Argb value has its alpha in the top byte, so 0xFF there means fully opaque. A ColorRef has no
// alpha and keeps red in its lowest byte, so the two types can't be swapped for one another.
constexpr Argb kOpaqueBlack = 0xFF000000;

// Keeps GDI+ running for the length of each test: it starts after the base fixture is set up and
// stops before that is torn down. Canvases, brushes, pens and pictures made in a test have to be
// deleted before the test returns, while the session is still open.
class Canvas : public Win32Test {
protected:
    void SetUp() override
    {
        Win32Test::SetUp();
        token = StartCanvasSystem();
        // A fatal failure in SetUp keeps the test body from running, so no test draws without a
        // started canvas system.
        ASSERT_NE(token, 0U);
    }
    void TearDown() override
    {
        StopCanvasSystem(token);
        Win32Test::TearDown();
    }

    // Pixels that are neither background nor ink: what anti-aliasing adds.
    static int Blended(const OffscreenPicture& picture)
    {
        int blended = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const ColorRef pixel = PixelOf(picture.surface, x, y);
                // Compares with exact white and exact black, so the count means something only for
                // black ink on a white background.
                if (pixel != kWhite && pixel != kBlack)
                    ++blended;
            }
        }
        return blended;
    }

    std::uintptr_t token = 0;
};

// Picks one byte of a ColorRef: shift 0 is red, 8 is green and 16 is blue. For 0x00FF7F7F that
// gives 127, 127 and 255.
int Channel(ColorRef color, int shift) { return static_cast<int>((color >> shift) & 0xFF); }

// Wine's ntdll exports this function and the one of Windows does not. The module is loaded in
// every process, so its handle can be asked for without loading it first.
bool RunsOnWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// Asks GDI+ for the mode instead of looking at pixels, so the switch is checked even where the
// rasteriser ignores it and the next test is skipped.
TEST_F(Canvas, AntiAliasingIsTheCanvasSmoothingMode)
{
    OffscreenPicture picture(nullptr, 4, 4, kWhite);
    CanvasHandle canvas = NewCanvas(picture.surface);
    ASSERT_NE(canvas, nullptr);
    auto* graphics = reinterpret_cast<Gdiplus::GpGraphics*>(canvas);
    // Starts from the invalid mode, so a query that fails can't be mistaken for one of the
    // expected answers.
    Gdiplus::SmoothingMode mode = Gdiplus::SmoothingModeInvalid;
    SetAntiAlias(canvas, true);
    Gdiplus::DllExports::GdipGetSmoothingMode(graphics, &mode);
    EXPECT_EQ(mode, Gdiplus::SmoothingModeAntiAlias);
    SetAntiAlias(canvas, false);
    Gdiplus::DllExports::GdipGetSmoothingMode(graphics, &mode);
    EXPECT_EQ(mode, Gdiplus::SmoothingModeNone);
    DeleteCanvas(canvas);
}

TEST_F(Canvas, AntiAliasingBlendsTheEdgesOfASlantedFill)
{
    if (RunsOnWine())
        GTEST_SKIP() << "Wine's GDI+ fills polygons without anti-aliasing whatever the smoothing mode";
    // The slanted side runs from (36, 4) to (4, 30). At y = 10 it is near x = 28.6, so (10, 10) is
    // inside; at y = 25 it is near x = 10.2, so (30, 25) is outside. Both points are far enough
    // from the edge to be pure colours in either mode.
    const PointF triangle[] = {{4.0F, 4.0F}, {36.0F, 4.0F}, {4.0F, 30.0F}};
    CanvasBrushHandle brush = NewCanvasBrush(kOpaqueBlack);
    for (bool antiAlias : {true, false}) {
        OffscreenPicture picture(nullptr, 40, 34, kWhite);
        CanvasHandle canvas = NewCanvas(picture.surface);
        ASSERT_NE(canvas, nullptr);
        SetAntiAlias(canvas, antiAlias);
        FillPolygon(canvas, brush, triangle, 3);
        // The canvas is deleted before the pixels are read, which ends its drawing on the surface.
        DeleteCanvas(canvas);
        Snapshot(picture, antiAlias ? "canvas_fill_antialiased" : "canvas_fill_aliased");
        EXPECT_EQ(PixelOf(picture.surface, 10, 10), kBlack);
        EXPECT_EQ(PixelOf(picture.surface, 30, 25), kWhite);
        if (antiAlias)
            EXPECT_GT(Blended(picture), 10) << "the slanted edge has no blended pixels";
        else
            EXPECT_EQ(Blended(picture), 0) << "aliased filling blended pixels";
    }
    DeleteCanvasBrush(brush);
}

TEST_F(Canvas, FillsTheInsideOfAPolygonByTheWindingRule)
{
    // A five-pointed star drawn in one stroke: its centre pentagon is
    // wound twice, which the winding rule fills and the alternate rule
    // leaves empty.
    const PointF star[] = {{20.0F, 2.0F}, {31.0F, 36.0F}, {2.0F, 15.0F}, {38.0F, 15.0F}, {9.0F, 36.0F}};
    OffscreenPicture picture(nullptr, 40, 40, kWhite);
    CanvasHandle canvas = NewCanvas(picture.surface);
    // Made blue and then recoloured, so the black pixels below also prove that the new colour
    // reached an existing brush.
    CanvasBrushHandle brush = NewCanvasBrush(0xFF0000FF);
    SetBrushColour(brush, kOpaqueBlack);
    FillPolygon(canvas, brush, star, 5);
    DeleteCanvas(canvas);
    DeleteCanvasBrush(brush);
    Snapshot(picture, "canvas_star");
    // Three samples: the centre pentagon, the upper tip, which is wound once, and a row below the
    // lowest points at y = 36.
    EXPECT_EQ(PixelOf(picture.surface, 20, 22), kBlack) << "the twice-wound centre is empty";
    EXPECT_EQ(PixelOf(picture.surface, 20, 6), kBlack);
    EXPECT_EQ(PixelOf(picture.surface, 20, 37), kWhite);
}

TEST_F(Canvas, PrependedStepsApplyToWorldPointsFirstAndTheClipIsInWorldUnits)
{
    OffscreenPicture picture(nullptr, 60, 60, kWhite);
    CanvasHandle canvas = NewCanvas(picture.surface);
    SetAntiAlias(canvas, false);
    ResetTransform(canvas);
    // The step prepended last acts first: a point is scaled, then moved, so (5, 5) becomes (10,
    // 15) and then (20, 35). In the opposite order the corner (0, 0) would land on (20, 60), below
    // the surface.
    PrependTranslate(canvas, 10.0F, 20.0F);
    PrependScale(canvas, 2.0F, 3.0F);
    // World (0, 0)-(5, 5) lands on device (10, 20)-(20, 35).
    const PointF square[] = {{0.0F, 0.0F}, {5.0F, 0.0F}, {5.0F, 5.0F}, {0.0F, 5.0F}};
    CanvasBrushHandle brush = NewCanvasBrush(kOpaqueBlack);
    FillPolygon(canvas, brush, square, 4);
    const InkArea filled = Ink(picture.surface, {0, 0, 60, 60}, kWhite);
    EXPECT_EQ(filled.bounds.left, 10);
    EXPECT_EQ(filled.bounds.top, 20);
    EXPECT_EQ(filled.bounds.right, 20);
    EXPECT_EQ(filled.bounds.bottom, 35);

    // A clip of world (10, 0)-(15, 3) is device (30, 20)-(40, 29).
    SetClipRect(canvas, {10.0F, 0.0F, 5.0F, 3.0F});
    // On the device this reaches from (10, -10) to (90, 140), past the surface on three sides. To
    // the right of the first square, the clip is therefore the one thing that can bound the ink.
    const PointF wide[] = {{0.0F, -10.0F}, {40.0F, -10.0F}, {40.0F, 40.0F}, {0.0F, 40.0F}};
    FillPolygon(canvas, brush, wide, 4);
    DeleteCanvas(canvas);
    Snapshot(picture, "canvas_transform_clip");
    // The scan starts at column 21 to leave out the square drawn earlier, which ends at 20. The
    // clip begins at 30, so none of its ink is lost.
    const InkArea clipped = Ink(picture.surface, {21, 0, 60, 60}, kWhite);
    EXPECT_EQ(clipped.bounds.left, 30);
    EXPECT_EQ(clipped.bounds.top, 20);
    EXPECT_EQ(clipped.bounds.right, 40);
    EXPECT_EQ(clipped.bounds.bottom, 29);
    DeleteCanvasBrush(brush);
}

TEST_F(Canvas, PenWidthFollowsTheWorldTransform)
{
    OffscreenPicture picture(nullptr, 60, 40, kWhite);
    CanvasHandle canvas = NewCanvas(picture.surface);
    SetAntiAlias(canvas, false);
    // Scales only the vertical axis. The line at y = 3 moves to 18 and its width of 1 grows to 6,
    // which covers about 15 to 21, while the ends stay at x = 5 and x = 50.
    PrependScale(canvas, 1.0F, 6.0F);
    // Colour and width both start out different from what is checked. If the width stayed at 0.5,
    // the line would be 3 pixels high and fall outside the tolerance; if the colour stayed green,
    // the sample at (20, 18) would fail.
    CanvasPenHandle pen = NewCanvasPen(0xFF00FF00, 0.5F);
    SetPenColour(pen, kOpaqueBlack);
    SetPenWidth(pen, 1.0F);
    const PointF line[] = {{5.0F, 3.0F}, {30.0F, 3.0F}, {50.0F, 3.0F}};
    StrokePolyline(canvas, pen, line, 3);
    DeleteCanvas(canvas);
    DeleteCanvasPen(pen);
    Snapshot(picture, "canvas_pen");
    const InkArea ink = Ink(picture.surface, {0, 0, 60, 40}, kWhite);
    // One world unit of width is 6 pixels across the line; one pixel of
    // slack for how GDI+ rounds the edges.
    EXPECT_NEAR(HeightOf(ink.bounds), 6, 1);
    EXPECT_NEAR(ink.bounds.top, 15, 1);
    EXPECT_EQ(PixelOf(picture.surface, 20, 18), kBlack);
    EXPECT_NEAR(ink.bounds.left, 5, 1);
    EXPECT_NEAR(ink.bounds.right, 50, 1);
}

TEST_F(Canvas, PngResourceDecodesAndBlendsOneFrame)
{
    const ResourceBytes bytes = FindResourceBytes(module, VELMORA_TEST_PNG_FRAMES, "PNG");
    ASSERT_NE(bytes.data, nullptr);
    // Ties the test to this exact fixture; a replaced picture needs this number, the size and the
    // colours below changed with it.
    EXPECT_EQ(bytes.size, 77U);
    PictureHandle picture = DecodePicture(bytes.data, bytes.size);
    ASSERT_NE(picture, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(PictureSize(picture, &width, &height));
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);

    OffscreenPicture target(nullptr, 20, 6, kWhite);
    CanvasHandle canvas = NewCanvas(target.surface);
    // The arguments are the target position, the source position and the size. The picture is 4
    // wide and holds two 2 by 2 frames, so source x = 2 picks the second, half-transparent blue
    // one. The next call puts the first, opaque red one at (10, 3); different targets show which
    // frame was taken.
    DrawPicture(canvas, picture, 0, 0, 2, 0, 2, 2);
    DrawPicture(canvas, picture, 10, 3, 0, 0, 2, 2);
    DeleteCanvas(canvas);
    DeletePicture(picture);
    Snapshot(target, "canvas_picture");

    // Blue at alpha 128 over white: 255 * (1 - 128/255) = 127 in red and
    // green; 1 of tolerance for the rounding of the blend.
    const ColorRef blended = PixelOf(target.surface, 1, 1);
    EXPECT_NEAR(Channel(blended, 0), 127, 1);
    EXPECT_NEAR(Channel(blended, 8), 127, 1);
    EXPECT_EQ(Channel(blended, 16), 255);
    EXPECT_EQ(PixelOf(target.surface, 2, 0), kWhite) << "more than the source rectangle was drawn";
    EXPECT_EQ(PixelOf(target.surface, 10, 3), MakeColorRef(255, 0, 0));
    EXPECT_EQ(PixelOf(target.surface, 11, 4), MakeColorRef(255, 0, 0));
    EXPECT_EQ(PixelOf(target.surface, 12, 4), kWhite);
}

// Three ways to come away empty: bytes that exist but don't decode, an id without a resource, and
// a valid id under the wrong type name. Each is reported by a null result.
TEST_F(Canvas, BytesThatAreNoPictureAndMissingResourcesGiveNothing)
{
    const ResourceBytes garbage = FindResourceBytes(module, VELMORA_TEST_PNG_GARBAGE, "PNG");
    // Makes sure the bytes were found, so that the null picture below comes from the decoder and
    // not from a failed lookup.
    ASSERT_NE(garbage.data, nullptr);
    EXPECT_EQ(DecodePicture(garbage.data, garbage.size), nullptr);
    EXPECT_EQ(FindResourceBytes(module, VELMORA_TEST_ICON_MISSING, "PNG").data, nullptr);
    EXPECT_EQ(FindResourceBytes(module, VELMORA_TEST_PNG_FRAMES, "BITMAP").data, nullptr);
}

// Tells whether GDI+ can find a font family by this name. A successful lookup hands over a family
// object that has to be deleted, and the call needs GDI+ running, so it belongs inside a Canvas
// test.
bool FamilyResolves(const wchar_t* family)
{
    Gdiplus::GpFontFamily* found = nullptr;
    if (Gdiplus::DllExports::GdipCreateFontFamilyFromName(family, nullptr, &found) != Gdiplus::Ok)
        return false;
    Gdiplus::DllExports::GdipDeleteFontFamily(found);
    return true;
}

TEST_F(Canvas, TextInANamedFamilyIsAlignedAndClippedToItsRectangle)
{
    if (!FamilyResolves(L"Arial"))
        GTEST_SKIP() << "\"Arial\" does not resolve in this Wine prefix (scripts/wine-prefix-setup.sh maps it)";
    struct Case {
        int alignment;
        int minLeft;
        int maxLeft;
    };
    // The ranges are for the first inked column in a rectangle 100 wide. Text 30 pixels wide would
    // start near 0, 35 or 70, so each range tells its alignment from the others while leaving room
    // for different font metrics.
    for (const Case& c : {Case{text_align::Near, 0, 6}, Case{text_align::Center, 20, 50}, Case{text_align::Far, 50, 100}}) {
        OffscreenPicture picture(nullptr, 120, 30, kWhite);
        CanvasHandle canvas = NewCanvas(picture.surface);
        DrawCanvasText(canvas, "-12.0", "Arial", 12.0F, kOpaqueBlack, {0.0F, 0.0F, 100.0F, 20.0F}, c.alignment);
        DeleteCanvas(canvas);
        Snapshot(picture, "canvas_text_" + std::to_string(c.alignment));
        // Searches the whole surface, which is 20 columns and 10 rows larger than the text
        // rectangle, so ink that spills over is caught.
        const InkArea ink = Ink(picture.surface, {0, 0, 120, 30}, kWhite);
        EXPECT_GT(ink.count, 15) << "alignment " << c.alignment;
        EXPECT_GE(ink.bounds.left, c.minLeft) << "alignment " << c.alignment;
        EXPECT_LE(ink.bounds.left, c.maxLeft) << "alignment " << c.alignment;
        EXPECT_LE(ink.bounds.right, 100) << "alignment " << c.alignment;
        EXPECT_LE(ink.bounds.bottom, 20) << "alignment " << c.alignment;
    }

    OffscreenPicture clipped(nullptr, 120, 30, kWhite);
    CanvasHandle canvas = NewCanvas(clipped.surface);
    // Twelve wide letters don't fit into 30 pixels, and a font of size 12 doesn't fit into a
    // height of 8, so the text has to be cut in both directions.
    DrawCanvasText(canvas, "WWWWWWWWWWWW", "Arial", 12.0F, kOpaqueBlack, {0.0F, 0.0F, 30.0F, 8.0F}, text_align::Near);
    DeleteCanvas(canvas);
    const InkArea ink = Ink(clipped.surface, {0, 0, 120, 30}, kWhite);
    // Without this, text that was not drawn at all could pass the two limits below.
    EXPECT_GT(ink.count, 0);
    EXPECT_LE(ink.bounds.right, 30);
    EXPECT_LE(ink.bounds.bottom, 8);
}

}  // namespace
}  // namespace velmora::testing
