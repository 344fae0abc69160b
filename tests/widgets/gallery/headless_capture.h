#pragma once

#include "tests/widgets/gallery/gallery.h"

namespace velmora::gallery {

// The gallery on a fresh headless screen, which it leaves empty.
std::vector<Page> RenderHeadlessGallery();

}  // namespace velmora::gallery
