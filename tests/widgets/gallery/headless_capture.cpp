/*
 * Supplies the headless side of the gallery: a capture callback that reads the simulated screen, a
 * run of all pages on a freshly reset screen, and a PNG reader that returns the decoded pixels.
 */
#include "tests/widgets/gallery/headless_capture.h"

#include <fstream>
#include <iterator>

#include "widgets/module.h"
#include "widgets/platform/headless/test_driver.h"

namespace velmora::gallery {

Picture HeadlessShot(platform::WindowHandle window)
{
    platform::headless::Pump();
    platform::headless::Image shot = platform::headless::Screenshot(window);
    return Picture{shot.width, shot.height, std::move(shot.pixels)};
}

std::vector<Page> RenderHeadlessGallery()
{
    // Clears whatever earlier code left on the screen, since it could show up in the pictures.
    platform::headless::Reset();
    SetModuleInstance(nullptr);
    std::vector<Page> pages = RenderGallery(&HeadlessShot);
    platform::headless::Reset();
    return pages;
}

bool ReadPngFile(const std::string& path, Picture* picture)
{
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as zero bytes; only the decoder's result decides about
    // failure.
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    platform::PictureHandle decoded = platform::DecodePicture(bytes.data(), bytes.size());
    if (decoded == nullptr)
        return false;
    // The pixels are taken out before the decoded picture is deleted.
    platform::headless::Image image = platform::headless::PicturePixels(decoded);
    platform::DeletePicture(decoded);
    *picture = Picture{image.width, image.height, std::move(image.pixels)};
    return true;
}

}  // namespace velmora::gallery
