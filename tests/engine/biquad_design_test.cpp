/*
 * Measures the biquad band filters by running an impulse through them and reading the magnitude
 * from an FFT, and checks tap sets from the design functions directly. Each equalizer is built
 * with the biquad algorithm and no work buffers, so the filters are called directly rather than
 * through block processing. The later tests cover redesign: which channels it touches, how the
 * host bracket is entered, what happens without a usable sample rate, and that filter memory
 * survives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "dsp/design/biquad_design.h"
#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

// As long as the FFT in MagnitudeDbAt, so no part of the measured response is cut off there. At
// 44100 Hz this is about 23.8 seconds, room for the slow ringing of the lowest band.
constexpr size_t kResponseLength = size_t{1} << 20;

// Impulse response of the channel's 30 band filters in series.
std::vector<double> BandImpulseResponse(TestEqualizer& eq, int c)
{
    std::vector<double> h = Impulse(kResponseLength);
    // Filtering in place feeds each band the output of the one before. The call also advances the
    // delay lines, so a second measurement of the same channel starts from whatever state the
    // first one left.
    for (int band = 0; band < kBandCount; ++band)
        IirFilterInPlace(h.data(), static_cast<int32_t>(h.size()), eq.channel(c).bandFilter[band]);
    return h;
}

EqCurve SingleBand(int band, double gainDb)
{
    EqCurve curve = FlatCurve();
    curve[band] = gainDb;
    return curve;
}

struct ResponsePoint {
    double hz;
    double expectedDb;
    double toleranceDb;
};

// The figures are given to one decimal, hence ±0.05 dB; the 2^20-point FFT
// with interpolation between bins 0.04 Hz apart measures within 0.001 dB.
constexpr double kOneDecimal = 0.05;
// At the centre the bell reaches its gain exactly; the measurement error bounds it.
constexpr double kCentre = 0.005;

TEST(BiquadDesign, Band0AloneIsAWideBellCentredAt3906mHz)
{
    TestEqualizer eq({.algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.SetCurve(0, SingleBand(0, 12.0));
    const std::vector<double> h = BandImpulseResponse(eq, 0);
    for (const ResponsePoint& p : {ResponsePoint{3.906, 12.0, kCentre}, ResponsePoint{22.1, 6.0, kOneDecimal},
                                   ResponsePoint{31.25, 4.2, kOneDecimal}, ResponsePoint{100.0, 0.7, kOneDecimal}})
        EXPECT_NEAR(MagnitudeDbAt(h, 44100, p.hz), p.expectedDb, p.toleranceDb) << p.hz << " Hz";
}

// Half the gain is reached a sixth of an octave to either side, at about 1122.5 and 890.9 Hz,
// which makes the width one third of an octave.
TEST(BiquadDesign, ThousandHertzBandIsAThirdOctaveBell)
{
    TestEqualizer eq({.algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.SetCurve(0, SingleBand(16, 12.0));
    const std::vector<double> h = BandImpulseResponse(eq, 0);
    for (const ResponsePoint& p : {ResponsePoint{1000.0, 12.0, kCentre},
                                   ResponsePoint{1000.0 * std::pow(2.0, 1.0 / 6.0), 6.0, kOneDecimal},
                                   ResponsePoint{1000.0 * std::pow(2.0, -1.0 / 6.0), 6.0, kOneDecimal}})
        EXPECT_NEAR(MagnitudeDbAt(h, 44100, p.hz), p.expectedDb, p.toleranceDb) << p.hz << " Hz";
}

struct DroppedBands {
    int32_t sampleRate;
    std::set<int> bands;
};

class BiquadDroppedBands : public ::testing::TestWithParam<DroppedBands> {};

TEST_P(BiquadDroppedBands, BandsWhoseUpperEdgeReachesNyquistAreIdentity)
{
    const DroppedBands& c = GetParam();
    TestEqualizer eq({.sampleRate = c.sampleRate, .algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.SetCurve(0, FlatCurve(6.0));
    for (int band = 0; band < kBandCount; ++band) {
        // The gain is 6 dB and not 0, so an identity result can come only from the band being
        // dropped. Comparing two truth values checks both directions: listed bands must be
        // identity and the others must not be.
        const design::BiquadTaps taps = design::BandTaps(band, kBandCentreHz[band], 6.0, c.sampleRate);
        EXPECT_EQ(taps == design::kIdentityTaps, c.bands.count(band) == 1) << "band " << band;
        // The loaded filter passes an impulse unchanged exactly when dropped.
        std::vector<double> h = Impulse(64);
        IirFilterInPlace(h.data(), 64, eq.channel(0).bandFilter[band]);
        EXPECT_EQ(h == Impulse(64), c.bands.count(band) == 1) << "band " << band;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, BiquadDroppedBands,
                         ::testing::Values(DroppedBands{44100, {29}}, DroppedBands{48000, {}},
                                           DroppedBands{32000, {28, 29}}, DroppedBands{22050, {26, 27, 28, 29}}));

// Equal numerator and denominator coefficients cancel, so the transfer function is exactly 1. The
// rate is 48000 because no band is dropped there, so the result comes from the gain.
TEST(BiquadDesign, ZeroGainPassesTheSignalUnchanged)
{
    for (int band = 0; band < kBandCount; ++band) {
        const design::BiquadTaps taps = design::BandTaps(band, kBandCentreHz[band], 0.0, 48000);
        EXPECT_EQ(taps[0], 1.0) << band;
        EXPECT_EQ(taps[1], taps[4]) << band;
        EXPECT_EQ(taps[2], taps[5]) << band;
    }
}

// The boundary itself counts as out of range: 22050 is exactly half of 44100, and the 4 dB gain
// would otherwise give a real bell.
TEST(BiquadDesign, CentreAtExactNyquistIsIdentity)
{
    EXPECT_EQ(design::PeakingTaps(22050.0, 0.3333333333333333, 4.0, 44100.0), design::kIdentityTaps);
}

TEST(BiquadDesign, OnlyDirtyChannelsAreRedesignedInsideOneBracket)
{
    TestEqualizer eq({.algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.bracket.events.clear();
    const std::vector<double> before = BandImpulseResponse(eq, 2);
    // The curves are written directly because SetCurve would mark each channel dirty and design it
    // at once. All channels now hold a new curve, but channel 1 alone is flagged.
    for (int c = 0; c < kChannelCount; ++c)
        eq.channel(c).curve = SingleBand(10, 9.0);
    eq.channel(1).dirty = 1;
    DesignBiquadEq(eq.state(), eq.sampleRate, kAllChannels, eq.bracket);
    EXPECT_EQ(eq.bracket.events, "()");
    EXPECT_EQ(eq.channel(1).dirty, 0);
    // Band 10 is centred at 250 Hz. Channel 2 has the same new curve but must still answer as
    // before, since its flag was clear.
    EXPECT_NEAR(MagnitudeDbAt(BandImpulseResponse(eq, 1), 44100, 250.0), 9.0, kCentre);
    EXPECT_EQ(BandImpulseResponse(eq, 2), before);
}

TEST(BiquadDesign, BracketIsSentEvenWithNoDirtyChannel)
{
    TestEqualizer eq({.algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.bracket.events.clear();
    DesignBiquadEq(eq.state(), eq.sampleRate, 3, eq.bracket);
    DesignBiquadEq(eq.state(), eq.sampleRate, kAllChannels, eq.bracket);
    EXPECT_EQ(eq.bracket.events, "()()");
}

TEST(BiquadDesign, NoSampleRateDoesNothingAtAll)
{
    // The constructor already runs a design, so the first check covers creation and the second an
    // edited curve. The dirty flag must stay set, as the curve has not reached the filters.
    for (const int32_t rate : {0, -44100}) {
        TestEqualizer eq({.sampleRate = rate, .algorithm = algorithm::kBiquad, .blockLength = 0});
        EXPECT_EQ(eq.bracket.events, "") << rate;
        eq.SetCurve(0, FlatCurve(12.0));
        EXPECT_EQ(eq.bracket.events, "") << rate;
        EXPECT_EQ(eq.channel(0).dirty, 1) << rate;
        std::vector<double> h = Impulse(64);
        IirFilterCascadeInPlace(h.data(), 64, eq.channel(0).bandFilter, kBandCount);
        EXPECT_EQ(h, Impulse(64)) << rate;
    }
}

TEST(BiquadDesign, RedesignKeepsTheDelayLines)
{
    TestEqualizer eq({.algorithm = algorithm::kBiquad, .blockLength = 0});
    eq.SetCurve(0, SingleBand(5, 6.0));
    std::vector<double> x = Noise(512);
    IirFilterCascadeInPlace(x.data(), 512, eq.channel(0).bandFilter, kBandCount);
    double before[2];
    IirGetDelayLine(eq.channel(0).bandFilter[5], before);
    // The redesign has to exchange the taps and leave the filter memory alone, or a curve edit
    // during playback would break the signal. The check for a non-zero value below keeps the
    // comparison from passing on two empty lines.
    eq.SetCurve(0, SingleBand(5, -12.0));
    double after[2];
    IirGetDelayLine(eq.channel(0).bandFilter[5], after);
    EXPECT_NE(before[0], 0.0);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
}

}  // namespace
}  // namespace velmora::testing
