#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dsp/response/band_staircase.h"
#include "dsp/response/log_grid.h"
#include "dsp/response/pack_to_db.h"
#include "dsp/response/target_curve.h"

namespace velmora::response {
namespace {

using Bands = std::array<double, 30>;

// The third-octave series 1000·2^(k/3) cut to five digits, as the effect's table.
const Bands kCentresHz = {24.803, 31.25, 39.373, 49.606, 62.5,   78.745, 99.213, 125,    157.49, 198.43,
                          250,    314.98, 396.85, 500,    629.96, 793.7,  1000,   1259.9, 1587.4, 2000,
                          2519.8, 3174.8, 4000,   5039.7, 6349.6, 8000,   10079,  12699,  16000,  20158};

Bands RandomCurve(uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> gain(-18.0, 18.0);
    Bands curve{};
    for (double& g : curve)
        g = gain(generator);
    return curve;
}

struct GridCase {
    const char* name;
    double sampleRate;
    int32_t half;
    int32_t end;
};

class GridRange : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridRange, EndsBeforeTheLastPointBelowNyquist)
{
    const GridCase& c = GetParam();
    LogGrid grid;
    ComputeLogGrid(grid, c.half, c.sampleRate);
    EXPECT_EQ(grid.start, 0);
    EXPECT_EQ(grid.end, c.end);
    // Every used point lies below Nyquist and leaves a bin above it to interpolate with.
    for (int32_t j = grid.start; j < grid.end; ++j) {
        EXPECT_LT(std::pow(10.0, grid.x[j]), c.sampleRate / 2.0) << "point " << j;
        EXPECT_LT(grid.bin[j] + 1.0, c.half) << "point " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, GridRange,
    ::testing::Values(GridCase{"Rate96000", 96000.0, 8192, 199}, GridCase{"Rate48000", 48000.0, 8192, 199},
                      GridCase{"Rate44100", 44100.0, 8192, 199}, GridCase{"Rate44100Fir256", 44100.0, 256, 199},
                      GridCase{"Rate32000", 32000.0, 8192, 189}, GridCase{"Rate22050", 22050.0, 4096, 179},
                      GridCase{"Rate8000", 8000.0, 16384, 149}, GridCase{"BelowTheAxis", 40.0, 8192, 0},
                      GridCase{"NoRateYet", 0.0, 8192, 0}),
    [](const ::testing::TestParamInfo<GridCase>& p) { return std::string(p.param.name); });

TEST(LogGrid, AxisAndBinPositions)
{
    LogGrid grid;
    ComputeLogGrid(grid, 4096, 44100.0);
    // Rounding of the evenly spaced sum: a few ulps of 4.34.
    EXPECT_NEAR(grid.x[0], std::log10(22.0), 1e-14);
    EXPECT_NEAR(grid.x[199], std::log10(22000.0), 1e-13);
    for (int32_t j : {0, 57, 198})
        EXPECT_NEAR(grid.bin[j], std::pow(10.0, grid.x[j]) * 8192.0 / 44100.0, 1e-9 * grid.bin[j]) << j;
    // At 32 kHz point 189 is the last below 16 kHz and is not used.
    ComputeLogGrid(grid, 8192, 32000.0);
    EXPECT_LT(grid.x[189], std::log10(16000.0));
    EXPECT_GT(grid.x[190], std::log10(16000.0));
}

TEST(LogGrid, InterpolatesLinearlyBetweenBins)
{
    LogGrid grid;
    ComputeLogGrid(grid, 1024, 48000.0);
    std::vector<double> values(1024);
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = 3.0 * static_cast<double>(k) - 100.0;
    std::vector<double> y(kGridPoints, 7.0);
    ASSERT_EQ(InterpolateOnGrid(grid, values.data(), 1024, y.data()), 199);
    // A straight line is reproduced up to the rounding of 3·bin (bins below 1024).
    for (int32_t j = 0; j < 199; ++j)
        EXPECT_NEAR(y[static_cast<size_t>(j)], 3.0 * grid.bin[j] - 100.0, 1e-10) << j;
    EXPECT_EQ(y[199], 7.0) << "an unused point is written";
}

TEST(LogGrid, ShortValuesAreNotReadPast)
{
    // A grid made for 8192 bins over only 64 values: points beyond them take the last value.
    LogGrid grid;
    ComputeLogGrid(grid, 8192, 48000.0);
    std::vector<double> values(64, 1.0);
    values.back() = -5.0;
    std::vector<double> y(kGridPoints);
    InterpolateOnGrid(grid, values.data(), 64, y.data());
    EXPECT_EQ(y[198], -5.0);
}

struct PackCase {
    const char* name;
    std::vector<double> packed;
    std::vector<double> expected;
};

class PackToDbCases : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackToDbCases, HalfTheValuesBecomeLevels)
{
    const PackCase& c = GetParam();
    std::vector<double> buffer = c.packed;
    PackToDb(buffer.data(), static_cast<int32_t>(buffer.size()));
    ASSERT_EQ(buffer.size(), c.expected.size());
    // log10 rounding: well below 1e-12 dB.
    for (size_t k = 0; k < buffer.size(); ++k)
        EXPECT_NEAR(buffer[k], c.expected[k], 1e-12) << "value " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, PackToDbCases,
    ::testing::Values(
        // Length 8: four levels; the upper four values (Re/Im X3, X4) stay as they were.
        PackCase{"Eight", {-10.0, 3.0, 4.0, 0.0, 0.0, 0.6, 0.8, 99.0}, {20.0, 20.0 * std::log10(5.0), -360.0, 0.0, 0.0, 0.6, 0.8, 99.0}},
        // An odd length drops the last value as well.
        PackCase{"Five", {1.0, 0.0, -0.1, 7.0, 8.0}, {0.0, -20.0, -0.1, 7.0, 8.0}},
        PackCase{"Two", {0.0, 5.0}, {-360.0, 5.0}}),
    [](const ::testing::TestParamInfo<PackCase>& p) { return std::string(p.param.name); });

TEST(BandStaircase, BarsAreAThirdOctaveWideUpTo22kHz)
{
    std::array<double, kStaircasePoints> x{};
    std::array<double, kStaircasePoints> y{};
    BuildStaircaseX(kCentresHz.data(), x.data());
    const Bands curve = RandomCurve(3);
    BuildStaircaseY(curve.data(), y.data());
    for (size_t i = 0; i < 30; ++i) {
        EXPECT_NEAR(x[2 * i], std::log10(kCentresHz[i]) - std::log10(2.0) / 6.0, 1e-12) << i;
        const double top = std::min(std::log10(kCentresHz[i]) + std::log10(2.0) / 6.0, std::log10(22000.0));
        EXPECT_NEAR(x[2 * i + 1], top, 1e-12) << i;
        EXPECT_EQ(y[2 * i], curve[i]);
        EXPECT_EQ(y[2 * i + 1], curve[i]);
    }
    EXPECT_DOUBLE_EQ(x[59], std::log10(22000.0)) << "the top bar is cut at 22 kHz";
}

TEST(BandStaircase, GainAtAFrequencyIsTheBarOverIt)
{
    const Bands curve = RandomCurve(8);
    struct Case {
        double hz;
        double expected;
    };
    const double halfBand = std::pow(2.0, 1.0 / 6.0);
    const Case cases[] = {{kCentresHz[0], curve[0]},
                          {kCentresHz[0] / halfBand * 0.999, 0.0},   // below the lowest bar
                          {kCentresHz[10] * 1.05, curve[10]},
                          {kCentresHz[10] * halfBand * 1.001, curve[11]},  // the next bar starts there
                          {21000.0, curve[29]},
                          {22000.0, 0.0}};  // the top bar ends at 22 kHz
    for (const Case& c : cases)
        EXPECT_EQ(StaircaseGainAt(kCentresHz.data(), curve.data(), c.hz), c.expected) << c.hz << " Hz";
}

// The centres are five-digit roundings of the exact series, so neighbouring
// centres sit up to 3e-5 steps off one step apart; a neighbour's raised
// cosine then adds at most about g·(π·3e-5)²/4 at a centre: below 1e-8 dB.
constexpr double kCentreTolerance = 1e-6;

TEST(TargetCurve, PassesThroughEveryBandGainAtItsCentre)
{
    for (uint32_t seed : {1u, 2u, 17u}) {
        const Bands curve = RandomCurve(seed);
        for (size_t i = 0; i < 30; ++i)
            EXPECT_NEAR(TargetGainDb(kCentresHz.data(), curve.data(), kCentresHz[i]), curve[i], kCentreTolerance)
                << "band " << i << ", seed " << seed;
    }
}

TEST(TargetCurve, GridPointsAreTheTargetAtTheirFrequency)
{
    const Bands curve = RandomCurve(5);
    std::array<double, kTargetPoints> x{};
    std::array<double, kTargetPoints> y{};
    BuildTargetCurve(kCentresHz.data(), curve.data(), x.data(), y.data());
    EXPECT_DOUBLE_EQ(x[0], std::log10(21.0));
    EXPECT_DOUBLE_EQ(x[199], std::log10(22001.0));
    for (int32_t j = 0; j < kTargetPoints; ++j) {
        const double axisX = kTargetFirstX + j * kTargetSpanX / (kTargetPoints - 1);
        if (j > 0 && j < kTargetPoints - 1) {
            EXPECT_NEAR(x[static_cast<size_t>(j)], axisX, 1e-12) << j;
        }
        // Same sums in another order: rounding only.
        EXPECT_NEAR(y[static_cast<size_t>(j)], TargetGainDb(kCentresHz.data(), curve.data(), std::pow(10.0, axisX)),
                    1e-12)
            << j;
    }
}

TEST(TargetCurve, EqualGainsHoldUpToTheTopBandThenFallToZero)
{
    Bands curve{};
    curve.fill(6.0);
    // Between two centres the two half cosines sum to the gain when the
    // centres are exactly one step apart; the five-digit centres are up to
    // 2e-4 of a step off that (10079 for 10079.4), which leaves at most
    // about 6·π/2·2e-4 ≈ 2e-3 dB.
    constexpr double kSpacingTolerance = 2e-3;
    for (double hz = 10.0; hz <= kCentresHz[29]; hz *= 1.01)
        ASSERT_NEAR(TargetGainDb(kCentresHz.data(), curve.data(), hz), 6.0, kSpacingTolerance) << hz << " Hz";
    const double halfway = kCentresHz[29] * std::pow(2.0, 1.0 / 6.0);
    EXPECT_NEAR(TargetGainDb(kCentresHz.data(), curve.data(), halfway), 3.0, 1e-9);
    EXPECT_EQ(TargetGainDb(kCentresHz.data(), curve.data(), kCentresHz[29] * std::pow(2.0, 1.0 / 3.0) * 1.0001), 0.0);

    std::array<double, kTargetPoints> x{};
    std::array<double, kTargetPoints> y{};
    BuildTargetCurve(kCentresHz.data(), curve.data(), x.data(), y.data());
    for (size_t j = 0; j < kTargetPoints; ++j) {
        const double hz = std::pow(10.0, kTargetFirstX + static_cast<double>(j) * kTargetSpanX / 199.0);
        if (hz <= kCentresHz[29]) {
            EXPECT_NEAR(y[j], 6.0, kSpacingTolerance) << j;
        }
        if (hz >= kCentresHz[29] * std::pow(2.0, 1.0 / 3.0)) {
            EXPECT_EQ(y[j], 0.0) << j;
        }
    }
}

TEST(TargetCurve, FlatCurveIsZeroEverywhere)
{
    const Bands flat{};
    std::array<double, kTargetPoints> x{};
    std::array<double, kTargetPoints> y{};
    y.fill(1.0);
    BuildTargetCurve(kCentresHz.data(), flat.data(), x.data(), y.data());
    for (double level : y)
        ASSERT_EQ(level, 0.0);
}

}  // namespace
}  // namespace velmora::response
