#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#ifdef _WIN32
#include "tests/widgets/gallery/win32_capture.h"
#else
#include "tests/widgets/gallery/headless_capture.h"
#endif
#include "widgets/platform/window.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Each colour channel of each pixel may differ from the golden image by this
// much: enough for the last bit of anti-aliasing between builds of the same
// cairo and FreeType, far too little to hide a frame, knob or row moved by
// a pixel (the faces' edges differ by far more).
constexpr int kChannelTolerance = 8;

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, difference);
    }
    return worst;
}

void ExpectLikeGolden(const gallery::Page& page)
{
    gallery::Picture golden;
    ASSERT_TRUE(gallery::ReadPngFile(std::string(VELMORA_GOLDEN_DIR) + "/" + page.name + ".png", &golden))
        << page.name;
    ASSERT_EQ(golden.width, page.picture.width) << page.name;
    ASSERT_EQ(golden.height, page.picture.height) << page.name;
    int differing = 0;
    std::int32_t firstX = -1;
    std::int32_t firstY = -1;
    for (std::int32_t y = 0; y < golden.height; ++y) {
        for (std::int32_t x = 0; x < golden.width; ++x) {
            if (ChannelDifference(golden.At(x, y), page.picture.At(x, y)) > kChannelTolerance && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(differing, 0) << page.name << ": first at " << firstX << "," << firstY
                            << "; regenerate with tests/widgets/golden/regenerate.sh";
}

#ifndef _WIN32
TEST(WidgetGallery, HeadlessPagesMatchTheGoldenImages)
{
    const std::vector<gallery::Page> pages = gallery::RenderHeadlessGallery();
    ASSERT_EQ(pages.size(), 4u);
    const std::uintptr_t token = StartCanvasSystem();
    for (const gallery::Page& page : pages)
        ExpectLikeGolden(page);
    StopCanvasSystem(token);
}
#else
// The pages drawn only from bitmaps and PNG pictures come out of the real
// window manager exactly as on the headless screen; the display and the
// lists also hold text, whose fonts differ between the two.
TEST(WidgetGallery, RealWindowsMatchTheHeadlessGoldenImages)
{
    const std::vector<gallery::Page> pages = gallery::RenderScreenGallery();
    ASSERT_EQ(pages.size(), 4u);
    const std::set<std::string> comparable{"buttons", "editor"};
    const std::uintptr_t token = StartCanvasSystem();
    for (const gallery::Page& page : pages) {
        if (comparable.count(page.name) != 0)
            ExpectLikeGolden(page);
    }
    StopCanvasSystem(token);
}
#endif

}  // namespace
}  // namespace velmora::testing
