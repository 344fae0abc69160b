/*
 * Converts between values and pixel rows on a vertical track. With -12 to 12 on rows 10 to 110,
 * the value 6 gives 110 - 18 * (100 / 24) = row 35, and row 35 gives 6 again.
 */
#include "widgets/slider_mapping.h"

#include <cmath>
#include <limits>

namespace velmora {

std::int32_t KnobRowFromValue(double value, float minValue, float maxValue, const platform::Rect& track)
{
    const double height = static_cast<double>(track.bottom - track.top);
    const double row = std::trunc(static_cast<double>(track.bottom) -
                                  (value - static_cast<double>(minValue)) *
                                      (height / (static_cast<double>(maxValue) - static_cast<double>(minValue))));
    // The negated comparison also catches NaN, which arises when the range is empty and value
    // equals minValue; converting NaN or an out-of-range double to int32 would be undefined.
    if (!(row > static_cast<double>(std::numeric_limits<std::int32_t>::min())))
        return std::numeric_limits<std::int32_t>::min();
    if (!(row < static_cast<double>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(row);
}

float ValueFromKnobRow(std::int32_t row, float minValue, float maxValue, const platform::Rect& track)
{
    const double range = static_cast<double>(maxValue) - static_cast<double>(minValue);
    return static_cast<float>(static_cast<double>(minValue) - range * static_cast<double>(row - track.bottom) /
                                                                  static_cast<double>(track.bottom - track.top));
}

}  // namespace velmora
