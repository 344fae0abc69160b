/*
 * Turns a band's gain in dB into one peaking section: BandTaps picks the centre and width, or the
 * identity near Nyquist, and PeakingTaps computes the taps.
 */
#include "dsp/design/biquad_design.h"

#include <cmath>

#include "dsp/design/constants.h"

namespace velmora::design {

// Audio-EQ cookbook peaking filter with the bandwidth given in octaves:
// alpha = sin(w0)·sinh(ln2/2 · BW · w0/sin(w0)), A = sqrt(G).
BiquadTaps PeakingTaps(double centreHz, double widthOctaves, double linearGain, double sampleRate)
{
    // Here sin(w0) is practically zero, so w0 / sin(w0) below would blow up.
    if (centreHz == sampleRate / 2.0)
        return kIdentityTaps;
    const double a = std::sqrt(linearGain);
    const double w0 = kTwoPi * centreHz / sampleRate;
    const double sinW0 = std::sin(w0);
    const double alpha = sinW0 * std::sinh(std::log(2.0) / 2.0 * widthOctaves * w0 / sinW0);
    // At 0 dB a is 1, so numerator and denominator taps match and the signal passes unchanged.
    const double d = 1.0 + alpha / a;
    const double b1 = -2.0 * std::cos(w0) / d;
    return {(1.0 + alpha * a) / d, b1, (1.0 - alpha * a) / d, 1.0, b1, (1.0 - alpha / a) / d};
}

BiquadTaps BandTaps(int band, double bandCentreHz, double gainDb, double sampleRate)
{
    const double linearGain = std::pow(10.0, gainDb / 20.0);
    // bandCentreHz is ignored for this band.
    if (band == 0)
        return PeakingTaps(kBand0CentreHz, kBand0WidthOctaves, linearGain, sampleRate);
    // At 44100 Hz, centres from about 19644 Hz up become the identity.
    if (bandCentreHz * kUpperEdgeRatio >= sampleRate / 2.0)
        return kIdentityTaps;
    return PeakingTaps(bandCentreHz, kBandWidthOctaves, linearGain, sampleRate);
}

}  // namespace velmora::design
