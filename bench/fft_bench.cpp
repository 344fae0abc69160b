// Forward plus inverse real transform, ours at every processor level against
// FFTW (r2c + c2r, FFTW_MEASURE), N = 2^8 .. 2^15. bench/compare-fft turns
// the medians into a table.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <random>
#include <string>
#include <vector>

#include "dsp/cpu_level.h"
#include "dsp/primitives.h"

namespace velmora {
namespace {

// Times a round trip of noise through each transform at power-of-two sizes, so the two libraries
// can be compared size by size. Register only queues the work: it tries each processor level and
// skips those that can't be set. The queued functions run later, from main, so Ours has to select
// its level again. That level is process-wide state, and whoever changes it for a run or a probe
// puts the detected one back.
constexpr int kOrderFirst = 8;
constexpr int kOrderLast = 15;

// The fixed seed gives both libraries identical input at a given size.
std::vector<double> Noise(size_t n)
{
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = uniform(generator);
    return v;
}

void Ours(benchmark::State& state, CpuLevel level, int order)
{
    if (!SetCpuLevelForTesting(level)) {
        state.SkipWithError("level not available");
        return;
    }
    const size_t n = size_t{1} << order;
    FftSpec* spec = nullptr;
    FftInitAlloc(&spec, order, kFftDivInvByN, 0);
    int size = 0;
    FftGetBufSize(spec, &size);
    std::vector<uint8_t> buffer(static_cast<size_t>(size));
    auto* in = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    auto* spectrum = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    auto* out = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    const auto noise = Noise(n);
    std::copy(noise.begin(), noise.end(), in);
    for (auto _ : state) {
        FftFwdRealToPack(in, spectrum, spec, buffer.data());
        FftInvPackToReal(spectrum, out, spec, buffer.data());
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    // One round trip counts as n items, not 2n, here and in Fftw, so the rates compare directly.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
    fftw_free(in);
    fftw_free(spectrum);
    fftw_free(out);
    FftFree(spec);
    SetCpuLevelForTesting(DetectedCpuLevel());
}

void Fftw(benchmark::State& state, int order)
{
    const int n = 1 << order;
    auto* in = static_cast<double*>(fftw_malloc(static_cast<size_t>(n) * sizeof(double)));
    // A real input of n samples has n / 2 + 1 complex bins: 129 for n = 256.
    auto* spectrum = static_cast<fftw_complex*>(fftw_malloc(static_cast<size_t>(n / 2 + 1) * sizeof(fftw_complex)));
    auto* out = static_cast<double*>(fftw_malloc(static_cast<size_t>(n) * sizeof(double)));
    const fftw_plan forward = fftw_plan_dft_r2c_1d(n, in, spectrum, FFTW_MEASURE);
    const fftw_plan inverse = fftw_plan_dft_c2r_1d(n, spectrum, out, FFTW_MEASURE);
    const auto noise = Noise(static_cast<size_t>(n));
    // Filled only after planning, because FFTW_MEASURE overwrites the arrays while it tries out
    // plans.
    std::copy(noise.begin(), noise.end(), in);
    for (auto _ : state) {
        fftw_execute(forward);
        // The inverse may destroy the spectrum, but the next forward pass rewrites it. FFTW
        // doesn't scale, so out holds n times the input: at n = 256, 0.5 returns as 128.
        fftw_execute(inverse);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * n);
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(in);
    fftw_free(spectrum);
    fftw_free(out);
}

void Register()
{
    for (int order = kOrderFirst; order <= kOrderLast; ++order) {
        const std::string size = std::to_string(1 << order);
        benchmark::RegisterBenchmark(("fft/fftw/" + size).c_str(), Fftw, order);
        for (CpuLevel level : kCpuLevels) {
            if (!SetCpuLevelForTesting(level))
                continue;
            benchmark::RegisterBenchmark(("fft/" + std::string(CpuLevelName(level)) + "/" + size).c_str(), Ours,
                                         level, order);
        }
        // Undoes the probing above before the next size.
        SetCpuLevelForTesting(DetectedCpuLevel());
    }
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
