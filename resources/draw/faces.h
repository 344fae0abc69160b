#pragma once

#include "resources/draw/surface.h"

namespace velmora::art {

// The editor's face without its buttons: panels, labels, slider slots.
Surface DrawEditorBase(int width, int height);
// The display's face without its switches and gain slot: screen, grid,
// labels.
Surface DrawDisplayBase(int width, int height);

}  // namespace velmora::art
