/*
 * Measures by pixel count how far two pictures differ, either directly or against a golden PNG
 * read from disk, and cuts a window's client area out of a full capture so that frames stay out of
 * the comparison.
 */
#include "tests/editor/picture_agreement.h"

#include <gtest/gtest.h>

namespace velmora::testing {

double DifferingShare(const gallery::Picture& a, const gallery::Picture& b, int channelTolerance)
{
    // Two empty pictures also count as wholly different, which keeps the division below from
    // dividing by zero.
    if (a.width != b.width || a.height != b.height || a.width * a.height == 0)
        return 1.0;
    int differing = 0;
    for (std::int32_t y = 0; y < a.height; ++y) {
        // A difference equal to the tolerance still agrees; 3 pixels beyond it in a 10 by 10
        // picture give 0.03.
        for (std::int32_t x = 0; x < a.width; ++x)
            differing += gallery::ChannelDifference(a.At(x, y), b.At(x, y)) > channelTolerance ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(a.width * a.height);
}

double DifferingShare(const std::string& goldenDir, const gallery::Page& page, int channelTolerance)
{
    gallery::Picture golden;
    if (!gallery::ReadPngFile(goldenDir + "/" + page.name + ".png", &golden) || golden.width != page.picture.width ||
        golden.height != page.picture.height) {
        ADD_FAILURE() << page.name << ": no golden picture of its size";
        return 1.0;
    }
    return DifferingShare(golden, page.picture, channelTolerance);
}

gallery::Picture ClientArea(platform::WindowHandle window, const gallery::Picture& shot)
{
    using namespace platform;
    const Rect outer = WindowRectOf(window);
    const Point origin = ClientToScreenPoint(window, {0, 0});
    const Rect client = ClientRectOf(window);
    gallery::Picture cut{WidthOf(client), HeightOf(client), {}};
    // The capture starts at the window's outer corner, so the client origin is shifted by the
    // frame's left and top widths.
    const std::int32_t dx = origin.x - outer.left;
    const std::int32_t dy = origin.y - outer.top;
    for (std::int32_t y = 0; y < cut.height; ++y) {
        for (std::int32_t x = 0; x < cut.width; ++x)
            cut.pixels.push_back(shot.At(x + dx, y + dy));
    }
    return cut;
}

}  // namespace velmora::testing
