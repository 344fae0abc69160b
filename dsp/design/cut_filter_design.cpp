#include "dsp/design/cut_filter_design.h"

#include <cmath>

#include "dsp/design/constants.h"

namespace velmora::design {
namespace {

// The pole pair of section k of an 8th-order Butterworth prototype lies at
// angle θk = (2k + 9)·π/16; ck = −2·cos θk is positive.
double PoleTerm(int section)
{
    return -2.0 * std::cos((2.0 * section + 9.0) * kPi / 16.0);
}

// Denominator of the bilinear transform of s² + ck·s + 1 with the pre-warped
// frequency w = 2·tan(π·fc/fs).
void SetDenominator(double* section, double w, double c)
{
    section[3] = w * w + 2.0 * c * w + 4.0;
    section[4] = 2.0 * w * w - 8.0;
    section[5] = w * w - 2.0 * c * w + 4.0;
}

}  // namespace

CutFilterTaps HighCutTaps(double sampleRate)
{
    CutFilterTaps taps{};
    const bool identity = sampleRate / 2.0 <= kHighCutHz;
    const double w = identity ? 0.0 : 2.0 * std::tan(kPi * kHighCutHz / sampleRate);
    for (int k = 0; k < kCutSections; ++k) {
        double* section = taps.data() + 6 * k;
        if (identity) {
            section[0] = 1.0;
            section[3] = 1.0;
            continue;
        }
        section[0] = w * w;
        section[1] = 2.0 * w * w;
        section[2] = w * w;
        SetDenominator(section, w, PoleTerm(k));
    }
    return taps;
}

CutFilterTaps LowCutTaps(double sampleRate)
{
    CutFilterTaps taps{};
    const double w = 2.0 * std::tan(kPi * kLowCutHz / sampleRate);
    for (int k = 0; k < kCutSections; ++k) {
        double* section = taps.data() + 6 * k;
        section[0] = 4.0;
        section[1] = -8.0;
        section[2] = 4.0;
        SetDenominator(section, w, PoleTerm(k));
    }
    return taps;
}

}  // namespace velmora::design
