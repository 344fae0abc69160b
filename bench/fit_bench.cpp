// One whole fit of the 30 band gains to a 1,000-point measurement, for each
// algorithm: the goal is well under a second on a two-core machine.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "host/fit/band_fit.h"

namespace velmora::host {
namespace {

// A headphone-like measurement: a bass shelf, a presence dip, a treble peak
// and some ripple, at 1,000 log-spaced points.
std::vector<ResponsePoint> Measurement()
{
    std::vector<ResponsePoint> points;
    for (int k = 0; k < 1000; ++k) {
        const double hz = 20.0 * std::pow(1000.0, k / 999.0);
        const double octave = std::log2(hz / 1000.0);
        const double db = 6.0 / (1.0 + std::pow(hz / 120.0, 2.0)) - 4.0 * std::exp(-std::pow(octave - 1.5, 2.0) * 4.0) +
                          5.0 * std::exp(-std::pow(octave - 3.2, 2.0) * 8.0) + 0.7 * std::sin(octave * 9.0);
        points.push_back({hz, db});
    }
    return points;
}

void BM_Fit(benchmark::State& state)
{
    const std::vector<ResponsePoint> measured = Measurement();
    FitRequest request;
    request.setting.algorithm = static_cast<int32_t>(state.range(0));
    request.setting.firLength = static_cast<int32_t>(state.range(1));
    for (auto _ : state) {
        const BandFit fit = FitBands(measured, nullptr, request);
        benchmark::DoNotOptimize(fit.gainsDb.data());
        state.counters["iterations"] = fit.iterations;
    }
    state.SetLabel(request.setting.algorithm == algorithm::kFir ? "FIR" : "biquad");
}
BENCHMARK(BM_Fit)
    ->Args({algorithm::kBiquad, kFirLengthDefault})
    ->Args({algorithm::kFir, 4096})
    ->Args({algorithm::kFir, 16384})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora::host
BENCHMARK_MAIN();
