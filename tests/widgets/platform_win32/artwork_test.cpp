// The library's own artwork through the window layer: every picture loads
// with the size the widgets expect, and the band knob blends by its alpha.

#include "resources/catalog.h"
#include "tests/widgets/platform_win32/pixels.h"
#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {
namespace {

using namespace platform;
using resources::CatalogEntry;
using resources::ResourceType;

using Artwork = Win32Test;

// Takes each catalogue entry through the loader for its type, then compares the size read back
// with the size the entry states. Bitmaps are loaded straight from the module, PNG entries are
// found as raw bytes and decoded, and icons are only checked for being there.
TEST_F(Artwork, EveryPictureLoadsWithItsCatalogueSize)
{
    // GDI+ has to be started before a picture can be decoded; the token is what ends that session
    // at the bottom of the test.
    const std::uintptr_t token = StartCanvasSystem();
    for (const CatalogEntry& entry : resources::kCatalog) {
        // The checks below are shared by the whole loop, so the id is added to a failure message
        // to tell which entry broke.
        SCOPED_TRACE(entry.id);
        std::int32_t width = 0;
        std::int32_t height = 0;
        switch (entry.type) {
        case ResourceType::Bitmap: {
            BitmapHandle bitmap = LoadBitmapResource(module, entry.id);
            ASSERT_NE(bitmap, nullptr);
            ASSERT_TRUE(BitmapSize(bitmap, &width, &height));
            // The size is already copied into width and height, so the handle can go before the
            // comparison after the switch.
            Delete(bitmap);
            break;
        }
        case ResourceType::Png: {
            const ResourceBytes bytes = FindResourceBytes(module, entry.id, resources::TypeName(entry.type));
            ASSERT_NE(bytes.data, nullptr);
            PictureHandle picture = DecodePicture(bytes.data, bytes.size);
            ASSERT_NE(picture, nullptr);
            ASSERT_TRUE(PictureSize(picture, &width, &height));
            DeletePicture(picture);
            break;
        }
        case ResourceType::Icon:
            EXPECT_NE(ModuleIcon(module, entry.id), nullptr);
            // Leaves out the size comparison: nothing has been read into width and height for an
            // icon, and both are still 0.
            continue;
        }
        EXPECT_EQ(width, entry.width);
        EXPECT_EQ(height, entry.height);
    }
    StopCanvasSystem(token);
}

TEST_F(Artwork, TheBandKnobIsOpaqueInsideAndTransparentAround)
{
    const std::uintptr_t token = StartCanvasSystem();
    const CatalogEntry& knob = resources::CatalogEntryOf(resources::kPngBandKnob, ResourceType::Png);
    const ResourceBytes bytes = FindResourceBytes(module, knob.id, "PNG");
    PictureHandle picture = DecodePicture(bytes.data, bytes.size);
    ASSERT_NE(picture, nullptr);
    // The same knob is drawn over two opposite backgrounds. A fully opaque pixel hides both and
    // comes out equal; any lower alpha lets some background through. At alpha 128 a channel of 200
    // gives about 100 over black and 227 over white.
    OffscreenPicture overWhite(nullptr, knob.width, knob.height, MakeColorRef(255, 255, 255));
    OffscreenPicture overBlack(nullptr, knob.width, knob.height, MakeColorRef(0, 0, 0));
    for (OffscreenPicture* target : {&overWhite, &overBlack}) {
        CanvasHandle canvas = NewCanvas(target->surface);
        DrawPicture(canvas, picture, 0, 0, 0, 0, knob.width, knob.height);
        DeleteCanvas(canvas);
    }
    DeletePicture(picture);
    Snapshot(overBlack, "artwork_knob_over_black");
    int opaque = 0;
    int seeThrough = 0;
    for (int y = 0; y < knob.height; ++y) {
        for (int x = 0; x < knob.width; ++x) {
            const bool same = PixelOf(overWhite.surface, x, y) == PixelOf(overBlack.surface, x, y);
            opaque += same ? 1 : 0;
            seeThrough += same ? 0 : 1;
        }
    }
    EXPECT_GT(opaque, 0) << "nothing of the knob covers the background";
    EXPECT_GT(seeThrough, 0) << "the knob has no transparent part";
    const int centreRow = knob.height / 2;
    // Half of one frame's width, not of the picture's width, so that the column stays inside frame
    // 0.
    const int centreColumn = knob.FrameWidth() / 2;
    EXPECT_EQ(PixelOf(overWhite.surface, centreColumn, centreRow), PixelOf(overBlack.surface, centreColumn, centreRow))
        << "the middle of frame 0 is not opaque";
    StopCanvasSystem(token);
}

}  // namespace
}  // namespace velmora::testing
