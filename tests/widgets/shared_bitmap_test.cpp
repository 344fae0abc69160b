/*
 * Checks how SharedBitmapSurface holders share one surface loaded from a module bitmap. A test
 * registers a one-colour strip where it needs one, acquires it by number, and then reads pixels or
 * compares the backend's object counts with a reading taken beforehand. Comparing with that
 * reading leaves room for objects the fixture itself may hold.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/shared_bitmap.h"

namespace velmora::testing {
namespace {

using namespace platform;

constexpr int kStripId = 900;
constexpr int kMissingId = 901;
// 0x00RRGGBB as StripBitmap takes them, and the same colours as surfaces
// report them (0x00BBGGRR).
constexpr std::uint32_t kFirstRgb = 0x102030;
constexpr ColorRef kFirstPixel = 0x302010;
constexpr std::uint32_t kSecondRgb = 0x405060;
constexpr ColorRef kSecondPixel = 0x605040;

class SharedBitmapTest : public HeadlessWidgetTest {
protected:
    // One colour makes one frame, so the bitmap is 4 x 3. Registering again under the same number
    // replaces what the next load finds.
    static void RegisterStrip(std::uint32_t rgb)
    {
        headless::RegisterResource(kStripId, "BITMAP", StripBitmap(4, 3, {rgb}));
    }
};

TEST_F(SharedBitmapTest, HoldersOfOneBitmapShareOneSurfaceUntilTheLastLetsGo)
{
    RegisterStrip(kFirstRgb);
    const headless::ObjectCounts before = headless::LiveObjects();
    SharedBitmapSurface first;
    SharedBitmapSurface second;
    ASSERT_TRUE(first.Acquire(kStripId));
    ASSERT_TRUE(second.Acquire(kStripId));
    EXPECT_EQ(first.surface(), second.surface());
    EXPECT_EQ(second.width(), 4);
    EXPECT_EQ(second.height(), 3);
    EXPECT_EQ(headless::LiveObjects().surfaces, before.surfaces + 1);
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps + 1);

    first.Release();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    // The far corner of the 4 x 3 bitmap must still be readable after the holder that acquired it
    // first has let go.
    EXPECT_EQ(PixelAt(second.surface(), 3, 2), kFirstPixel);
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps + 1);

    second.Release();
    EXPECT_EQ(headless::LiveObjects().surfaces, before.surfaces);
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
}

TEST_F(SharedBitmapTest, MissingBitmapHoldsNothing)
{
    const headless::ObjectCounts before = headless::LiveObjects();
    SharedBitmapSurface holder;
    EXPECT_FALSE(holder.Acquire(kMissingId));
    EXPECT_FALSE(holder);
    EXPECT_EQ(holder.surface(), nullptr);
    EXPECT_EQ(holder.width(), 0);
    EXPECT_EQ(headless::LiveObjects().surfaces, before.surfaces);
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
}

// Once the last holder has let go nothing is kept: the next one loads the
// module's bitmap as it is then.
TEST_F(SharedBitmapTest, TheNextHolderAfterTheLastLoadsAfresh)
{
    RegisterStrip(kFirstRgb);
    SharedBitmapSurface holder;
    ASSERT_TRUE(holder.Acquire(kStripId));
    EXPECT_EQ(PixelAt(holder.surface(), 0, 0), kFirstPixel);
    holder.Release();
    RegisterStrip(kSecondRgb);
    ASSERT_TRUE(holder.Acquire(kStripId));
    EXPECT_EQ(PixelAt(holder.surface(), 0, 0), kSecondPixel);
}

TEST_F(SharedBitmapTest, AcquiringAgainLetsGoOfWhatWasHeld)
{
    RegisterStrip(kFirstRgb);
    const headless::ObjectCounts before = headless::LiveObjects();
    SharedBitmapSurface holder;
    ASSERT_TRUE(holder.Acquire(kStripId));
    // A failed acquire still gives up the old bitmap, so the count falls back to its starting
    // value.
    EXPECT_FALSE(holder.Acquire(kMissingId));
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
    ASSERT_TRUE(holder.Acquire(kStripId));
    // Acquiring the same bitmap twice through one holder must count once, as the single Release
    // below has to free it.
    ASSERT_TRUE(holder.Acquire(kStripId));
    holder.Release();
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
}

}  // namespace
}  // namespace velmora::testing
