#pragma once

// The editor in a few settings, captured from the screen: the headless one
// natively, the real one under Wine. tests/editor/golden holds the headless
// pictures of the editor's client area.

#include <vector>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

std::vector<gallery::Page> RenderEditorScenes(const gallery::Capture& capture);

// The usual grouping gesture played with window messages as the user's keys
// and mouse produce them: SHIFT pressed on the editor, a press and release on
// channel button 3, the picture taken, SHIFT released there.
struct GroupGesture {
    gallery::Page whileHeld;
    std::vector<std::int32_t> groupA;
    std::vector<std::int32_t> buttonsWhileHeld;
    std::vector<std::int32_t> buttonsAfter;
    bool curveCopied = false;
    bool grouping = false;  // still grouping after SHIFT was released
};
GroupGesture PlayGroupGesture(const gallery::Capture& capture);

}  // namespace velmora::testing
