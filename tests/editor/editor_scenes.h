#pragma once

// The editor in a few settings, captured from the screen: the headless one
// natively, the real one under Wine. tests/editor/golden holds the headless
// pictures of the editor's client area.

#include <vector>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

std::vector<gallery::Page> RenderEditorScenes(const gallery::Capture& capture);

}  // namespace velmora::testing
