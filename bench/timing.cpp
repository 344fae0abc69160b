// A plain timing program for targets without Google Benchmark (the 32-bit
// Windows build under Wine): medians of repeated runs of our FFT (forward +
// inverse) at every level, and of the 30-band cascade against separate
// calls. bench/time-win32 builds and runs it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "dsp/cpu_level.h"
#include "dsp/primitives.h"

namespace velmora {
namespace {

// An odd count gives the sorted samples a true middle element: with 15 it is index 7.
constexpr int kRepetitions = 15;

// The generator is seeded anew on each call, so equal sizes give the same sequence, differing only
// in scale. The ordinary and the tail block of TimeCascade therefore have the same shape.
std::vector<double> Noise(size_t n, double amplitude)
{
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<double> v(n);
    for (double& x : v)
        x = uniform(generator);
    return v;
}

// Median over repetitions of the time of one call of body, in microseconds;
// each repetition runs enough calls to last about 20 ms.
template <class Body>
double MedianMicroseconds(Body&& body)
{
    using Clock = std::chrono::steady_clock;
    // Doubles the batch until it lasts more than 20 ms, so that clock resolution and loop overhead
    // hardly count. A body of 3 microseconds takes about 12.3 ms at 4096 calls and 24.6 ms at
    // 8192, where the search stops. These runs also warm the caches before sampling begins.
    int calls = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            body();
        if (Clock::now() - start > std::chrono::milliseconds(20))
            break;
        calls *= 2;
    }
    std::vector<double> samples;
    for (int r = 0; r < kRepetitions; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            body();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / calls);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void TimeFft()
{
    std::printf("FFT forward + inverse, median of %d, microseconds\n%6s", kRepetitions, "N");
    for (CpuLevel level : kCpuLevels)
        std::printf(" %12s", CpuLevelName(level));
    std::printf("\n");
    // One row for each length from 2^8 = 256 to 2^15 = 32768 points. The spec and its buffer are
    // shared by the levels of a row.
    for (int order = 8; order <= 15; ++order) {
        const size_t n = size_t{1} << order;
        FftSpec* spec = nullptr;
        FftInitAlloc(&spec, order, kFftDivInvByN, 0);
        int size = 0;
        FftGetBufSize(spec, &size);
        std::vector<uint8_t> buffer(static_cast<size_t>(size));
        const auto input = Noise(n, 1.0);
        std::vector<double> spectrum(n), output(n);
        std::printf("%6zu", n);
        for (CpuLevel level : kCpuLevels) {
            // A level that cannot be set prints a dash, which keeps the later columns under their
            // headings.
            if (!SetCpuLevelForTesting(level)) {
                std::printf(" %12s", "-");
                continue;
            }
            // The forward transform writes to spectrum and leaves input alone, so each call
            // repeats exactly the same work.
            std::printf(" %12.2f", MedianMicroseconds([&] {
                            FftFwdRealToPack(input.data(), spectrum.data(), spec, buffer.data());
                            FftInvPackToReal(spectrum.data(), output.data(), spec, buffer.data());
                        }));
        }
        std::printf("\n");
        FftFree(spec);
    }
    // The chosen level outlasts the loop. Restoring the detected one matters to TimeCascade, which
    // times its separate calls before it selects any level itself.
    SetCpuLevelForTesting(DetectedCpuLevel());
}

void TimeCascade()
{
    constexpr int32_t kBlock = 512;
    std::vector<IirState*> bands;
    for (int b = 0; b < 30; ++b) {
        // Band 0 is a very wide bell at 3.906 Hz. The others are a third of an octave wide, from
        // 31.25 Hz at b = 1 to about 20159 Hz at b = 29.
        const double f0 = b == 0 ? 3.906 : 24.803 * std::pow(2.0, b / 3.0);
        const double octaves = b == 0 ? 5.0 : 1.0 / 3.0;
        // Gains cycle through -9 to +9 dB in steps of 3. Dividing by 40 instead of 20 makes a the
        // square root of the linear gain, because the taps use it once as a factor and once as a
        // divisor.
        const double a = std::pow(10.0, (b % 7 - 3) * 3.0 / 40.0);
        const double w0 = 2.0 * 3.141592653589793 * f0 / 48000.0;
        const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
        const double d = 1.0 + alpha / a;
        // Order b0, b1, b2, a0, a1, a2 of a peaking filter, divided by d so that a0 is 1.
        const double taps[6] = {(1.0 + alpha * a) / d, -2.0 * std::cos(w0) / d, (1.0 - alpha * a) / d,
                                1.0, -2.0 * std::cos(w0) / d, (1.0 - alpha / a) / d};
        IirState* s = nullptr;
        IirInitAlloc(&s, taps, 2, nullptr);
        bands.push_back(s);
    }
    const auto ordinary = Noise(kBlock, 10000.0), tail = Noise(kBlock, 1e-309);
    std::vector<double> block(kBlock);
    // Filtering changes both the block and the delay lines, so each timed call must reload them,
    // or it would start from the last call's output. The reload is part of all three timings.
    const auto load = [&](bool isTail) {
        // The tiny values lie below about 2.2e-308, the smallest normal double, so the tail case
        // starts with denormals in the delay lines as well as in the block.
        const double normal[2] = {300.0, -200.0}, tiny[2] = {3e-310, -2e-310};
        for (IirState* s : bands)
            IirSetDelayLine(s, isTail ? tiny : normal);
        std::copy((isTail ? tail : ordinary).begin(), (isTail ? tail : ordinary).end(), block.begin());
    };
    ScopedDenormalsOff guard;
    // Measured once, at the detected level, and used as the baseline of each row. A factor of 3.00
    // means that the cascade at that row's level takes a third of this time.
    const double separate = MedianMicroseconds([&] {
        load(false);
        for (IirState* s : bands)
            IirFilterInPlace(block.data(), kBlock, s);
    });
    std::printf("\n30 bands, 512-sample block, denormal guard set, median of %d, microseconds\n", kRepetitions);
    std::printf("%-10s %10s %10s %8s %10s %10s\n", "level", "separate", "cascade", "factor", "tail", "tail/ord");
    for (CpuLevel level : kCpuLevels) {
        if (!SetCpuLevelForTesting(level))
            continue;
        const double fused = MedianMicroseconds([&] {
            load(false);
            IirFilterCascadeInPlace(block.data(), kBlock, bands.data(), 30);
        });
        const double decaying = MedianMicroseconds([&] {
            load(true);
            IirFilterCascadeInPlace(block.data(), kBlock, bands.data(), 30);
        });
        // The last column divides the tail time by the ordinary one: near 1, decaying signals cost
        // no more than loud ones.
        std::printf("%-10s %10.2f %10.2f %8.2f %10.2f %10.2f\n", CpuLevelName(level), separate, fused,
                    separate / fused, decaying, decaying / fused);
    }
    SetCpuLevelForTesting(DetectedCpuLevel());
    for (IirState* s : bands)
        IirFree(s);
}

}  // namespace
}  // namespace velmora

int main()
{
    std::printf("detected level: %s\n\n", velmora::CpuLevelName(velmora::DetectedCpuLevel()));
    velmora::TimeFft();
    velmora::TimeCascade();
    return 0;
}
