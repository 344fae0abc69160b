/*
 * Checks the high-cut and low-cut cascades that the equalizer creates for each channel, from their
 * impulse responses or by passing noise through them. The sample rate decides what is made: a real
 * low-pass, an identity filter in its place, or null pointers when the rate is not positive.
 */
#include <gtest/gtest.h>

#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

constexpr size_t kCutResponseLength = size_t{1} << 20;
// An 8th-order Butterworth is 3.0103 dB down at its pre-warped cut-off; the
// FFT measurement is good to 0.001 dB, the rest is margin for rounding.
constexpr double kCornerTolerance = 0.01;

std::vector<double> CutImpulseResponse(IirState* filter)
{
    std::vector<double> h = Impulse(kCutResponseLength);
    IirFilterInPlace(h.data(), static_cast<int32_t>(h.size()), filter);
    return h;
}

class HighCutIdentity : public ::testing::TestWithParam<int32_t> {};

// The filter must exist even where it does nothing, and must return the noise bit for bit. The
// rate of 40000 is the boundary, with Nyquist at exactly 20 kHz.
TEST_P(HighCutIdentity, IsTheIdentityWhenNyquistIsAtMost20kHz)
{
    TestEqualizer eq({.sampleRate = GetParam(), .firLength = 256, .blockLength = 0});
    for (int c = 0; c < kChannelCount; ++c) {
        ASSERT_NE(eq.channel(c).highCutFilter, nullptr);
        std::vector<double> x = Noise(1024);
        const std::vector<double> original = x;
        IirFilterInPlace(x.data(), 1024, eq.channel(c).highCutFilter);
        EXPECT_EQ(x, original) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, HighCutIdentity, ::testing::Values(8000, 22050, 32000, 40000));

TEST(CutFilters, HighCutIsA20kHzLowPassAbove40kHz)
{
    TestEqualizer eq({.sampleRate = 44100, .firLength = 256, .blockLength = 0});
    const std::vector<double> h = CutImpulseResponse(eq.channel(0).highCutFilter);
    EXPECT_NEAR(MagnitudeDbAt(h, 44100, 1000.0), 0.0, kCornerTolerance);
    EXPECT_NEAR(MagnitudeDbAt(h, 44100, 20000.0), -3.0103, kCornerTolerance);
    EXPECT_LT(MagnitudeDbAt(h, 44100, 21500.0), -20.0);
}

TEST(CutFilters, LowCutIsA10HzHighPassAtEveryRate)
{
    for (const int32_t rate : {22050, 44100, 96000}) {
        TestEqualizer eq({.sampleRate = rate, .firLength = 256, .blockLength = 0});
        const std::vector<double> h = CutImpulseResponse(eq.channel(0).lowCutFilter);
        EXPECT_NEAR(MagnitudeDbAt(h, rate, 10.0), -3.0103, kCornerTolerance) << rate;
        EXPECT_NEAR(MagnitudeDbAt(h, rate, 1000.0), 0.0, kCornerTolerance) << rate;
        // 48 dB per octave below the corner.
        EXPECT_NEAR(MagnitudeDbAt(h, rate, 5.0), -48.2, 0.5) << rate;
    }
}

TEST(CutFilters, NoSampleRateLeavesThemNull)
{
    for (const int32_t rate : {0, -1}) {
        TestEqualizer eq({.sampleRate = rate, .firLength = 256, .blockLength = 0});
        for (int c = 0; c < kChannelCount; ++c) {
            EXPECT_EQ(eq.channel(c).highCutFilter, nullptr);
            EXPECT_EQ(eq.channel(c).lowCutFilter, nullptr);
        }
    }
}

// At 32000 Hz the high cut starts as an identity, so the corner at 20 kHz proves that the second
// creation replaced it. Creating again with rate 0 must drop the old cascades and leave null.
TEST(CutFilters, RecreationReplacesTheCascades)
{
    TestEqualizer eq({.sampleRate = 32000, .firLength = 256, .blockLength = 0});
    CreateCutFilters(eq.state(), 48000);
    const std::vector<double> h = CutImpulseResponse(eq.channel(3).highCutFilter);
    EXPECT_NEAR(MagnitudeDbAt(h, 48000, 20000.0), -3.0103, kCornerTolerance);
    CreateCutFilters(eq.state(), 0);
    EXPECT_EQ(eq.channel(3).highCutFilter, nullptr);
}

}  // namespace
}  // namespace velmora::testing
