/*
 * Checks that a CGdiPlusBitmapResource holds at most one picture and gives it back. Pictures come
 * from the module's resources, or from bytes registered under kOtherPicture, and are judged by
 * their size and by the backend's count of live pictures. That count is compared with plain 0 and
 * 1, so a picture left alive elsewhere in the fixture would fail these tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/gdiplus_bitmap.h"
#include "widgets/module.h"

namespace velmora::testing {
namespace {

using namespace platform;

constexpr int kBandKnob = 127;
constexpr int kOtherPicture = 951;

class PngPictureTest : public HeadlessWidgetTest {
protected:
    // A 4 x 3 PNG written by the headless backend, as resource bytes.
    static std::vector<std::uint8_t> SmallPng()
    {
        headless::Image image;
        image.width = 4;
        image.height = 3;
        image.pixels.assign(12, 0x80FF0000);
        const std::string path = ::testing::TempDir() + "velmora_small.png";
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_TRUE(headless::WritePng(image, path));
        std::ifstream file(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        std::remove(path.c_str());
        return bytes;
    }

    static std::pair<std::int32_t, std::int32_t> SizeOf(const CGdiPlusBitmapResource& picture)
    {
        std::int32_t width = 0;
        std::int32_t height = 0;
        PictureSize(picture.bitmap, &width, &height);
        return {width, height};
    }
};

TEST_F(PngPictureTest, BandKnobLoadsWithItsTwoFrames)
{
    CGdiPlusBitmapResource knob;
    ASSERT_TRUE(knob.Load(kBandKnob, moduleInstance));
    EXPECT_EQ(SizeOf(knob), std::make_pair(30, 28));
    EXPECT_NE(knob.buffer, nullptr);
}

TEST_F(PngPictureTest, MissingResourceLeavesTheObjectEmpty)
{
    CGdiPlusBitmapResource picture;
    EXPECT_FALSE(picture.Load(4242, moduleInstance));
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_EQ(picture.buffer, nullptr);
}

// A good picture is loaded first, so the zero count covers two things: the failed load leaves
// nothing half made, and it does not keep the earlier picture either.
TEST_F(PngPictureTest, UndecodableBytesAreFreedAgain)
{
    headless::RegisterResource(kOtherPicture, "PNG", {0x89, 'P', 'N', 'G', 1, 2, 3});
    CGdiPlusBitmapResource picture;
    ASSERT_TRUE(picture.Load(kBandKnob, moduleInstance));
    EXPECT_FALSE(picture.Load(kOtherPicture, moduleInstance));
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_EQ(picture.buffer, nullptr);
    EXPECT_EQ(headless::LiveObjects().pictures, 0);
}

// One live picture after two loads, not two: the 30 x 28 knob is freed when the 4 x 3 picture
// takes its place.
TEST_F(PngPictureTest, SecondLoadReplacesTheFirst)
{
    headless::RegisterResource(kOtherPicture, "PNG", SmallPng());
    CGdiPlusBitmapResource picture;
    ASSERT_TRUE(picture.Load(kBandKnob, moduleInstance));
    ASSERT_TRUE(picture.Load(kOtherPicture, moduleInstance));
    EXPECT_EQ(SizeOf(picture), std::make_pair(4, 3));
    EXPECT_EQ(headless::LiveObjects().pictures, 1);
    picture.Empty();
    EXPECT_EQ(headless::LiveObjects().pictures, 0);
    EXPECT_EQ(picture.buffer, nullptr);
}

TEST_F(PngPictureTest, DestroyingFreesThePicture)
{
    {
        // Destroying an object that never loaded anything must work too.
        CGdiPlusBitmapResource never;
        CGdiPlusBitmapResource loaded;
        ASSERT_TRUE(loaded.Load(kBandKnob, moduleInstance));
        EXPECT_EQ(headless::LiveObjects().pictures, 1);
    }
    EXPECT_EQ(headless::LiveObjects().pictures, 0);
}

}  // namespace
}  // namespace velmora::testing
