/*
 * Saves a window, or only its client area, as a PNG file. The message loop is run until idle
 * first, so pending paints reach the screenshot. A null argument, a dead window or one destroyed
 * during that run gives false.
 */
#include "widgets/platform/picture_file.h"

#include <algorithm>

#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::platform {

namespace {

headless::Image ClientPart(WindowHandle window, const headless::Image& shot)
{
    const Rect outer = WindowRectOf(window);
    const Point origin = ClientToScreenPoint(window, {0, 0});
    const Rect client = ClientRectOf(window);
    // The screenshot starts at the window's outer corner, so the client area is found by
    // difference: a window at 100 whose client area starts at 104 gives dx 4.
    const std::int32_t dx = origin.x - outer.left;
    const std::int32_t dy = origin.y - outer.top;
    headless::Image cut;
    // Limited to what the screenshot holds, so no pixel outside it is read.
    cut.width = std::min(WidthOf(client), shot.width - dx);
    cut.height = std::min(HeightOf(client), shot.height - dy);
    if (cut.width <= 0 || cut.height <= 0)
        return {};
    for (std::int32_t y = 0; y < cut.height; ++y) {
        for (std::int32_t x = 0; x < cut.width; ++x)
            cut.pixels.push_back(shot.At(x + dx, y + dy));
    }
    return cut;
}

}  // namespace

bool SaveWindowPicture(WindowHandle window, const char* path)
{
    if (window == nullptr || path == nullptr || !IsLiveWindow(window))
        return false;
    headless::Pump();
    const headless::Image picture = headless::Screenshot(window);
    return picture.width > 0 && headless::WritePng(picture, path);
}

bool SaveClientAreaPicture(WindowHandle window, const char* path)
{
    if (window == nullptr || path == nullptr || !IsLiveWindow(window))
        return false;
    headless::Pump();
    const headless::Image picture = ClientPart(window, headless::Screenshot(window));
    return picture.width > 0 && headless::WritePng(picture, path);
}

}  // namespace velmora::platform
