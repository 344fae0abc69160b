// GDI surfaces: memory surfaces, copies onto a window, fills, pens, text
// and bitmaps from the test program's resources, read back pixel by pixel.

#include "tests/widgets/platform_win32/fixture_ids.h"
#include "tests/widgets/platform_win32/pixels.h"
#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;

using Surfaces = Win32Test;

constexpr ColorRef kRed = MakeColorRef(255, 0, 0);

// Follows pixels from a memory surface to the window. The fill covers x 5 to 14 and y 5 to 9, and
// the copy moves the source origin to (100, 50), so source pixel (5, 5) must appear at (105, 55)
// and the white one at (15, 5) at (115, 55).
TEST_F(Surfaces, MemorySurfaceDrawsOnlyWithABitmapAndCopiesOntoTheWindow)
{
    WindowHandle host = MakeHost();
    SurfaceHandle windowSurface = WindowSurface(host);
    ASSERT_NE(windowSurface, nullptr);
    OffscreenPicture picture(windowSurface, 40, 30, kWhite);
    BrushHandle red = NewSolidBrush(kRed);
    ASSERT_TRUE(FillWithBrush(picture.surface, {5, 5, 15, 10}, red));
    EXPECT_EQ(PixelOf(picture.surface, 5, 5), kRed);
    EXPECT_EQ(PixelOf(picture.surface, 14, 9), kRed);
    EXPECT_EQ(PixelOf(picture.surface, 15, 9), kWhite) << "right edge is exclusive";
    EXPECT_EQ(PixelOf(picture.surface, 14, 10), kWhite) << "bottom edge is exclusive";

    EXPECT_EQ(PixelAt(picture.surface, 5, 5), kRed);
    EXPECT_EQ(PixelAt(picture.surface, 15, 5), kWhite);
    // The picture is 40 pixels wide, so x 39 is its last column and x 40 gives GDI's invalid
    // colour value.
    EXPECT_EQ(PixelAt(picture.surface, 40, 5), 0xFFFFFFFFU) << "outside the surface";

    ASSERT_TRUE(CopyPixels(windowSurface, 100, 50, 20, 15, picture.surface, 0, 0));
    EXPECT_EQ(PixelOf(windowSurface, 105, 55), kRed);
    EXPECT_EQ(PixelOf(windowSurface, 100, 50), kWhite);
    EXPECT_EQ(PixelOf(windowSurface, 115, 55), kWhite);
    ReleaseWindowSurface(host, windowSurface);
    Delete(red);

    // A new memory surface starts with a one-pixel monochrome bitmap, which cannot hold red.
    SurfaceHandle bare = NewMemorySurface(nullptr);
    BrushHandle brush = NewSolidBrush(kRed);
    FillWithBrush(bare, {0, 0, 1, 1}, brush);
    EXPECT_NE(PixelOf(bare, 0, 0), kRed) << "a surface without a selected bitmap holds no picture";
    Delete(brush);

    struct Case {
        SurfaceHandle reference;
        bool colour;
    };
    SurfaceHandle screen = WindowSurface(nullptr);
    // The format comes from the reference surface: the bare one hands on its one-bit format, while
    // the screen and a null reference must both give a colour bitmap.
    for (const Case& c : {Case{bare, false}, Case{screen, true}, Case{nullptr, true}}) {
        BitmapHandle bitmap = NewCompatibleBitmap(c.reference, 4, 3);
        ASSERT_NE(bitmap, nullptr);
        BITMAP format{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof(format), &format), static_cast<int>(sizeof(format)));
        EXPECT_EQ(format.bmWidth, 4);
        EXPECT_EQ(format.bmHeight, 3);
        if (c.colour)
            EXPECT_GE(format.bmBitsPixel, 24) << "a bitmap of the screen's format";
        else
            EXPECT_EQ(format.bmBitsPixel, 1) << "a bare memory surface has a one-bit format";
        Delete(bitmap);
    }
    ReleaseWindowSurface(nullptr, screen);
    DeleteSurface(bare);
}

// The first line paints x 2 to 7 and leaves the pen at (8, 3), so that corner is painted by the
// second line, which covers y 3 to 6 and leaves (8, 7) white.
TEST_F(Surfaces, PenLinesStopBeforeTheirEndPoint)
{
    OffscreenPicture picture(nullptr, 20, 10, kWhite);
    PenHandle pen = NewPen(ps::Solid, 1, kBlack);
    PenHandle previous = Select(picture.surface, pen);
    MovePenTo(picture.surface, 2, 3);
    DrawLineTo(picture.surface, 8, 3);
    DrawLineTo(picture.surface, 8, 7);
    // The old pen goes back in first, since GDI objects must not be deleted while selected.
    Select(picture.surface, previous);
    Delete(pen);
    for (int x = 2; x < 8; ++x)
        EXPECT_EQ(PixelOf(picture.surface, x, 3), kBlack) << "x " << x;
    EXPECT_EQ(PixelOf(picture.surface, 1, 3), kWhite);
    for (int y = 3; y < 7; ++y)
        EXPECT_EQ(PixelOf(picture.surface, 8, y), kBlack) << "y " << y;
    EXPECT_EQ(PixelOf(picture.surface, 8, 7), kWhite);
}

TEST_F(Surfaces, TextIsMeasuredAndDrawnInsideItsRectangle)
{
    OffscreenPicture picture(nullptr, 120, 40, kWhite);
    FontSpec spec;
    spec.height = 14;
    spec.weight = fw::Normal;
    spec.quality = font_quality::Proof;
    spec.face = "Palatino";
    FontHandle font = NewFont(spec);
    ASSERT_NE(font, nullptr);
    FontHandle previousFont = Select(picture.surface, font);
    // Both setters return the earlier value, which shows that a new surface starts opaque and that
    // the black set first took hold.
    EXPECT_EQ(SetBackgroundMode(picture.surface, bk::Transparent), bk::Opaque);
    SetTextColour(picture.surface, kBlack);
    EXPECT_EQ(SetTextColour(picture.surface, kRed), kBlack);

    Rect measured{0, 0, 0, 0};
    // CalcRect only widens the rectangle to fit the text; the length of -1 makes the call find the
    // terminating null itself.
    const int height = DrawTextIn(picture.surface, "Preset", -1, &measured, dt::SingleLine | dt::CalcRect);
    EXPECT_GT(height, 8);
    EXPECT_GT(measured.right, 20);
    EXPECT_EQ(Ink(picture.surface, {0, 0, 120, 40}, kWhite).count, 0) << "measuring drew";

    Rect box{60, 10, 120, 30};
    DrawTextIn(picture.surface, "Preset", -1, &box, dt::Right | dt::VCenter | dt::SingleLine);
    // Scans the whole picture and not just the box, so that a glyph pixel outside the box would
    // move the bounds and fail the checks.
    const InkArea ink = Ink(picture.surface, {0, 0, 120, 40}, kWhite);
    EXPECT_GT(ink.count, 10);
    EXPECT_GE(ink.bounds.left, 60);
    EXPECT_GE(ink.bounds.top, 10);
    EXPECT_LE(ink.bounds.bottom, 30);
    EXPECT_GE(ink.bounds.right, 115) << "right-aligned text ends near the right edge";
    Select(picture.surface, previousFont);
    Delete(font);
}

// Selects the loaded bitmap into a surface so its pixels can be read, and expects red, green and
// blue in the top row and white, black and mid grey below. The bitmap is swapped out again before
// either object is deleted. An id that names no bitmap must load as null.
TEST_F(Surfaces, BitmapResourceLoadsWithItsSizeAndPixels)
{
    BitmapHandle bitmap = LoadBitmapResource(module, VELMORA_TEST_BITMAP_PATTERN);
    ASSERT_NE(bitmap, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(BitmapSize(bitmap, &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);

    SurfaceHandle surface = NewMemorySurface(nullptr);
    BitmapHandle previous = Select(surface, bitmap);
    struct Expected {
        int x;
        int y;
        ColorRef color;
    };
    for (const Expected& pixel : {Expected{0, 0, kRed}, Expected{1, 0, MakeColorRef(0, 255, 0)},
                                  Expected{2, 0, MakeColorRef(0, 0, 255)}, Expected{0, 1, kWhite},
                                  Expected{1, 1, kBlack}, Expected{2, 1, MakeColorRef(128, 128, 128)}})
        EXPECT_EQ(PixelOf(surface, pixel.x, pixel.y), pixel.color) << pixel.x << "," << pixel.y;
    Select(surface, previous);
    DeleteSurface(surface);
    Delete(bitmap);

    EXPECT_EQ(LoadBitmapResource(module, VELMORA_TEST_ICON_MISSING), nullptr);
}

}  // namespace
}  // namespace velmora::testing
