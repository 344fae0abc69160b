#pragma once

#include "tests/widgets/gallery/gallery.h"

namespace velmora::gallery {

// The gallery over the real window manager, captured from the screen.
std::vector<Page> RenderScreenGallery();
// What the screen shows of a window once everything waiting is painted.
Picture GrabScreen(platform::WindowHandle window);

}  // namespace velmora::gallery
