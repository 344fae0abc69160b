#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

using design::kStepRatio;

// Taps of the channel's kernel: the inverse transform of its packed spectrum.
std::vector<double> KernelTaps(TestEqualizer& eq, int c)
{
    EqualizerState& s = eq.state();
    std::vector<double> taps(eq.channel(c).firKernel, eq.channel(c).firKernel + s.firBlock);
    FftInvPackToRealInPlace(taps.data(), s.fftSpec, s.fftBuffer);
    return taps;
}

void ExpectPureDelay(const std::vector<double>& taps, int32_t firLength, const std::string& label)
{
    // Two FFTs of up to 32768 points over unit magnitudes: rounding stays
    // far below 1e-9.
    constexpr double kRounding = 1e-9;
    for (size_t n = 0; n < taps.size(); ++n)
        ASSERT_NEAR(taps[n], n == static_cast<size_t>(firLength / 2) ? 1.0 : 0.0, kRounding) << label << " tap " << n;
}

class FirFlatKernel : public ::testing::TestWithParam<int32_t> {};

TEST_P(FirFlatKernel, IsADelayOfHalfTheLength)
{
    const int32_t n = GetParam();
    TestEqualizer eq({.firLength = n, .blockLength = 0});
    for (int c = 0; c < kChannelCount; ++c)
        ExpectPureDelay(KernelTaps(eq, c), n, "channel " + std::to_string(c));
}

INSTANTIATE_TEST_SUITE_P(Lengths, FirFlatKernel, ::testing::Values(256, 512, 1024, 2048, 4096, 8192, 16384));

TEST(FirDesign, NoSampleRateGivesTheDelayWhateverTheCurve)
{
    for (const int32_t rate : {0, -48000}) {
        TestEqualizer eq({.sampleRate = rate, .firLength = 1024, .blockLength = 0});
        eq.SetCurve(0, FlatCurve(12.0));
        EXPECT_EQ(eq.channel(0).dirty, 0);
        ExpectPureDelay(KernelTaps(eq, 0), 1024, "rate " + std::to_string(rate));
    }
}

TEST(FirDesign, AllBandsAt6dBGiveA6dBTargetUpTo20kHz)
{
    constexpr int32_t n = 4096;
    std::vector<double> target(n);
    std::vector<double> positions(n);
    const EqCurve curve = FlatCurve(6.0);
    design::BuildFirTarget(target.data(), n, 44100, kBandCentreHz.data(), curve.data(), positions.data());
    for (int32_t k = 0; k < n; ++k) {
        if (k * 44100.0 / (2.0 * n) <= 20000.0) {
            ASSERT_NEAR(target[k], 6.0, 0.005) << "bin " << k;
        }
    }
    EXPECT_GT(target[n - 1], 0.0);
    EXPECT_EQ(target[0], 6.0);
}

// The three bumps of a band add up to its gain within one step of its centre
// and fall as a raised cosine over the next step.
double SingleBandShape(double distanceSteps, double gainDb)
{
    const double d = std::fabs(distanceSteps);
    if (d <= 1.0)
        return gainDb;
    if (d < 2.0)
        return gainDb * (0.5 + 0.5 * std::cos(3.141592653589793 * (d - 1.0)));
    return 0.0;
}

TEST(FirDesign, SingleBandIsAPlateauWithRaisedCosineFlanks)
{
    constexpr int32_t n = 16384;
    std::vector<double> target(n);
    std::vector<double> positions(n);
    EqCurve curve = FlatCurve();
    curve[16] = 12.0;
    design::BuildFirTarget(target.data(), n, 44100, kBandCentreHz.data(), curve.data(), positions.data());
    const double centre = design::LogPosition(1000.0, kStepRatio);
    int32_t atHalf = 0;
    for (int32_t k = 1; k < n; ++k) {
        const double d = design::BinPosition(k, n, 44100, kStepRatio) - centre;
        // Sums of three cosines: a few ulps.
        ASSERT_NEAR(target[k], SingleBandShape(d, 12.0), 1e-12) << "bin " << k;
        if (std::fabs(std::fabs(d) - 1.5) < 0.01)
            ++atHalf;
    }
    EXPECT_GT(atHalf, 0) << "no bin near 1000·B^±1.5 was checked";
}

TEST(FirDesign, Band0ReachesDownToDc)
{
    constexpr int32_t n = 256;
    std::vector<double> target(n);
    std::vector<double> positions(n);
    for (const double gain : {-18.0, -3.5, 0.0, 7.25, 18.0}) {
        EqCurve curve = FlatCurve(1.0);
        curve[0] = gain;
        design::BuildFirTarget(target.data(), n, 44100, kBandCentreHz.data(), curve.data(), positions.data());
        EXPECT_EQ(target[0], gain);
    }
}

TEST(FirDesign, FullFormsMatchTheAccumulatedForms)
{
    constexpr int32_t n = 2048;
    std::vector<double> full(n);
    std::vector<double> added(n, 0.0);
    design::RaisedCosineBump(full.data(), n, 48000, 3174.8, kStepRatio, 4.5);
    design::AddRaisedCosineBump(added.data(), n, 48000, 3174.8, kStepRatio, 4.5);
    EXPECT_EQ(full, added);
    int32_t nonZero = 0;
    for (const double v : full)
        nonZero += v != 0.0 ? 1 : 0;
    EXPECT_GT(nonZero, 0);
    std::fill(added.begin(), added.end(), 0.0);
    design::RaisedCosineShelf(full.data(), n, 48000, 24.803 * kStepRatio, kStepRatio, -6.0);
    design::AddRaisedCosineShelf(added.data(), n, 48000, 24.803 * kStepRatio, kStepRatio, -6.0);
    EXPECT_EQ(full, added);
    EXPECT_EQ(full[0], -6.0);
}

// The magnitudes are 10^(dB/20) of the target, bit for bit, whether the
// curve is flat (all zeros, some of them negative zeros) or not, at every
// resolution and rate the design sees.
TEST(FirDesign, MagnitudesAreThePowersOfTheTarget)
{
    EqCurve withNegativeZeros = FlatCurve(0.0);
    for (int band = 0; band < kBandCount; band += 3)
        withNegativeZeros[static_cast<size_t>(band)] = -0.0;
    EqCurve oneBand = FlatCurve(0.0);
    oneBand[17] = 1e-9;
    const struct {
        const char* name;
        EqCurve curve;
    } curves[] = {{"flat", FlatCurve(0.0)},
                  {"negative zeros", withNegativeZeros},
                  {"one band", oneBand},
                  {"steep", FlatCurve(-18.0)}};
    for (const int32_t n : {256, 4096, 16384})
        for (const double rate : {8000.0, 44100.0, 192000.0})
            for (const auto& c : curves) {
                std::vector<double> expected(static_cast<size_t>(n));
                std::vector<double> positions(static_cast<size_t>(n));
                design::BuildFirTarget(expected.data(), n, rate, kBandCentreHz.data(), c.curve.data(),
                                       positions.data());
                for (double& v : expected)
                    v = std::pow(10.0, v / 20.0);
                std::vector<double> magnitudes(static_cast<size_t>(n), 7.0);
                design::TargetMagnitudes(magnitudes.data(), n, rate, kBandCentreHz.data(), c.curve.data(),
                                         positions.data());
                ASSERT_EQ(std::memcmp(magnitudes.data(), expected.data(), expected.size() * sizeof(double)), 0)
                    << c.name << ", N " << n << ", " << rate << " Hz";
            }
}

TEST(FirDesign, EmptyShapesWithoutSampleRate)
{
    constexpr int32_t n = 512;
    std::vector<double> dst(n, 3.0);
    design::RaisedCosineBump(dst.data(), n, 0.0, 1000.0, kStepRatio, 6.0);
    EXPECT_EQ(dst, std::vector<double>(n, 0.0));
    std::fill(dst.begin(), dst.end(), 3.0);
    design::RaisedCosineShelf(dst.data(), n, -1.0, 26.0, kStepRatio, 6.0);
    EXPECT_EQ(dst, std::vector<double>(n, 0.0));
}

TEST(FirDesign, KernelFollowsTheTarget)
{
    // Bin k of the 2N-point kernel spectrum lies at the frequency of target
    // bin k; truncation to N taps smooths the target, which here stays within
    // 0.2 dB away from DC and Nyquist.
    constexpr int32_t n = 4096;
    TestEqualizer eq({.firLength = n, .blockLength = 0});
    EqCurve curve = FlatCurve();
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = 6.0 * std::sin(band * 0.7);
    eq.SetCurve(2, curve);
    std::vector<double> target(n);
    std::vector<double> positions(n);
    design::BuildFirTarget(target.data(), n, 44100, kBandCentreHz.data(), curve.data(), positions.data());
    const double* kernel = eq.channel(2).firKernel;
    for (int32_t k = 40; k < 3700; ++k) {
        const double re = kernel[2 * k - 1];
        const double im = kernel[2 * k];
        ASSERT_NEAR(10.0 * std::log10(re * re + im * im), target[k], 0.2) << "bin " << k;
    }
}

TEST(FirDesign, BracketAndDirtyFlags)
{
    TestEqualizer eq({.firLength = 512, .blockLength = 0});
    EXPECT_EQ(eq.bracket.events, "()()()()()()");
    eq.bracket.events.clear();
    const std::vector<double> before = KernelTaps(eq, 4);
    eq.channel(4).curve = FlatCurve(-9.0);
    DesignFirEq(eq.state(), eq.sampleRate, kAllChannels, eq.bracket);
    EXPECT_EQ(eq.bracket.events, "()");
    EXPECT_EQ(KernelTaps(eq, 4), before);
    eq.channel(4).dirty = 1;
    DesignFirEq(eq.state(), 0, 4, eq.bracket);
    EXPECT_EQ(eq.bracket.events, "()()");
    EXPECT_EQ(eq.channel(4).dirty, 0);
}

// The kernel a fresh design of the channel's curve gives with the state as it
// is now.
std::vector<double> FreshKernel(TestEqualizer& eq, int c)
{
    EqualizerState& s = eq.state();
    std::vector<double> kernel(static_cast<size_t>(s.firBlock));
    design::DesignFirKernel(kernel.data(), s.firLength, eq.sampleRate, s.bandFrequency.data(),
                            eq.channel(c).curve.data(), s.firScratch, s.fftSpec, s.fftBuffer);
    return kernel;
}

std::vector<double> HeldKernel(TestEqualizer& eq, int c)
{
    return {eq.channel(c).firKernel, eq.channel(c).firKernel + eq.state().firBlock};
}

EqCurve TiltedCurve(double slopeDb)
{
    EqCurve curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = slopeDb * (band - 15) / 15.0;
    return curve;
}

// Channel 0 holds the design of a tilted curve; then `change` runs and channel
// 1 asks for the same curve. A channel may take another's kernel only when
// every input of the design is the same: most cases change one of them, and
// then the kernel channel 0 holds is the wrong one for channel 1.
struct KernelReuseCase {
    const char* name;
    void (*change)(TestEqualizer& eq);
    bool kernelOfChannel0IsRight;
};

const KernelReuseCase kKernelReuseCases[] = {
    {"nothing changed", [](TestEqualizer&) {}, true},
    {"one band differs", [](TestEqualizer& eq) { eq.channel(1).curve[29] = 0.0; }, false},
    {"another sample rate", [](TestEqualizer& eq) { eq.sampleRate = 48000; }, false},
    {"another band frequency", [](TestEqualizer& eq) { eq.state().bandFrequency[12] = 400.0; }, false},
    {"channel 0 moved on", [](TestEqualizer& eq) { eq.SetCurve(0, TiltedCurve(-6.0)); }, false},
    {"another resolution",
     [](TestEqualizer& eq) {
         eq.state().firLength = 1024;
         eq.state().firBlock = 2048;
         CreateFirResources(eq.state(), eq.sampleRate, eq.bracket);
     },
     true},
};

// The plain form of the design, shape by shape and bin by bin with no shared
// axis, no shape skipped and a pow for every bin: the design must give its
// bits exactly.
std::vector<double> PlainTarget(int32_t n, double rate, const EqCurve& curve)
{
    std::vector<double> target(static_cast<size_t>(n), 0.0);
    design::AddRaisedCosineShelf(target.data(), n, rate, kBandCentreHz[0] * kStepRatio, kStepRatio, curve[0]);
    for (int band = 1; band < kBandCount; ++band)
        for (int step = -1; step <= 1; ++step)
            design::AddRaisedCosineBump(target.data(), n, rate, kBandCentreHz[band] * std::pow(kStepRatio, step),
                                        kStepRatio, curve[band]);
    return target;
}

std::vector<double> PlainKernel(int32_t n, double rate, const EqCurve& curve, const FftSpec* plan, uint8_t* buffer)
{
    std::vector<double> kernel = PlainTarget(n, rate, curve);
    for (double& v : kernel)
        v = std::pow(10.0, v / 20.0);
    kernel.resize(2 * static_cast<size_t>(n), 0.0);
    design::SpreadRealSpectrum(kernel.data(), n);
    FftInvPackToRealInPlace(kernel.data(), plan, buffer);
    std::vector<double> scratch(static_cast<size_t>(n / 2));
    design::CentreImpulseResponse(kernel.data(), n, scratch.data());
    FftFwdRealToPackInPlace(kernel.data(), plan, buffer);
    return kernel;
}

struct PlainDesignCase {
    const char* name;
    int32_t firLength;
    double sampleRate;
    EqCurve curve;
};

EqCurve WithBands(EqCurve curve, std::initializer_list<std::pair<int, double>> bands)
{
    for (const auto& [band, gainDb] : bands)
        curve[static_cast<size_t>(band)] = gainDb;
    return curve;
}

std::vector<PlainDesignCase> PlainDesignCases()
{
    return {
        {"flat", 4096, 48000, FlatCurve()},
        {"one band", 1024, 44100, WithBands(FlatCurve(), {{16, 12.0}})},
        {"band 0 only", 512, 48000, WithBands(FlatCurve(), {{0, -7.5}})},
        // A target a hair off 0 dB: its magnitudes are a hair off 1.
        {"tiny gain", 1024, 48000, WithBands(FlatCurve(), {{20, 1e-12}, {0, -1e-13}})},
        {"zero and negative zero bands", 2048, 96000, WithBands(TiltedCurve(9.0), {{3, 0.0}, {15, -0.0}, {29, 0.0}})},
        {"every band", 4096, 44100, TiltedCurve(-18.0)},
        {"short kernel", 256, 8000, TiltedCurve(5.0)},
        {"no sample rate", 512, 0, TiltedCurve(5.0)},
    };
}

TEST(FirDesign, TargetAndKernelAreThePlainDesignsBitForBit)
{
    for (const PlainDesignCase& c : PlainDesignCases()) {
        SCOPED_TRACE(c.name);
        const int32_t n = c.firLength;
        std::vector<double> target(static_cast<size_t>(n), 5.0);
        std::vector<double> positions(static_cast<size_t>(n), 5.0);
        design::BuildFirTarget(target.data(), n, c.sampleRate, kBandCentreHz.data(), c.curve.data(), positions.data());
        EXPECT_EQ(target, PlainTarget(n, c.sampleRate, c.curve));

        // The effect's own plan of length 2N.
        TestEqualizer eq({.firLength = n, .blockLength = 0});
        const EqualizerState& s = eq.state();
        // Whatever the kernel buffer held before: none of it may show.
        std::vector<double> kernel(2 * static_cast<size_t>(n), -3.0);
        std::vector<double> scratch(static_cast<size_t>(n / 2));
        design::DesignFirKernel(kernel.data(), n, c.sampleRate, kBandCentreHz.data(), c.curve.data(), scratch.data(),
                                s.fftSpec, s.fftBuffer);
        const std::vector<double> expected = PlainKernel(n, c.sampleRate, c.curve, s.fftSpec, s.fftBuffer);
        ASSERT_EQ(kernel.size(), expected.size());
        for (size_t i = 0; i < kernel.size(); ++i)
            ASSERT_EQ(std::bit_cast<uint64_t>(kernel[i]), std::bit_cast<uint64_t>(expected[i])) << "value " << i;
    }
}

TEST(FirDesign, AChannelTakesAnotherChannelsKernelOnlyWhenItIsTheSameDesign)
{
    for (const KernelReuseCase& c : kKernelReuseCases) {
        TestEqualizer eq({.firLength = 512, .blockLength = 0});
        eq.SetCurve(0, TiltedCurve(9.0));
        eq.channel(1).curve = TiltedCurve(9.0);
        c.change(eq);
        const std::vector<double> kernelOfChannel0 = HeldKernel(eq, 0);
        eq.SetCurve(1, eq.channel(1).curve);
        // Bit for bit: a copy and a design of the same inputs give the same bits.
        const std::vector<double> expected = FreshKernel(eq, 1);
        EXPECT_EQ(HeldKernel(eq, 1), expected) << c.name;
        EXPECT_EQ(expected == kernelOfChannel0, c.kernelOfChannel0IsRight) << c.name << ": the case tells nothing";
    }
}

}  // namespace
}  // namespace velmora::testing
