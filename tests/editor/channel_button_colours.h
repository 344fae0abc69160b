#pragma once

// What a captured editor picture shows on a channel button.

#include <algorithm>
#include <cstdint>

#include "editor/layout.h"
#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

// Cyan (group A): green and blue both at least 60 of 255 above red at the
// centre of channel button k's face; the other strips' colours are far from it.
inline bool ShowsCyan(const gallery::Picture& editorClient, int k)
{
    const platform::Rect button = editor_layout::ChannelButton(k);
    const std::uint32_t pixel = editorClient.At((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    return std::min(green, blue) - red >= 60;
}

}  // namespace velmora::testing
