#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/widgets/gallery/headless_capture.h"
#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Each colour channel of each pixel may differ from the golden image by this
// much: enough for the last bit of anti-aliasing between builds of the same
// cairo and FreeType, far too little to hide a frame, knob or row moved by
// a pixel (the faces' edges differ by far more).
constexpr int kChannelTolerance = 8;

headless::Image ReadGolden(const std::string& name)
{
    const std::string path = std::string(VELMORA_GOLDEN_DIR) + "/" + name + ".png";
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    PictureHandle picture = DecodePicture(bytes.data(), bytes.size());
    if (picture == nullptr)
        return {};
    headless::Image image = headless::PicturePixels(picture);
    DeletePicture(picture);
    return image;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int difference = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, difference);
    }
    return worst;
}

TEST(WidgetGallery, PagesMatchTheGoldenImages)
{
    const std::vector<gallery::Page> pages = gallery::RenderHeadlessGallery();
    ASSERT_EQ(pages.size(), 4u);
    const std::uintptr_t token = StartCanvasSystem();
    for (const gallery::Page& page : pages) {
        const headless::Image golden = ReadGolden(page.name);
        ASSERT_EQ(golden.width, page.picture.width) << page.name;
        ASSERT_EQ(golden.height, page.picture.height) << page.name;
        int differing = 0;
        std::int32_t firstX = -1;
        std::int32_t firstY = -1;
        for (std::int32_t y = 0; y < golden.height; ++y) {
            for (std::int32_t x = 0; x < golden.width; ++x) {
                if (ChannelDifference(golden.At(x, y), page.picture.At(x, y)) > kChannelTolerance) {
                    if (differing++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
                }
            }
        }
        EXPECT_EQ(differing, 0) << page.name << ": first at " << firstX << "," << firstY
                                << "; regenerate with tests/widgets/golden/regenerate.sh";
    }
    StopCanvasSystem(token);
    headless::Reset();
}

}  // namespace
}  // namespace velmora::testing
