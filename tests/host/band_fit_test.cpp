#include "host/fit/band_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace velmora::host {
namespace {

EqualizerSetting FirSetting()
{
    return {algorithm::kFir, 4096, 48000, false, false};
}
EqualizerSetting BiquadSetting()
{
    return {algorithm::kBiquad, kFirLengthDefault, 48000, false, false};
}

std::vector<double> LogSpaced(double lowHz, double highHz, int count)
{
    std::vector<double> hz;
    for (int k = 0; k < count; ++k)
        hz.push_back(lowHz * std::pow(highHz / lowHz, k / (count - 1.0)));
    return hz;
}

std::vector<ResponsePoint> Points(const std::vector<double>& hz, const std::vector<double>& db)
{
    std::vector<ResponsePoint> points;
    for (size_t k = 0; k < hz.size(); ++k)
        points.push_back({hz[k], db[k]});
    return points;
}

// What a measurement of a device whose response is the negated real
// response of `curve` would show: fitting it must give `curve` back.
std::vector<ResponsePoint> NegatedRealResponse(const EqualizerSetting& setting, const EqCurve& curve)
{
    MeasuredEqualizer equalizer(setting);
    // Dense enough that every grid cell's mean is the curve's own.
    const std::vector<double> hz = LogSpaced(15.0, 21000.0, 20000);
    std::vector<double> db;
    equalizer.LevelsAt(curve, hz, db);
    for (double& level : db)
        level = -level;
    return Points(hz, db);
}

EqCurve RandomCurve(unsigned seed, double limitDb)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> gain(-limitDb, limitDb);
    EqCurve curve{};
    for (double& g : curve)
        g = gain(random);
    return curve;
}

FitRequest RequestFor(const EqualizerSetting& setting, double maxGainDb = 18.0)
{
    return {setting, maxGainDb};
}

// The cookbook bell of the biquad design, evaluated exactly: a third-octave
// bell as a measurement tool would describe one.
double BellDb(double hz, double centreHz, double gainDb)
{
    const double octaves = std::log2(hz / centreHz);
    return gainDb * std::exp(-0.5 * std::pow(octaves / (1.0 / 6.0 / std::sqrt(2.0 * std::log(2.0))), 2.0));
}

TEST(BandFit, NegatedRealResponseOfARandomCurveGivesTheCurveBack)
{
    const struct {
        const char* name;
        EqualizerSetting setting;
    } cases[] = {{"FIR 4096", FirSetting()}, {"biquad", BiquadSetting()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const EqCurve curve = RandomCurve(11, 12.0);
        const BandFit fit = FitBands(NegatedRealResponse(c.setting, curve), nullptr, RequestFor(c.setting));
        ASSERT_TRUE(fit.ok);
        // The model is the measurement itself, so only the difference between
        // the sampled and the exact mean of each cell and the ridge stand
        // between the fit and the curve.
        for (size_t band = 0; band < curve.size(); ++band)
            EXPECT_NEAR(fit.gainsDb[band], curve[band], 0.05) << "band " << band;
        EXPECT_LT(WholeResidual(fit).rmsDb, 0.02);
    }
}

TEST(BandFit, ABellAtABandCentreFitsThatBandAlone)
{
    const std::vector<double> hz = LogSpaced(20.0, 20000.0, 400);
    std::vector<double> bell;
    for (double f : hz)
        bell.push_back(BellDb(f, 1000.0, 9.0));
    const std::vector<ResponsePoint> flat = {{20.0, 0.0}, {20000.0, 0.0}};
    const std::vector<ResponsePoint> target = Points(hz, bell);
    for (const EqualizerSetting& setting : {FirSetting(), BiquadSetting()}) {
        const BandFit fit = FitBands(flat, &target, RequestFor(setting));
        ASSERT_TRUE(fit.ok);
        // The bell is not exactly either algorithm's band shape, so the
        // neighbours take a little of it; far bands nothing.
        EXPECT_NEAR(fit.gainsDb[16], 9.0, 1.5);
        for (size_t band = 0; band < fit.gainsDb.size(); ++band) {
            if (band == 16)
                continue;
            const double allowedDb = band == 15 || band == 17 ? 2.0 : 0.5;
            EXPECT_LT(std::fabs(fit.gainsDb[band]), allowedDb) << "band " << band;
        }
    }
}

TEST(BandFit, CorrectionsBeyondTheLimitAreClippedNotWrapped)
{
    // A device 30 dB down between 500 Hz and 4 kHz, flat elsewhere.
    const std::vector<ResponsePoint> measured = {{20.0, 0.0},     {350.0, 0.0},  {500.0, -30.0},
                                                 {4000.0, -30.0}, {5600.0, 0.0}, {20000.0, 0.0}};
    for (double limitDb : {18.0, 6.0}) {
        const BandFit fit = FitBands(measured, nullptr, RequestFor(BiquadSetting(), limitDb));
        ASSERT_TRUE(fit.ok);
        for (int band = 14; band <= 21; ++band)  // 630 Hz .. 3.2 kHz
            EXPECT_EQ(fit.gainsDb[static_cast<size_t>(band)], limitDb) << "band " << band;
        // The bands beside the plateau may dip to steepen its edges, but none
        // is sent to the opposite limit, and bands far away stay flat.
        for (size_t band = 0; band < fit.gainsDb.size(); ++band) {
            EXPECT_GT(fit.gainsDb[band], -limitDb + 0.5) << "band " << band;
            if (band < 9 || band > 26) {
                EXPECT_LT(std::fabs(fit.gainsDb[band]), 1.0) << "band " << band;
            }
        }
    }
}

TEST(BandFit, ANotchNarrowerThanABandLeavesAResidualNotRingingBands)
{
    // -24 dB over a twelfth of an octave at 1 kHz.
    const std::vector<double> hz = LogSpaced(20.0, 20000.0, 2000);
    std::vector<double> db;
    for (double f : hz)
        db.push_back(std::fabs(std::log2(f / 1000.0)) < 1.0 / 24.0 ? -24.0 : 0.0);
    const std::vector<ResponsePoint> flat = {{20.0, 0.0}, {20000.0, 0.0}};
    const std::vector<ResponsePoint> target = Points(hz, db);
    for (const EqualizerSetting& setting : {FirSetting(), BiquadSetting()}) {
        const BandFit fit = FitBands(flat, &target, RequestFor(setting));
        ASSERT_TRUE(fit.ok);
        // The notch's band goes down part of the way, its neighbours answer
        // with a little lift, and nothing swings out to the limits.
        EXPECT_LT(fit.gainsDb[16], -3.0);
        for (size_t band = 0; band < fit.gainsDb.size(); ++band) {
            EXPECT_LT(std::fabs(fit.gainsDb[band]), 17.0) << "band " << band;
            if (band != 16) {
                EXPECT_LT(std::fabs(fit.gainsDb[band]), 6.0) << "band " << band;
            }
        }
        EXPECT_GT(WholeResidual(fit).maxDb, 10.0) << "the notch cannot be followed and the report says so";
    }
}

TEST(BandFit, SameInputSameGainsAndSparseOrDenseSamplingAgree)
{
    // A shape that is straight between its ten corners on a log axis, given
    // once by its corners and once by 100 000 points on it.
    const std::vector<ResponsePoint> corners = {{20, 3},    {60, -2},  {150, 4},  {400, 0},    {900, -5},
                                                {2000, -1}, {3500, 6}, {7000, 2}, {12000, -4}, {20000, 1}};
    const std::vector<double> dense = LogSpaced(20.0, 20000.0, 100000);
    std::vector<double> denseDb;
    for (double f : dense)
        denseDb.push_back(InterpolateLogFrequency(corners, f));
    const FitRequest request = RequestFor(FirSetting());
    const BandFit sparse = FitBands(corners, nullptr, request);
    const BandFit again = FitBands(corners, nullptr, request);
    const BandFit full = FitBands(Points(dense, denseDb), nullptr, request);
    EXPECT_EQ(sparse.gainsDb, again.gainsDb);
    for (size_t band = 0; band < sparse.gainsDb.size(); ++band)
        EXPECT_NEAR(sparse.gainsDb[band], full.gainsDb[band], 0.1) << "band " << band;
}

TEST(BandFit, LevelsOnGridAverageDensePointsAndInterpolateSparseOnes)
{
    const std::vector<double> grid = {100.0, 1000.0};
    // Three points within half a grid step (1/48 octave) of 100 Hz; none near 1 kHz.
    const std::vector<ResponsePoint> points = {{99.0, 1.0}, {100.0, 2.0}, {101.0, 6.0}, {500.0, 0.0}, {2000.0, 6.0}};
    const std::vector<double> levels = LevelsOnGrid(points, grid);
    EXPECT_DOUBLE_EQ(levels[0], 3.0);
    EXPECT_NEAR(levels[1], 3.0, 1e-12);  // half-way between 500 Hz and 2 kHz
}

TEST(BandFit, GridCoversTwentyHertzToTwentyKilohertzOrBelowNyquist)
{
    const std::vector<double> full = FitGridHz(48000);
    EXPECT_DOUBLE_EQ(full.front(), 20.0);
    EXPECT_NEAR(full.back(), 20000.0, 20000.0 * 0.015);
    EXPECT_LE(full.back(), 20000.0);
    EXPECT_LE(FitGridHz(22050).back(), 0.9 * 11025.0);
}

}  // namespace
}  // namespace velmora::host
