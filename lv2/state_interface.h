#pragma once

#include <lv2/state/state.h>

namespace velmora::lv2 {

// The state extension: the effect's saved chunk as one blob of type
// atom:Chunk under our own key.
const LV2_State_Interface* StateInterface();

}  // namespace velmora::lv2
