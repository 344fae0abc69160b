#pragma once

#include "tests/widgets/gallery/gallery.h"

namespace velmora::gallery {

// The gallery on a fresh headless screen, which it leaves empty.
std::vector<Page> RenderHeadlessGallery();
// The headless screen's picture of a window once everything waiting is handled.
Picture HeadlessShot(platform::WindowHandle window);

}  // namespace velmora::gallery
