#pragma once

#include <cstdint>

#include "widgets/platform/types.h"

namespace velmora {

// The sliders' pixel/value mapping on a vertical track: the top row is the
// maximum, the bottom row the minimum, in double precision.

// Truncation toward zero of bottom - (v - min) * (H / (max - min)), with
// H = bottom - top; saturated to the int32 range so that far-out values stay
// far out instead of wrapping. The result may lie outside the track.
std::int32_t KnobRowFromValue(double value, float minValue, float maxValue, const platform::Rect& track);

// min - (max - min) * (row - bottom) / (bottom - top), stored as a float.
float ValueFromKnobRow(std::int32_t row, float minValue, float maxValue, const platform::Rect& track);

constexpr std::int32_t ClampToTrack(std::int32_t row, const platform::Rect& track)
{
    return row < track.top ? track.top : (row > track.bottom ? track.bottom : row);
}

}  // namespace velmora
