// Fonts, text, bitmap and PNG resources and the anti-aliased canvas of the
// headless backend.

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>

#include "tests/widgets/platform/headless_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace hl = platform::headless;

constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
constexpr ColorRef kBlack = MakeColorRef(0, 0, 0);

// A memory surface holding a white bitmap of the given size.
struct WhiteSurface {
    // The surface and its bitmap are filled white up front, so a later colour other than white can
    // only come from the code under test.
    WhiteSurface(std::int32_t width, std::int32_t height)
    {
        surface = NewMemorySurface(nullptr);
        // The bitmap is made compatible with nullptr, not with the new surface: a bitmap
        // compatible with a fresh memory surface is monochrome, and the colours drawn later would
        // collapse to black and white.
        bitmap = NewCompatibleBitmap(nullptr, width, height);
        previous = Select(surface, bitmap);
        BrushHandle white = NewSolidBrush(kWhite);
        FillWithBrush(surface, {0, 0, width, height}, white);
        Delete(white);
    }
    ~WhiteSurface()
    {
        // The bitmap must leave the surface first, because Delete has no effect on a bitmap that
        // is still selected and the live object counts would then stay above zero.
        Select(surface, previous);
        Delete(bitmap);
        DeleteSurface(surface);
    }
    // The destructor releases the handles, so a copy would release the same surface and bitmap
    // twice.
    WhiteSurface(const WhiteSurface&) = delete;
    WhiteSurface& operator=(const WhiteSurface&) = delete;

    // Columns and rows that hold any pixel that is not white.
    Rect InkBounds() const
    {
        const hl::Image image = hl::SurfacePixels(surface);
        // The bounds start inside out, so the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a lone pixel at (3, 5) gives {3, 5, 4, 6}. A blank surface keeps
        // {width, height, 0, 0}, which is why a right edge of 0 means that nothing was drawn.
        Rect ink{image.width, image.height, 0, 0};
        for (std::int32_t y = 0; y < image.height; ++y) {
            for (std::int32_t x = 0; x < image.width; ++x) {
                // The mask drops the top byte, so alpha has no say in what counts as ink.
                if ((image.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ink.left = std::min(ink.left, x);
                    ink.top = std::min(ink.top, y);
                    ink.right = std::max(ink.right, x + 1);
                    ink.bottom = std::max(ink.bottom, y + 1);
                }
            }
        }
        return ink;
    }

    SurfaceHandle surface = nullptr;
    BitmapHandle bitmap = nullptr;
    BitmapHandle previous = nullptr;
};

// Extracts the eight bits that start at shift. In a ColorRef red is at 0, green at 8 and blue at
// 16, whereas canvas colours and image pixels hold blue in the lowest byte.
int Channel(std::uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFF);
}

TEST_F(Headless, ABitmapCompatibleWithAFreshMemorySurfaceIsMonochrome)
{
    SurfaceHandle fresh = NewMemorySurface(nullptr);
    BitmapHandle mono = NewCompatibleBitmap(fresh, 4, 4);
    BitmapHandle colour = NewCompatibleBitmap(nullptr, 4, 4);
    BitmapHandle old = Select(fresh, mono);
    BrushHandle red = NewSolidBrush(MakeColorRef(255, 0, 0));
    BrushHandle light = NewSolidBrush(MakeColorRef(200, 200, 200));
    FillWithBrush(fresh, {0, 0, 2, 4}, red);
    FillWithBrush(fresh, {2, 0, 4, 4}, light);
    // Red has to land on the dark side and grey 200 on the light side; the exact threshold between
    // them is not pinned down.
    EXPECT_EQ(PixelAt(fresh, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(fresh, 3, 0), kWhite);
    // The same surface and the same red brush now give true red, which shows that the two-colour
    // limit belongs to the bitmap and not to the surface.
    Select(fresh, colour);
    FillWithBrush(fresh, {0, 0, 4, 4}, red);
    EXPECT_EQ(PixelAt(fresh, 0, 0), MakeColorRef(255, 0, 0));
    Select(fresh, old);
    Delete(red);
    Delete(light);
    Delete(mono);
    Delete(colour);
    DeleteSurface(fresh);
}

TEST(HeadlessFonts, WindowsFacesResolveToTheirMetricCompatibleFonts)
{
    EXPECT_EQ(hl::ResolvedFontFamily("Arial"), "Liberation Sans");
    // Face names are matched without regard to case.
    EXPECT_EQ(hl::ResolvedFontFamily("arial"), "Liberation Sans");
    EXPECT_EQ(hl::ResolvedFontFamily("Palatino"), "P052");
}

TEST_F(Headless, TextIsPlacedByItsFormatAndClippedToItsBox)
{
    WhiteSurface target(120, 30);
    FontSpec spec;
    spec.height = 14;
    spec.quality = font_quality::Proof;
    spec.face = "Palatino";
    FontHandle font = NewFont(spec);
    FontHandle old = Select(target.surface, font);
    SetBackgroundMode(target.surface, bk::Transparent);
    SetTextColour(target.surface, kBlack);

    // Both rectangles start out equal, so a difference between their right edges can only come
    // from CalcRect writing the measured width back.
    Rect measureWide{0, 0, 120, 30};
    Rect measureNarrow{0, 0, 120, 30};
    const int lineHeight = DrawTextIn(target.surface, "WWW", -1, &measureWide, dt::SingleLine | dt::CalcRect);
    DrawTextIn(target.surface, "iii", -1, &measureNarrow, dt::SingleLine | dt::CalcRect);
    EXPECT_EQ(lineHeight, 14) << "a positive height is the cell height";
    EXPECT_GT(measureWide.right, measureNarrow.right);
    EXPECT_EQ(target.InkBounds().right, 0) << "measuring draws nothing";

    // The box starts at column 10 rather than 0, so text aligned to the surface instead of to its
    // box would fail the check.
    Rect left{10, 0, 110, 30};
    DrawTextIn(target.surface, "Flat", -1, &left, dt::SingleLine | dt::VCenter | dt::Left);
    const Rect leftInk = target.InkBounds();
    EXPECT_GE(leftInk.left, 10);
    EXPECT_LE(leftInk.left, 12);
    // The 14-pixel cell is centred at rows 8..22; anti-aliased edges may
    // reach one row beyond it.
    EXPECT_GE(leftInk.top, 7);
    EXPECT_LE(leftInk.bottom, 23);

    // A fresh surface for each case keeps InkBounds from including the text drawn before.
    WhiteSurface centred(120, 30);
    Select(centred.surface, font);
    SetBackgroundMode(centred.surface, bk::Transparent);
    Rect box{0, 0, 120, 30};
    DrawTextIn(centred.surface, "Flat", -1, &box, dt::SingleLine | dt::VCenter | dt::Center);
    const Rect centreInk = centred.InkBounds();
    // One pixel of slack each side: glyph bearings are not part of the
    // advance the centring uses.
    EXPECT_NEAR((centreInk.left + centreInk.right) / 2.0, 60.0, 2.0);

    WhiteSurface clipped(120, 30);
    Select(clipped.surface, font);
    SetBackgroundMode(clipped.surface, bk::Transparent);
    Rect narrow{0, 0, 12, 30};
    DrawTextIn(clipped.surface, "Flattened", -1, &narrow, dt::SingleLine);
    EXPECT_LE(clipped.InkBounds().right, 12);

    // The font is selected into three surfaces that are all still alive, so each takes the old
    // font back before the font is deleted and the count is checked.
    Select(centred.surface, old);
    Select(clipped.surface, old);
    Select(target.surface, old);
    Delete(font);
    EXPECT_EQ(hl::LiveObjects().fonts, 0);
}

// Builds an uncompressed 24-bit BMP in memory: a 14-byte file header, a 40-byte info header, then
// the rows from bottom to top. The input holds 0xRRGGBB values, top row first, and must have at
// least width * height of them. Header fields that are not written stay zero, including the
// compression field, where zero means none.
std::vector<std::uint8_t> Bmp24(std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& rgbTopDown)
{
    // BMP rows are padded to a multiple of four bytes. A width of 3 needs 9 bytes and gets (9 + 3)
    // / 4 * 4 = 12.
    const std::uint32_t stride = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t pixelBytes = stride * static_cast<std::uint32_t>(height);
    std::vector<std::uint8_t> bytes(54 + pixelBytes, 0);
    // Writes the value lowest byte first, as BMP requires, whatever the byte order of the host: 54
    // becomes 36 00 00 00 in hex.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    // A positive height marks the rows as stored bottom-up, which the row flip in the loop below
    // relies on.
    put32(22, static_cast<std::uint32_t>(height));
    // The plane count and the bits per pixel are 16-bit fields; their high bytes are already zero.
    bytes[26] = 1;
    bytes[28] = 24;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = rgbTopDown[static_cast<std::size_t>(y * width + x)];
            // The top row goes last in the file. In a 3 by 2 image, pixel (0, 0) starts at 54 + 1
            // * 12 = 66 and pixel (1, 1) at 54 + 0 + 3 = 57.
            const std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
            // Each pixel is stored blue, green, red, so 0x102030 is written as 30 20 10.
            bytes[at] = static_cast<std::uint8_t>(rgb);
            bytes[at + 1] = static_cast<std::uint8_t>(rgb >> 8);
            bytes[at + 2] = static_cast<std::uint8_t>(rgb >> 16);
        }
    }
    return bytes;
}

TEST_F(Headless, BitmapResourcesDecodeRightSideUp)
{
    // All six colours differ, so a flipped image, a mirrored one or swapped channels would show up
    // in the pixel checks.
    const std::vector<std::uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x102030, 0x405060, 0x708090};
    hl::RegisterResource(104, "BITMAP", Bmp24(3, 2, pixels));
    BitmapHandle bitmap = LoadBitmapResource(nullptr, 104);
    ASSERT_NE(bitmap, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    BitmapSize(bitmap, &width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    SurfaceHandle surface = NewMemorySurface(nullptr);
    BitmapHandle old = Select(surface, bitmap);
    EXPECT_EQ(PixelAt(surface, 0, 0), MakeColorRef(0xFF, 0, 0));
    EXPECT_EQ(PixelAt(surface, 2, 0), MakeColorRef(0, 0, 0xFF));
    // Column 1 of row 1 is entry 1 * 3 + 1 = 4 of the list.
    EXPECT_EQ(PixelAt(surface, 1, 1), MakeColorRef(0x40, 0x50, 0x60));
    // This first Delete is meant to be refused. The handle stays valid, and the second Delete,
    // after the bitmap is deselected, is the one that frees it.
    Delete(bitmap);
    EXPECT_EQ(hl::LiveObjects().bitmaps, 1) << "a selected bitmap is not deleted";
    Select(surface, old);
    Delete(bitmap);
    DeleteSurface(surface);
    EXPECT_EQ(hl::LiveObjects().bitmaps, 0);

    EXPECT_EQ(LoadBitmapResource(nullptr, 999), nullptr);
    // The signature is right but the data ends long before the 54 header bytes do, so loading has
    // to fail with null.
    hl::RegisterResource(105, "BITMAP", {'B', 'M', 1, 2, 3});
    EXPECT_EQ(LoadBitmapResource(nullptr, 105), nullptr);
}

std::vector<std::uint8_t> PngOf(cairo_surface_t* surface)
{
    std::vector<std::uint8_t> bytes;
    // Cairo hands over the PNG in pieces, so the callback appends each one. The lambda captures
    // nothing, which lets it convert to the C function pointer cairo expects; the vector reaches
    // it through the closure argument instead.
    cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
            out->insert(out->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    return bytes;
}

// The knob's layout: two frames side by side, the left one opaque red, the
// right one half-transparent blue.
std::vector<std::uint8_t> KnobPng()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 28);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 15, 28);
    cairo_fill(cr);
    // A new image surface is fully transparent, so this fill leaves alpha at one half instead of
    // blending into an opaque colour.
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 15, 0, 15, 28);
    cairo_fill(cr);
    cairo_destroy(cr);
    std::vector<std::uint8_t> bytes = PngOf(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

TEST_F(Headless, PngResourcesDecodeWithAlphaOnlyWhileTheCanvasRuns)
{
    hl::RegisterResource(127, "PNG", KnobPng());
    const ResourceBytes resource = FindResourceBytes(nullptr, 127, "PNG");
    ASSERT_NE(resource.data, nullptr);
    // A resource is found by its type as well as its number.
    EXPECT_EQ(FindResourceBytes(nullptr, 127, "BITMAP").data, nullptr);
    EXPECT_EQ(DecodePicture(resource.data, resource.size), nullptr) << "the canvas system is not running";

    const std::uintptr_t token = StartCanvasSystem();
    PictureHandle picture = DecodePicture(resource.data, resource.size);
    ASSERT_NE(picture, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    PictureSize(picture, &width, &height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 28);
    const hl::Image pixels = hl::PicturePixels(picture);
    EXPECT_EQ(pixels.At(3, 3), 0xFFFF0000);
    EXPECT_EQ(pixels.At(20, 3) >> 24, 0x80U);
    // Full blue beside an alpha of 0x80 shows that the pixels are not premultiplied; premultiplied
    // blue would be about 0x80.
    EXPECT_EQ(pixels.At(20, 3) & 0xFF, 0xFFU);

    // Only the first four bytes match the PNG signature, so decoding must fail even while the
    // canvas system is running.
    const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 0, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(DecodePicture(garbage, sizeof garbage), nullptr);

    WhiteSurface target(40, 40);
    CanvasHandle canvas = NewCanvas(target.surface);
    // Places the right frame, source columns 15 to 29, at (5, 5). It covers target columns 5 to
    // 19, which is why columns 4 and 21 must stay white.
    DrawPicture(canvas, picture, 5, 5, 15, 0, 15, 28);
    DeleteCanvas(canvas);
    const ColorRef blended = PixelAt(target.surface, 10, 10);
    // Half-transparent blue over white; one step of rounding either way.
    EXPECT_NEAR(static_cast<int>(blended & 0xFF), 127, 1);
    EXPECT_EQ((blended >> 16) & 0xFF, 0xFFU);
    EXPECT_EQ(PixelAt(target.surface, 21, 10), kWhite) << "only the source rectangle is drawn";
    EXPECT_EQ(PixelAt(target.surface, 4, 10), kWhite);
    DeletePicture(picture);
    StopCanvasSystem(token);
    EXPECT_EQ(hl::LiveObjects().pictures, 0);
}

TEST_F(Headless, CanvasMapsWorldCoordinatesClipsAndBlends)
{
    const std::uintptr_t token = StartCanvasSystem();
    WhiteSurface target(60, 60);
    CanvasHandle canvas = NewCanvas(target.surface);
    // Each prepended step applies to points before the earlier ones, so the scale runs first and
    // the translation second: world (x, y) lands at device (10 + 10x, 50 - 10y), with y pointing
    // up. Swapping the two calls would scale the offset as well.
    PrependTranslate(canvas, 10, 50);
    PrependScale(canvas, 10, -10);
    // The clip is given in world units, so it must follow the transform; it covers device columns
    // and rows 10 to 50.
    SetClipRect(canvas, {0, 0, 4, 4});
    // Canvas colours are 0xAARRGGBB: this is red at alpha 128. Over white it keeps red at 255 and
    // brings green down to about 127.
    CanvasBrushHandle brush = NewCanvasBrush(0x80FF0000);
    // The square reaches one unit past the clip on the left and at the bottom, so those two sides
    // test the clipping, while its right side at x = 3 ends inside the clip.
    const PointF square[] = {{-1, -1}, {3, -1}, {3, 3}, {-1, 3}};
    FillPolygon(canvas, brush, square, 4);

    CanvasPenHandle pen = NewCanvasPen(0xFF0000FF, 0.2F);
    const PointF line[] = {{0, 3.5F}, {4, 3.5F}};
    StrokePolyline(canvas, pen, line, 2);
    DeleteCanvas(canvas);

    // World (1, 1) lies at device (20, 40): inside the fill.
    const ColorRef inside = PixelAt(target.surface, 20, 40);
    EXPECT_EQ(inside & 0xFF, 0xFFU);
    EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 127, 1);  // half alpha over white, rounding either way
    EXPECT_EQ(PixelAt(target.surface, 5, 40), kWhite) << "world x < 0 is clipped";
    EXPECT_EQ(PixelAt(target.surface, 20, 55), kWhite) << "world y < 0 is clipped";
    EXPECT_EQ(PixelAt(target.surface, 45, 40), kWhite) << "world x > 3 lies outside the fill";
    // World y 3.5 maps to device row 50 - 35 = 15, and a width of 0.2 scales to two pixels. The
    // bounds are loose because the edges of the line may be blended with white.
    const ColorRef stroke = PixelAt(target.surface, 25, 15);
    EXPECT_GT(Channel(stroke, 16), 200) << "the pen, two pixels wide at world y 3.5";
    EXPECT_LT(Channel(stroke, 0), 100);

    DeleteCanvasPen(pen);
    DeleteCanvasBrush(brush);
    StopCanvasSystem(token);
}

TEST_F(Headless, CanvasTextLandsInItsLayoutBoxByAlignment)
{
    const std::uintptr_t token = StartCanvasSystem();
    // Each call draws on its own surface, so the three results do not mix. The canvas is deleted
    // before the surface it draws on, and the bounds are taken before the surface is destroyed.
    auto inkOf = [](int alignment) {
        WhiteSurface target(80, 20);
        CanvasHandle canvas = NewCanvas(target.surface);
        SetAntiAlias(canvas, true);
        DrawCanvasText(canvas, "-12.0", "Arial", 8.0F, 0xFF000000, {0, 0, 80, 20}, alignment);
        DeleteCanvas(canvas);
        return target.InkBounds();
    };
    const Rect nearInk = inkOf(text_align::Near);
    const Rect centreInk = inkOf(text_align::Center);
    const Rect farInk = inkOf(text_align::Far);
    // Without this guard a blank result, whose bottom is 0, would pass the check that the text
    // sits at the top.
    ASSERT_GT(nearInk.right, nearInk.left);
    EXPECT_LT(nearInk.left, 5);
    EXPECT_NEAR((centreInk.left + centreInk.right) / 2.0, 40.0, 2.0);  // glyph bearings, one pixel each side
    EXPECT_GT(farInk.right, 74);
    EXPECT_LE(farInk.right, 80);
    EXPECT_LT(nearInk.bottom, 12) << "text sits at the top of its box";
    StopCanvasSystem(token);
}

#ifdef VELMORA_EMBEDDED_RESOURCES
TEST_F(Headless, TheLibrarysEmbeddedArtworkIsFoundWithoutRegistration)
{
    BitmapHandle face = LoadBitmapResource(nullptr, 104);
    ASSERT_NE(face, nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    BitmapSize(face, &width, &height);
    // The size tells the embedded artwork from the 3 by 2 bitmap that another test registers under
    // the same number.
    EXPECT_EQ(width, 513);
    EXPECT_EQ(height, 340);
    Delete(face);

    const std::uintptr_t token = StartCanvasSystem();
    const ResourceBytes knob = FindResourceBytes(nullptr, 127, "PNG");
    PictureHandle picture = DecodePicture(knob.data, knob.size);
    ASSERT_NE(picture, nullptr);
    PictureSize(picture, &width, &height);
    EXPECT_EQ(width, 30);
    EXPECT_EQ(height, 28);
    DeletePicture(picture);
    StopCanvasSystem(token);
    // The icon is looked up after the canvas system has stopped, so finding it must not depend on
    // that system.
    EXPECT_NE(ModuleIcon(nullptr, 5), nullptr);
}
#endif

}  // namespace
}  // namespace velmora::testing
