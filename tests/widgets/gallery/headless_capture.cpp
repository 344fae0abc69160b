#include "tests/widgets/gallery/headless_capture.h"

#include "widgets/module.h"
#include "widgets/platform/headless/test_driver.h"

namespace velmora::gallery {

std::vector<Page> RenderHeadlessGallery()
{
    platform::headless::Reset();
    SetModuleInstance(nullptr);
    std::vector<Page> pages = RenderGallery([](platform::WindowHandle window) {
        platform::headless::Pump();
        platform::headless::Image shot = platform::headless::Screenshot(window);
        return Picture{shot.width, shot.height, std::move(shot.pixels)};
    });
    platform::headless::Reset();
    return pages;
}

}  // namespace velmora::gallery
