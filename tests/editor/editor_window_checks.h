#pragma once

// What a host sees of the editor window the effect makes for the host's
// window, on either window system: a hidden popup owned by that window at
// the screen's corner, whose client area is the 513 x 340 face.

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "widgets/platform/window.h"

namespace velmora::testing {

inline constexpr int32_t kEditorFaceWidth = 513;
inline constexpr int32_t kEditorFaceHeight = 340;

inline ::testing::AssertionResult IsHiddenEditorOwnedBy(platform::WindowHandle editor, platform::WindowHandle owner)
{
    using namespace platform;
    if (!IsLiveWindow(editor))
        return ::testing::AssertionFailure() << "the editor window is not live";
    std::ostringstream off;
    if (ParentOf(editor) != owner)
        off << "not owned by the host's window; ";
    if (IsWindowShown(editor))
        off << "shown, but the host shows the editor itself; ";
    const Rect outer = WindowRectOf(editor);
    if (outer.left != 0 || outer.top != 0)
        off << "at " << outer.left << ", " << outer.top << " instead of the screen's corner; ";
    const Rect client = ClientRectOf(editor);
    if (WidthOf(client) != kEditorFaceWidth || HeightOf(client) != kEditorFaceHeight)
        off << "client area " << WidthOf(client) << " x " << HeightOf(client) << " instead of " << kEditorFaceWidth
            << " x " << kEditorFaceHeight << "; ";
    if (!off.str().empty())
        return ::testing::AssertionFailure() << off.str();
    return ::testing::AssertionSuccess();
}

}  // namespace velmora::testing
