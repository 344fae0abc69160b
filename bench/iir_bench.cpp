// The 30 band filters of one channel, 512-sample blocks: the fused cascade at
// every level against one IirFilterInPlace call per band, and a decaying tail
// in the denormal range against ordinary signal, both with the denormal guard
// set as Process sets it (and the tail once without it, for comparison).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "dsp/bands.h"
#include "dsp/cpu_level.h"
#include "dsp/primitives.h"

namespace velmora {
namespace {

constexpr int32_t kBlock = 512;

struct Channel {
    std::vector<IirState*> bands;

    Channel()
    {
        std::mt19937 generator(3);
        std::uniform_real_distribution<double> gain(-12.0, 12.0);
        for (int b = 0; b < kBandCount; ++b) {
            const double f0 = b == 0 ? 3.906 : 24.803 * std::pow(2.0, b / 3.0);
            const double octaves = b == 0 ? 5.0 : 1.0 / 3.0;
            const double a = std::pow(10.0, gain(generator) / 40.0);
            const double w0 = 2.0 * 3.141592653589793 * f0 / 48000.0;
            const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
            const double d = 1.0 + alpha / a;
            const double taps[6] = {(1.0 + alpha * a) / d, -2.0 * std::cos(w0) / d, (1.0 - alpha * a) / d,
                                    1.0, -2.0 * std::cos(w0) / d, (1.0 - alpha / a) / d};
            IirState* s = nullptr;
            IirInitAlloc(&s, taps, 2, nullptr);
            bands.push_back(s);
        }
    }
    ~Channel()
    {
        for (IirState* s : bands)
            IirFree(s);
    }
    // Delay lines of ordinary signal, or of a tail that has decayed into the
    // denormal range.
    void LoadState(bool tail)
    {
        const double ordinary[2] = {300.0, -200.0}, tiny[2] = {3e-310, -2e-310};
        for (IirState* s : bands)
            IirSetDelayLine(s, tail ? tiny : ordinary);
    }
};

std::vector<double> Signal(double amplitude)
{
    std::mt19937 generator(4);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<double> v(kBlock);
    for (double& x : v)
        x = uniform(generator);
    return v;
}

void Separate(benchmark::State& state, bool tail)
{
    Channel channel;
    const auto input = tail ? Signal(1e-309) : Signal(10000.0);
    std::vector<double> block(kBlock);
    ScopedDenormalsOff guard;
    for (auto _ : state) {
        channel.LoadState(tail);
        VecCopy(input.data(), block.data(), kBlock);
        for (IirState* s : channel.bands)
            IirFilterInPlace(block.data(), kBlock, s);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
}

// Every iteration loads the same delay lines and block, so the ordinary and
// the tail variants do the same work apart from the values.
void Cascade(benchmark::State& state, CpuLevel level, bool tail, bool guarded)
{
    if (!SetCpuLevelForTesting(level)) {
        state.SkipWithError("level not available");
        return;
    }
    Channel channel;
    const auto input = tail ? Signal(1e-309) : Signal(10000.0);
    std::vector<double> block(kBlock);
    const auto run = [&] {
        for (auto _ : state) {
            channel.LoadState(tail);
            VecCopy(input.data(), block.data(), kBlock);
            IirFilterCascadeInPlace(block.data(), kBlock, channel.bands.data(), kBandCount);
            benchmark::DoNotOptimize(block.data());
        }
    };
    if (guarded) {
        ScopedDenormalsOff guard;
        run();
    } else {
        run();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlock);
    SetCpuLevelForTesting(DetectedCpuLevel());
}

void Register()
{
    benchmark::RegisterBenchmark("bands/separate", Separate, false);
    benchmark::RegisterBenchmark("bands/separate-denormal-tail", Separate, true);
    for (CpuLevel level : kCpuLevels) {
        if (!SetCpuLevelForTesting(level))
            continue;
        const std::string name = CpuLevelName(level);
        benchmark::RegisterBenchmark(("bands/cascade/" + name).c_str(), Cascade, level, false, true);
        benchmark::RegisterBenchmark(("bands/cascade-denormal-tail/" + name).c_str(), Cascade, level, true, true);
        benchmark::RegisterBenchmark(("bands/cascade-denormal-tail-unguarded/" + name).c_str(), Cascade, level,
                                     true, false);
    }
    SetCpuLevelForTesting(DetectedCpuLevel());
}

}  // namespace
}  // namespace velmora

int main(int argc, char** argv)
{
    velmora::Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
