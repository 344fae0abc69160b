#pragma once

#include <cmath>
#include <cstdint>

namespace velmora::host::audio {

// A sample at full scale 1.0 to an integer of the given scale (32768 for 16
// bits): rounded to nearest, saturated at both ends; NaN becomes 0.
inline int32_t QuantizeSample(double value, double scale)
{
    const double scaled = std::nearbyint(value * scale);
    if (!(scaled == scaled))
        return 0;
    if (scaled >= scale - 1.0)
        return static_cast<int32_t>(scale - 1.0);
    if (scaled <= -scale)
        return static_cast<int32_t>(-scale);
    return static_cast<int32_t>(scaled);
}

inline constexpr double kScale8 = 128.0;
inline constexpr double kScale16 = 32768.0;
inline constexpr double kScale24 = 8388608.0;
inline constexpr double kScale32 = 2147483648.0;

}  // namespace velmora::host::audio
