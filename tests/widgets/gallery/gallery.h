#pragma once

// Every widget in its states, composed into a few pages and captured from
// the screen: the headless one natively, the real one under Wine. The golden
// images under tests/widgets/golden/ are the headless pages.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "widgets/platform/window.h"

namespace velmora::gallery {

// Pixels as 0xAARRGGBB, row by row.
struct Picture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(std::int32_t x, std::int32_t y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// How far two pixels are apart: the largest difference in one colour
// channel, alpha aside.
inline int ChannelDifference(std::uint32_t a, std::uint32_t b)
{
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst =
            std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

struct Page {
    std::string name;
    Picture picture;
};

// What a window shows on the screen, its children included.
using Capture = std::function<Picture(platform::WindowHandle window)>;

// Builds each page as top-level windows at the screen's top-left corner,
// captures it and tears it down again. Starts and stops the canvas system.
std::vector<Page> RenderGallery(const Capture& capture);

// An uncompressed PNG with alpha.
bool WritePngFile(const Picture& picture, const std::string& path);
// Any PNG, decoded by the window layer's picture decoder; the canvas system
// must be running. False when the file does not decode.
bool ReadPngFile(const std::string& path, Picture* picture);

}  // namespace velmora::gallery
