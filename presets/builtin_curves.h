#pragma once

// The four curves every instance lists in slots 0..3, gains in dB from band 0
// (24.803 Hz) to band 29 (20158 Hz).

#include "engine/channel_state.h"
#include "presets/preset_table.h"

namespace velmora {

struct BuiltInCurve {
    const char* name;
    EqCurve gainsDb;
};

inline constexpr BuiltInCurve kBuiltInCurves[kBuiltInPresetCount] = {
    {"Comb Curve",
     {6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6, 6, -6}},
    {"Low Boost",
     {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4, 4, 2, 2, 0, -1.5, -3, -4.5, -6, -6, -6, -6, -6, -6, -6, -6, -6, -6}},
    {"High Boost",
     {-4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -2, 0, 2, 4, 4}},
    {"Mid Cut",
     {2.4,  2.6,  2.8,  3.2,  3.0,  2.5,   1.3,   0.2,  -0.4,  -0.5, -0.2, 0.2,  0.4,  0.3, -0.3,
      -1.6, -3.4, -5.7, -8.2, -10.2, -10.9, -9.8, -7.4, -4.5, -2.3, -0.2, -0.1, 0.2, 1.3, 2.5}},
};

}  // namespace velmora
