#pragma once

#include "tests/widgets/gallery/gallery.h"

namespace velmora::gallery {

// The gallery over the real window manager, captured from the screen.
std::vector<Page> RenderScreenGallery();

}  // namespace velmora::gallery
