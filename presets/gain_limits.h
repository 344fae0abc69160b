#pragma once

// Every gain that reaches a channel lies in [-18, +18] dB; the master gain
// in [-12, +12] dB.

#include <cmath>

namespace velmora {

inline constexpr double kBandGainLimitDb = 18.0;
inline constexpr double kMasterGainLimitDb = 12.0;

// NaN becomes flat (0 dB); everything else, infinities included, is clamped
// to the band-gain range.
inline double SanitizeGain(double gainDb)
{
    if (std::isnan(gainDb))
        return 0.0;
    if (gainDb > kBandGainLimitDb)
        return kBandGainLimitDb;
    if (gainDb < -kBandGainLimitDb)
        return -kBandGainLimitDb;
    return gainDb;
}

}  // namespace velmora
