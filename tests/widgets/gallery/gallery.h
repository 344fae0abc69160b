#pragma once

// Every widget in its states, composed into a few pages and captured from
// the headless screen. The golden images under tests/widgets/golden/ are
// these pages.

#include <string>
#include <vector>

#include "widgets/platform/headless/test_driver.h"

namespace velmora::gallery {

struct Page {
    std::string name;
    platform::headless::Image image;
};

// Resets the headless screen, renders each page and leaves the screen empty.
std::vector<Page> RenderGallery();

}  // namespace velmora::gallery
