// Every resource the windows ask for is carried with the size and the frame
// layout they divide it by.
#include "resources/catalog.h"
#include "tests/resources/resource_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velmora::testing {
namespace {

using resources::CatalogEntry;
using resources::ResourceType;

std::string Describe(const CatalogEntry& entry)
{
    return std::string(resources::TypeName(entry.type)) + " " + std::to_string(entry.id);
}

// Compares each pair of frames once. A picture with a single frame has no pairs and passes.
void ExpectFramesDistinct(const Picture& strip, const CatalogEntry& entry)
{
    // Equal frames would mean a state that shows nothing new: a frame was
    // lost or the strip was laid out with another frame width.
    for (int i = 0; i < entry.frameCount; ++i) {
        for (int j = i + 1; j < entry.frameCount; ++j)
            EXPECT_TRUE(FramesDiffer(strip, entry.frameCount, i, j)) << "frames " << i << ", " << j;
    }
}

TEST(ResourceCatalog, FramesDivideEveryStripEvenly)
{
    for (const CatalogEntry& entry : resources::kCatalog) {
        SCOPED_TRACE(Describe(entry));
        // Has to stop the test, since a count of zero would make the remainder below divide by
        // zero.
        ASSERT_GE(entry.frameCount, 1);
        EXPECT_EQ(entry.width % entry.frameCount, 0);
        // The layout must be Horizontal exactly when there is more than one frame.
        EXPECT_EQ(entry.layout == resources::FrameLayout::Horizontal, entry.frameCount > 1);
    }
}

TEST(ResourceCatalog, EveryBitmapIsA24BitDibOfItsSize)
{
    for (const CatalogEntry& entry : resources::kCatalog) {
        if (entry.type != ResourceType::Bitmap)
            continue;
        SCOPED_TRACE(Describe(entry));
        // The data starts at the 40-byte info header, without the file header that a .bmp file has
        // in front.
        const std::optional<Bytes> dib = BitmapDib(entry.id);
        ASSERT_TRUE(dib.has_value());
        const std::optional<DibHeader> header = ReadDibHeader(dib->data(), dib->size());
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->headerSize, 40u);
        EXPECT_EQ(header->planes, 1);
        EXPECT_EQ(header->bitCount, 24);
        EXPECT_EQ(header->compression, 0u);
        // Rows of a DIB are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes: 15 + 3 =
        // 18, and clearing the low two bits gives 16.
        const uint32_t stride = (static_cast<uint32_t>(entry.width) * 3 + 3) & ~3u;
        EXPECT_EQ(header->imageSize, stride * static_cast<uint32_t>(entry.height));
        // At 24 bits there is no colour table, so the pixels follow the header directly and
        // nothing may come after them.
        EXPECT_EQ(dib->size(), 40 + header->imageSize);

        const std::optional<Picture> picture = DecodeDib(dib->data(), dib->size());
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->width, entry.width);
        EXPECT_EQ(picture->height, entry.height);
        ExpectFramesDistinct(*picture, entry);
    }
}

// The frames lie side by side, so frame 1 starts one frame width to the right of frame 0. Alpha is
// the top byte of a pixel, hence the shift by 24: 0 is fully clear and 0xFF fully opaque.
TEST(ResourceCatalog, BandKnobIsAnAlphaStripOfTwoFrames)
{
    const CatalogEntry& entry = *resources::FindCatalogEntry(resources::kPngBandKnob, ResourceType::Png);
    const std::optional<Bytes> png = RawResource(entry.id, ResourceType::Png);
    ASSERT_TRUE(png.has_value());
    const std::optional<Picture> knob = DecodePng(*png);
    ASSERT_TRUE(knob.has_value());
    ASSERT_EQ(knob->width, entry.width);
    ASSERT_EQ(knob->height, entry.height);
    ExpectFramesDistinct(*knob, entry);

    const int frameWidth = entry.FrameWidth();
    for (int frame = 0; frame < entry.frameCount; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const int left = frame * frameWidth;
        // The slider shows the frame's last column outside its window, so
        // the cap leaves it clear; the centre row carries the cap itself.
        for (int y = 0; y < entry.height; ++y)
            EXPECT_EQ(knob->At(left + frameWidth - 1, y) >> 24, 0u) << "row " << y;
        // Column 6 of each frame has to lie on the cap, so a redrawn knob must stay opaque there
        // at half height.
        EXPECT_EQ(knob->At(left + 6, entry.height / 2) >> 24, 0xFFu);
    }
}

TEST(ResourceCatalog, IconOffersTheStandardSizes)
{
    const CatalogEntry& entry = *resources::FindCatalogEntry(resources::kIconPlugIn, ResourceType::Icon);
    const std::vector<IconImage> images = IconImages(entry.id);
    // Both the small 16-pixel image and the one at the catalogue's width must be present, square
    // and with 32 bits per pixel. Further sizes are allowed.
    for (int size : {16, entry.width}) {
        const bool offered = std::any_of(images.begin(), images.end(), [size](const IconImage& image) {
            return image.width == size && image.height == size && image.bitCount == 32;
        });
        EXPECT_TRUE(offered) << size << " x " << size;
    }
}

// Works in both directions: a catalogue entry that is not carried fails, and so does a carried
// resource that the catalogue lacks.
TEST(ResourceCatalog, CarriesExactlyTheCatalogue)
{
    for (ResourceType type : {ResourceType::Bitmap, ResourceType::Png, ResourceType::Icon}) {
        SCOPED_TRACE(resources::TypeName(type));
        std::vector<int> expected;
        for (const CatalogEntry& entry : resources::kCatalog) {
            if (entry.type == type)
                expected.push_back(entry.id);
        }
        // Only the expected ids are sorted, so ListedIds has to return its own in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ListedIds(type), expected);
    }
}

// A resource is found by id and type together. The last two calls use ids from the catalogue under
// the wrong type, so an id must not be reused for those types without changing this test.
// Likewise, 103 must stay free as a bitmap id.
TEST(ResourceCatalog, UnknownIdOrTypeFindsNothing)
{
    EXPECT_FALSE(RawResource(103, ResourceType::Bitmap).has_value());
    EXPECT_FALSE(RawResource(resources::kPngBandKnob, ResourceType::Bitmap).has_value());
    EXPECT_FALSE(RawResource(resources::kBitmapEditorFace, ResourceType::Png).has_value());
}

}  // namespace
}  // namespace velmora::testing
