#include "host/fit/band_fit.h"

#include <algorithm>
#include <cmath>

#include "dsp/fit/bounded_least_squares.h"

namespace velmora::host {
namespace {

// Just below Nyquist the equalizer's response is the measurement's last bins,
// which no band controls.
constexpr double kHighestFractionOfNyquist = 0.9;
// Keeps a band the response barely sees (above Nyquist, below the resolution
// of a short FIR) at 0 dB instead of letting it drift; small enough that a
// band that matters moves by well under a hundredth of a dB.
constexpr double kRidge = 1e-6;
constexpr double kOctaveLowCentreHz = 31.25;
constexpr int kOctaveCount = 10;

// Over the grid points in [lowHz, highHz); the row's own bounds are the
// first and last of them.
Residual Accumulate(const BandFit& fit, double lowHz, double highHz)
{
    Residual residual;
    double sumSquares = 0.0;
    int count = 0;
    for (size_t j = 0; j < fit.gridHz.size(); ++j) {
        const double hz = fit.gridHz[j];
        if (hz < lowHz || hz >= highHz)
            continue;
        if (count == 0)
            residual.lowHz = hz;
        residual.highHz = hz;
        const double error = fit.achievedDb[j] - fit.wantedDb[j];
        sumSquares += error * error;
        residual.maxDb = std::max(residual.maxDb, std::fabs(error));
        ++count;
    }
    residual.rmsDb = count > 0 ? std::sqrt(sumSquares / count) : 0.0;
    return residual;
}

fit::Problem ProblemFor(const BandFit& bandFit, const FitRequest& request)
{
    const double limit = std::min(std::fabs(request.maxGainDb), kBandGainLimitDb);
    fit::Problem problem;
    problem.wanted = bandFit.wantedDb;
    problem.weight.assign(bandFit.wantedDb.size(), 1.0 / static_cast<double>(bandFit.wantedDb.size()));
    problem.lower.assign(kBandCount, -limit);
    problem.upper.assign(kBandCount, limit);
    problem.ridge = kRidge;
    // The wanted correction at each band centre is nearly the answer.
    std::vector<ResponsePoint> wanted;
    for (size_t j = 0; j < bandFit.gridHz.size(); ++j)
        wanted.push_back({bandFit.gridHz[j], bandFit.wantedDb[j]});
    for (int band = 0; band < kBandCount; ++band)
        problem.start.push_back(InterpolateLogFrequency(wanted, kBandCentreHz[static_cast<size_t>(band)]));
    return problem;
}

double HalfCellRatio()
{
    return std::exp2(0.5 / kFitPointsPerOctave);
}

// Grid point j's cell runs from edges[j] to edges[j + 1].
std::vector<double> CellEdgesHz(const std::vector<double>& gridHz)
{
    std::vector<double> edges;
    for (double hz : gridHz)
        edges.push_back(hz / HalfCellRatio());
    edges.push_back(gridHz.back() * HalfCellRatio());
    return edges;
}

}  // namespace

std::vector<double> FitGridHz(double sampleRate)
{
    const double highHz = std::min(kFitHighHz, kHighestFractionOfNyquist * sampleRate / 2.0);
    std::vector<double> grid;
    for (int k = 0;; ++k) {
        const double hz = kFitLowHz * std::exp2(static_cast<double>(k) / kFitPointsPerOctave);
        if (hz > highHz * (1.0 + 1e-12))
            break;
        grid.push_back(hz);
    }
    return grid;
}

std::vector<double> LevelsOnGrid(const std::vector<ResponsePoint>& points, const std::vector<double>& gridHz)
{
    const double halfStep = HalfCellRatio();
    std::vector<double> levels;
    levels.reserve(gridHz.size());
    for (double hz : gridHz) {
        const auto byFrequency = [](const ResponsePoint& p, double f) { return p.frequencyHz < f; };
        auto first = std::lower_bound(points.begin(), points.end(), hz / halfStep, byFrequency);
        const auto last = std::lower_bound(first, points.end(), hz * halfStep, byFrequency);
        if (first == last) {
            levels.push_back(InterpolateLogFrequency(points, hz));
            continue;
        }
        double sum = 0.0;
        for (auto p = first; p != last; ++p)
            sum += p->gainDb;
        levels.push_back(sum / static_cast<double>(last - first));
    }
    return levels;
}

BandFit FitBands(const std::vector<ResponsePoint>& measured, const std::vector<ResponsePoint>* target,
                 const FitRequest& request)
{
    BandFit result;
    MeasuredEqualizer equalizer(request.setting);
    result.ok = equalizer.Ready();
    if (!result.ok)
        return result;
    result.gridHz = FitGridHz(request.setting.sampleRate);
    result.wantedDb = LevelsOnGrid(measured, result.gridHz);
    const std::vector<double> targetDb =
        target != nullptr ? LevelsOnGrid(*target, result.gridHz) : std::vector<double>(result.gridHz.size(), 0.0);
    for (size_t j = 0; j < result.wantedDb.size(); ++j)
        result.wantedDb[j] = targetDb[j] - result.wantedDb[j];

    // Both sides of the comparison are means over each grid point's cell:
    // the measurement's points in it, the equalizer's response across it.
    const std::vector<double> edgesHz = CellEdgesHz(result.gridHz);
    const fit::Model model = [&](const std::vector<double>& gains, std::vector<double>& levels) {
        EqCurve curve{};
        std::copy(gains.begin(), gains.end(), curve.begin());
        equalizer.MeanLevelsOver(curve, edgesHz, levels);
    };
    const fit::Solution solution = fit::SolveBoundedLeastSquares(model, ProblemFor(result, request));
    std::copy(solution.parameters.begin(), solution.parameters.end(), result.gainsDb.begin());
    result.achievedDb = solution.values;
    result.iterations = solution.iterations;
    return result;
}

std::vector<Residual> ResidualByOctave(const BandFit& fit)
{
    std::vector<Residual> rows;
    for (int octave = 0; octave < kOctaveCount; ++octave) {
        // The end rows take in the grid beyond them.
        const double centreHz = kOctaveLowCentreHz * std::exp2(octave);
        const double lowHz = octave == 0 ? 0.0 : centreHz / std::sqrt(2.0);
        const double highHz = octave == kOctaveCount - 1 ? INFINITY : centreHz * std::sqrt(2.0);
        const bool holdsPoints =
            std::any_of(fit.gridHz.begin(), fit.gridHz.end(), [&](double hz) { return hz >= lowHz && hz < highHz; });
        if (holdsPoints)
            rows.push_back(Accumulate(fit, lowHz, highHz));
    }
    return rows;
}

Residual WholeResidual(const BandFit& fit)
{
    return Accumulate(fit, 0.0, INFINITY);
}

}  // namespace velmora::host
