#pragma once

// How far a captured picture of the editor is from its golden picture.

#include <string>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

// The share of pixels that differ by more than channelTolerance in a colour
// channel between two pictures of the same size (1 when the sizes differ).
double DifferingShare(const gallery::Picture& a, const gallery::Picture& b, int channelTolerance);

// The share of the page's pixels that differ from the golden picture
// goldenDir/NAME.png by more than channelTolerance in a colour channel; 1,
// and a test failure, when there is no golden picture of the page's size.
double DifferingShare(const std::string& goldenDir, const gallery::Page& page, int channelTolerance);

// The client area of a captured window: the frames of the two screens differ.
gallery::Picture ClientArea(platform::WindowHandle window, const gallery::Picture& shot);

}  // namespace velmora::testing
