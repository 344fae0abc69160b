/*
 * Checks the analyser from 8192 samples to plotted levels, first stage by stage and then as a
 * whole frame. LevelsDb chains the stages that need no memory (transform, amplitudes, smoothing
 * over bins, dB) and serves as the reference for the frame tests. WindowOf works out the smoothing
 * window apart from SmoothSpectrum, so expected levels follow from its length. In the frame
 * fixture, levels carries state from one Frame call to the next, which makes those tests depend on
 * the order of their calls.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/analyser/analyser_frame.h"
#include "dsp/analyser/spectrum.h"
#include "dsp/primitives.h"
#include "dsp/response/log_grid.h"

namespace velmora::analyser {
namespace {

constexpr double kPi = 3.141592653589793;

// Owns one order-13 plan (2^13 = 8192 points) and its scratch buffer. With kFftDivInvByN the
// forward transform is unscaled, so the amplitudes still need scaling in PackToAmplitudes.
struct AnalyserPlan {
    FftSpec* spec = nullptr;
    std::vector<uint8_t> buffer;
    AnalyserPlan()
    {
        FftInitAlloc(&spec, 13, kFftDivInvByN, 0);
        int bytes = 0;
        FftGetBufSize(spec, &bytes);
        // The extra byte keeps data() pointing at real storage even if the reported size were 0.
        buffer.resize(static_cast<size_t>(bytes) + 1);
    }
    ~AnalyserPlan() { FftFree(spec); }
    // A copy would hold the same spec, and both destructors would free it.
    AnalyserPlan(const AnalyserPlan&) = delete;
    AnalyserPlan& operator=(const AnalyserPlan&) = delete;
};

// A whole number of cycles over the 8192 samples puts all the energy in the bin of that number; a
// fraction leaks into its neighbours.
std::vector<double> Sine(double cycles, double amplitude)
{
    std::vector<double> x(kFftLength);
    for (size_t n = 0; n < x.size(); ++n)
        x[n] = amplitude * std::sin(2.0 * kPi * cycles * static_cast<double>(n) / kFftLength);
    return x;
}

std::vector<double> LevelsDb(const std::vector<double>& history)
{
    AnalyserPlan plan;
    std::vector<double> spectrum(kFftLength);
    FftFwdRealToPack(history.data(), spectrum.data(), plan.spec, plan.buffer.data());
    // Works in place: the first kBins entries of the packed spectrum become amplitudes.
    PackToAmplitudes(spectrum.data(), kBins);
    std::vector<double> smoothed(kBins);
    // Needs a separate output, since each window reads unsmoothed neighbours on both sides.
    SmoothSpectrum(spectrum.data(), smoothed.data(), SmoothLow(), SmoothHigh());
    AmplitudesToDb(smoothed.data(), kBins);
    return smoothed;
}

TEST(AnalyserSpectrum, FullScaleSineCentredOnABinHasAmplitudeOne)
{
    AnalyserPlan plan;
    std::vector<double> x = Sine(100.0, 1.0);
    std::vector<double> spectrum(kFftLength);
    FftFwdRealToPack(x.data(), spectrum.data(), plan.spec, plan.buffer.data());
    PackToAmplitudes(spectrum.data(), kBins);
    // FFT rounding over 8192 points: 1e-12 of full scale.
    EXPECT_NEAR(spectrum[100], 1.0, 1e-12);
    // The expected 1e-18 vanishes beside the 1e-12 tolerance, so this only asks for a value next
    // to zero.
    EXPECT_NEAR(spectrum[99], 1e-18, 1e-12);
    EXPECT_NEAR(spectrum[0], 1e-18, 1e-12);
}

struct SineCase {
    const char* name;
    int bin;
    // True where the window is the bin alone, so that smoothing changes nothing.
    bool belowSmoothing;
};

class SineLevel : public ::testing::TestWithParam<SineCase> {};

// The smoothing window of bin i: d = floor(i·(2^(1/24) - 2^(-1/24))),
// bins i - d .. i + d, cut to end at bin 4095.
struct Window {
    int lo;
    int hi;
};

Window WindowOf(int i)
{
    // The factor is about 0.05777: bin 17 gives 0.98, so d = 0, and bin 18 gives 1.04, so d = 1
    // and a window of three bins.
    int d = static_cast<int>(std::floor(i * (SmoothHigh() - SmoothLow())));
    // Shrinks both sides alike, so the window stays centred. Bin 4000 has d = 231, and 4231 passes
    // 4096, so d becomes 96.
    if (i + d > kBins)
        d = kBins - i;
    // After the cut i + d can still equal kBins, one past the last bin. Bin 4000 thus gets
    // 3904..4095, 192 bins rather than 193.
    return {std::max(i - d, 0), std::min(i + d, kBins - 1)};
}

// Below bin 18 the window is the bin itself: a full-scale sine reads 0 dB.
// From bin 18 up it is averaged with silent neighbours over the window, so
// it reads -20·log10(window length).
TEST_P(SineLevel, SmoothingBelowAndAboveBin18)
{
    const SineCase& c = GetParam();
    const std::vector<double> levels = LevelsDb(Sine(c.bin, 1.0));
    const Window window = WindowOf(c.bin);
    // Checks the case table against WindowOf, so a wrongly labelled bin fails here and not in the
    // level below.
    EXPECT_EQ(window.hi == window.lo, c.belowSmoothing);
    // FFT rounding (1e-12 relative) of the amplitude, seen in dB.
    EXPECT_NEAR(levels[static_cast<size_t>(c.bin)], -20.0 * std::log10(window.hi - window.lo + 1.0), 1e-9);
    if (!c.belowSmoothing) {
        // The shortest window above the limit has three bins and reads -20·log10(3) = -9.5 dB,
        // well clear of -4.
        EXPECT_LT(levels[static_cast<size_t>(c.bin)], -4.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Bins, SineLevel,
                         ::testing::Values(SineCase{"Bin5", 5, true}, SineCase{"Bin17", 17, true},
                                           SineCase{"Bin18", 18, false}, SineCase{"Bin35", 35, false},
                                           SineCase{"Bin1000", 1000, false}, SineCase{"Bin4000", 4000, false}),
                         [](const ::testing::TestParamInfo<SineCase>& p) { return std::string(p.param.name); });

TEST(SmoothSpectrum, WindowIsCutAtTheTop)
{
    // On a ramp the mean reveals the window's ends: one that is off by a bin on one side moves it
    // by 0.5.
    std::vector<double> src(kBins);
    for (size_t k = 0; k < src.size(); ++k)
        src[k] = static_cast<double>(k);
    std::vector<double> dst(kBins);
    SmoothSpectrum(src.data(), dst.data(), SmoothLow(), SmoothHigh());
    // Mean of a ramp over lo..hi is (lo + hi) / 2.
    for (int i : {0, 17, 18, 2000, 3900, 4000, 4095}) {
        const Window window = WindowOf(i);
        EXPECT_NEAR(dst[static_cast<size_t>(i)], (window.lo + window.hi) / 2.0, 1e-9) << "bin " << i;
    }
    // Bin 4095 is left with d = 1 and the window 4094..4095, whose mean is 4094.5.
    EXPECT_LT(dst[4095], 4095.0) << "the top bin's window reaches only below it";
}

struct FloorCase {
    const char* name;
    int32_t floorDb;
    double levelDb;
    double plotDb;
};

class FloorMapping : public ::testing::TestWithParam<FloorCase> {};

// The cases follow 24 - 48·level/floor. With floor -80, a level of -40 gives 24 - 24 = 0; -120
// gives -48, so values below the plot are not clamped.
TEST_P(FloorMapping, FloorIsTheBottomAndZeroTheTop)
{
    const FloorCase& c = GetParam();
    double level = c.levelDb;
    MapFromFloor(&level, 1, c.floorDb);
    EXPECT_NEAR(level, c.plotDb, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, FloorMapping,
    ::testing::Values(FloorCase{"Floor80AtFloor", -80, -80.0, -24.0}, FloorCase{"Floor80Middle", -80, -40.0, 0.0},
                      FloorCase{"Floor80Top", -80, 0.0, 24.0}, FloorCase{"Floor80BelowPlot", -80, -120.0, -48.0},
                      FloorCase{"Floor20Middle", -20, -10.0, 0.0}, FloorCase{"Floor200Bottom", -200, -200.0, -24.0},
                      FloorCase{"Floor200Silence", -200, -360.0, -62.4}),
    [](const ::testing::TestParamInfo<FloorCase>& p) { return std::string(p.param.name); });

TEST(TimeSmoothing, StepSettlesByTheFrameLaw)
{
    // A step from L0 to a steady L1: after n frames 0.65^n·L0 + (1 - 0.65^n)·L1.
    const double l0 = -20.0;
    const double l1 = -70.0;
    std::array<double, 3> previous{l0, l0, l0};
    // Only previous lives across frames; levels and out are made anew. The first frame gives
    // 0.65·(-20) + 0.35·(-70) = -37.5.
    for (int n = 1; n <= 12; ++n) {
        std::array<double, 3> levels{l1, l1, l1};
        std::array<double, 3> out{};
        SmoothOverTime(levels.data(), previous.data(), out.data(), 3);
        const double expected = std::pow(0.65, n) * l0 + (1.0 - std::pow(0.65, n)) * l1;
        // Twelve rounded multiply-adds of values below 100: 1e-12 dB.
        EXPECT_NEAR(out[1], expected, 1e-12) << "frame " << n;
        // SmoothOverTime stores its result for the next frame itself, so a caller must not copy it
        // back.
        EXPECT_EQ(previous[1], out[1]) << "the previous frame is kept";
    }
}

TEST(TimeSmoothing, NonFiniteLevelsAreReplacedBeforeSmoothing)
{
    std::array<double, 4> levels{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), -12.5};
    // A NaN that reached the time smoothing would stay in previous for good, since 0.65·NaN is NaN
    // again. Both infinities count as silence too, even the positive one.
    ReplaceNonFinite(levels.data(), 4);
    EXPECT_EQ(levels[0], kSilenceDb);
    EXPECT_EQ(levels[1], kSilenceDb);
    EXPECT_EQ(levels[2], kSilenceDb);
    EXPECT_EQ(levels[3], -12.5);
}

class AnalyserFrameTest : public ::testing::Test {
protected:
    // Runs after the member initialisers below, so the grid is ready before the first Frame call.
    AnalyserFrameTest() { response::ComputeLogGrid(grid, kBins, 44100.0); }
    // Updates levels only when smoothInTime is set, and writes the plotted curve to y. The
    // returned count bounds the points of y that the tests read.
    int32_t Frame(const std::vector<double>& history, bool smoothInTime, int32_t floorDb = -80)
    {
        return ComputeAnalyserFrame(history.data(), *buffers, levels.data(), {smoothInTime, floorDb}, plan.spec,
                                    plan.buffer.data(), grid, y.data());
    }
    AnalyserPlan plan;
    response::LogGrid grid;
    std::unique_ptr<FrameBuffers> buffers = std::make_unique<FrameBuffers>();
    std::vector<double> levels = std::vector<double>(kBins, 0.0);
    std::vector<double> y = std::vector<double>(response::kGridPoints, 0.0);
};

TEST_F(AnalyserFrameTest, NonFiniteSampleDoesNotPoisonLaterFrames)
{
    std::vector<double> history = Sine(200.0, 0.5);
    // One NaN sample enters the sum of every bin, so the whole spectrum of this frame is lost.
    history[4000] = std::numeric_limits<double>::quiet_NaN();
    ASSERT_EQ(Frame(history, true), 199);
    for (double level : levels)
        ASSERT_TRUE(std::isfinite(level));
    // The sample becomes 0 and not its sine value; LevelsDb later gets the same history, so both
    // sides see the same gap.
    history[4000] = 0.0;
    for (int n = 0; n < 40; ++n)
        Frame(history, true);
    // 0.65^40 of the silence level is left: below 1e-5 dB.
    const std::vector<double> clean = LevelsDb(history);
    // A stride of 97 spreads some forty checks over the 4096 bins.
    for (size_t k = 0; k < clean.size(); k += 97)
        EXPECT_NEAR(levels[k], clean[k], 1e-4) << "bin " << k;
}

TEST_F(AnalyserFrameTest, WithoutTimeSmoothingTheLevelsAreKept)
{
    const std::vector<double> history = Sine(300.0, 1.0);
    // A marker value no frame would leave in all bins: any write to levels shows up.
    std::fill(levels.begin(), levels.end(), -7.0);
    Frame(history, false);
    for (double level : levels)
        ASSERT_EQ(level, -7.0);
    // The first smoothed frame after levels are cleared carries 0.35 of the level.
    std::fill(levels.begin(), levels.end(), 0.0);
    Frame(history, true);
    const std::vector<double> direct = LevelsDb(history);
    // With the previous levels at 0 the 0.65 share adds nothing, leaving only the new frame's
    // part.
    EXPECT_NEAR(levels[300], 0.35 * direct[300], 1e-9);
}

TEST_F(AnalyserFrameTest, PeakSitsAtTheSineOnTheGrid)
{
    // 1 kHz at 44.1 kHz: bin 185.76; the plotted curve peaks at the grid point nearest 1 kHz.
    std::vector<double> history(kFftLength);
    for (size_t n = 0; n < history.size(); ++n)
        history[n] = 0.5 * std::sin(2.0 * kPi * 1000.0 * static_cast<double>(n) / 44100.0);
    const int32_t count = Frame(history, false, -100);
    // Starting at point 0 with a strict comparison keeps the first of equal maxima.
    int32_t peak = 0;
    for (int32_t j = 1; j < count; ++j) {
        if (y[static_cast<size_t>(j)] > y[static_cast<size_t>(peak)])
            peak = j;
    }
    // grid.x holds log10 of the frequency, hence the power of ten. The 4 % allows 960 to 1040 Hz,
    // as the peak can only fall on a grid point.
    EXPECT_NEAR(std::pow(10.0, grid.x[peak]), 1000.0, 1000.0 * 0.04) << "peak at grid point " << peak;
}

TEST_F(AnalyserFrameTest, SilenceLiesBelowThePlot)
{
    const std::vector<double> silence(kFftLength, 0.0);
    // The floor maps to -24, so lying below the plot at this setting means the silent level is
    // under -200 dB.
    const int32_t count = Frame(silence, false, -200);
    for (int32_t j = 0; j < count; ++j)
        ASSERT_LT(y[static_cast<size_t>(j)], -24.0);
}

}  // namespace
}  // namespace velmora::analyser
