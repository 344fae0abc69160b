// Cost of ProcessBlock per sample and channel for each mode and FIR
// resolution, against an overlap-save of the same FFT length built on FFTW
// (r2c, complex multiply, c2r, FFTW_MEASURE); and the cost of one channel's
// design. bench/engine/compare-engine turns the medians into a table.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <complex>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "dsp/cpu_level.h"
#include "dsp/vector_ops.h"
#include "engine/design.h"
#include "engine/filter_resources.h"
#include "engine/process.h"

namespace velmora {
namespace {

constexpr int32_t kSampleRate = 44100;
constexpr int32_t kUnalignedBlock = 1000;

class NoBracket final : public ExclusiveBracket {
public:
    void Enter() override {}
    void Leave() override {}
};

std::vector<double> Noise(size_t n)
{
    std::mt19937 generator(1);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<double> v(n);
    for (double& x : v)
        x = uniform(generator);
    return v;
}

EqCurve BenchCurve()
{
    EqCurve curve;
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = 6.0 * ((band % 5) - 2) / 2.0;
    return curve;
}

// An equalizer as the effect builds it, with a non-flat curve on every channel.
class BenchEqualizer {
public:
    BenchEqualizer(int32_t algorithm, int32_t firLength, int32_t blockLength) : state_(std::make_unique<EqualizerState>())
    {
        EqualizerState& s = *state_;
        s.bandFrequency = kBandCentreHz;
        s.algorithm = algorithm;
        s.firLength = firLength;
        s.firBlock = 2 * firLength;
        for (ChannelState& channel : s.channels)
            channel.curve = BenchCurve();
        CreateCutFilters(s, kSampleRate);
        CreateBandFilters(s);
        CreateFirResources(s, kSampleRate, bracket_);
        AllocateWorkBuffers(s, blockLength);
    }
    ~BenchEqualizer()
    {
        FreeWorkBuffers(*state_);
        FreeFirResources(*state_);
        FreeBandFilters(*state_);
        FreeCutFilters(*state_);
    }
    EqualizerState& state() { return *state_; }
    ExclusiveBracket& bracket() { return bracket_; }

private:
    NoBracket bracket_;
    std::unique_ptr<EqualizerState> state_;
};

// Items are samples of one channel: 1e9 / items_per_second is the cost per
// sample per channel in nanoseconds.
void SetPerSampleCounter(benchmark::State& state, int64_t samplesPerIteration)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * samplesPerIteration);
}

enum class Mode { kFirAligned, kFirUnaligned, kFirBypass, kBiquad };

// Six input pins carrying one signal, and six output pins, of one block each.
class SixPins {
public:
    explicit SixPins(const std::vector<double>& signal)
    {
        const auto block = static_cast<int32_t>(signal.size());
        for (int c = 0; c < kChannelCount; ++c) {
            in_[c] = signal;
            out_[c].assign(signal.size(), 0.0);
            inPins_[c] = {in_[c].data(), format::kFloat64, 0, block};
            outPins_[c] = {out_[c].data(), format::kFloat64, 0, block};
            inputs[c] = &inPins_[c];
            outputs[c] = &outPins_[c];
        }
    }
    SixPins(const SixPins&) = delete;
    SixPins& operator=(const SixPins&) = delete;

    PinBuffer* inputs[kChannelCount];
    PinBuffer* outputs[kChannelCount];

private:
    std::vector<double> in_[kChannelCount];
    std::vector<double> out_[kChannelCount];
    PinBuffer inPins_[kChannelCount];
    PinBuffer outPins_[kChannelCount];
};

void Process(benchmark::State& state, Mode mode, int32_t firLength)
{
    const bool aligned = mode == Mode::kFirAligned || mode == Mode::kFirBypass;
    const int32_t block = mode == Mode::kFirUnaligned ? kUnalignedBlock : std::max(firLength, 4096);
    BenchEqualizer eq(mode == Mode::kBiquad ? algorithm::kBiquad : algorithm::kFir, firLength, block);
    if (aligned != (eq.state().blockAligned == 1) && mode != Mode::kBiquad) {
        state.SkipWithError("unexpected alignment");
        return;
    }
    eq.state().bypass = mode == Mode::kFirBypass ? 1 : 0;
    SixPins pins(Noise(static_cast<size_t>(block)));
    for (auto _ : state) {
        ProcessBlock(eq.state(), kSampleRate, pins.inputs, pins.outputs);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, int64_t{kChannelCount} * block);
}

// The command-line tool's way: blocks of four FIR lengths (its default block
// at the default resolution) processed in place, input and output pins the
// same samples. Each block is refilled from the signal first, untimed, as the
// tool decodes the next chunk into its pins.
void ProcessInPlace(benchmark::State& state, int32_t firLength)
{
    const int32_t block = 4 * firLength;
    BenchEqualizer eq(algorithm::kFir, firLength, block);
    const std::vector<double> signal = Noise(static_cast<size_t>(block));
    std::vector<double> samples[kChannelCount];
    PinBuffer pins[kChannelCount];
    PinBuffer* io[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
        samples[c] = signal;
        pins[c] = {samples[c].data(), format::kFloat64, 0, block};
        io[c] = &pins[c];
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (std::vector<double>& channel : samples)
            std::copy(signal.begin(), signal.end(), channel.begin());
        state.ResumeTiming();
        ProcessBlock(eq.state(), kSampleRate, io, io);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, int64_t{kChannelCount} * block);
}

// The input's finite check and silence test on their own, as the paths run
// them over a block of a float64 pin: read only (aligned FIR), or copied into
// the history (unaligned FIR, bypass delay). Items are samples.
void FiniteCheck(benchmark::State& state, bool copy, int32_t block)
{
    const std::vector<double> signal = Noise(static_cast<size_t>(block));
    std::vector<double> dst(signal.size());
    double minimum = 0.0, maximum = 0.0;
    bool finite = false;
    for (auto _ : state) {
        if (copy)
            VecCopyFiniteMinMax(signal.data(), dst.data(), block, &minimum, &maximum);
        else
            VecMinMaxAllFinite(signal.data(), block, &minimum, &maximum, &finite);
        benchmark::DoNotOptimize(minimum);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, block);
}

bool AllDrained(const EqualizerState& state)
{
    for (const ChannelState& channel : state.channels)
        if (channel.drained != 1)
            return false;
    return true;
}

// A block of audio against a block of silence once the tail of the audio
// before it has played out, with both cut filters on (the slowest tails).
// The silence runs through the same pins, conversions and analyser rules.
void AfterTheTail(benchmark::State& state, int32_t algorithm, int32_t firLength, int32_t block, bool silent)
{
    BenchEqualizer eq(algorithm, firLength, block);
    eq.state().highCut = 1;
    eq.state().lowCut = 1;
    SixPins audio(Noise(static_cast<size_t>(block)));
    SixPins silence(std::vector<double>(static_cast<size_t>(block), 0.0));
    ProcessBlock(eq.state(), kSampleRate, audio.inputs, audio.outputs);
    if (silent) {
        // Ten seconds at most; the tails take about three.
        for (int32_t played = 0; !AllDrained(eq.state()) && played < 10 * kSampleRate; played += block)
            ProcessBlock(eq.state(), kSampleRate, silence.inputs, silence.outputs);
        if (!AllDrained(eq.state())) {
            state.SkipWithError("the tail never played out");
            return;
        }
    }
    SixPins& pins = silent ? silence : audio;
    for (auto _ : state) {
        ProcessBlock(eq.state(), kSampleRate, pins.inputs, pins.outputs);
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, int64_t{kChannelCount} * block);
}

// Six channels of overlap-save with FFT length 2N on FFTW: the history is
// transformed, multiplied by the kernel's spectrum, transformed back and
// scaled; the second half is the output. Its copies are the engine's own, so
// that only the transforms differ.
void FftwOverlapSave(benchmark::State& state, int32_t firLength)
{
    const int n = firLength;
    const int m = 2 * n;
    const int block = std::max(n, 4096);
    auto* history = fftw_alloc_real(static_cast<size_t>(m));
    auto* time = fftw_alloc_real(static_cast<size_t>(m));
    auto* spectrum = fftw_alloc_complex(static_cast<size_t>(n + 1));
    const fftw_plan forward = fftw_plan_dft_r2c_1d(m, history, spectrum, FFTW_MEASURE);
    const fftw_plan inverse = fftw_plan_dft_c2r_1d(m, spectrum, time, FFTW_MEASURE);
    std::vector<std::complex<double>> kernels[kChannelCount];
    std::vector<double> histories[kChannelCount];
    std::vector<double> out(static_cast<size_t>(block));
    const std::vector<double> in = Noise(static_cast<size_t>(block));
    for (int c = 0; c < kChannelCount; ++c) {
        kernels[c].assign(static_cast<size_t>(n + 1), std::complex<double>(0.5, 0.25));
        histories[c].assign(static_cast<size_t>(m), 0.0);
    }
    const double scale = 1.0 / m;
    for (auto _ : state) {
        for (int c = 0; c < kChannelCount; ++c) {
            double* h = histories[c].data();
            for (int b = 0; b < block / n; ++b) {
                VecCopy(in.data() + b * n, h + n, n);
                VecCopy(h, history, m);
                fftw_execute(forward);
                auto* bins = reinterpret_cast<std::complex<double>*>(spectrum);
                for (int k = 0; k <= n; ++k)
                    bins[k] *= kernels[c][static_cast<size_t>(k)];
                fftw_execute(inverse);
                for (int i = 0; i < n; ++i)
                    out[static_cast<size_t>(b * n + i)] = time[n + i] * scale;
                VecCopy(h + n, h, n);
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    SetPerSampleCounter(state, int64_t{kChannelCount} * block);
    fftw_destroy_plan(forward);
    fftw_destroy_plan(inverse);
    fftw_free(history);
    fftw_free(time);
    fftw_free(spectrum);
}

void DesignOneChannel(benchmark::State& state, int32_t algorithm, int32_t firLength)
{
    BenchEqualizer eq(algorithm, firLength, 0);
    // A curve no other channel holds, or the FIR design would copy a
    // neighbour's kernel instead of designing one.
    eq.state().channels[0].curve[0] += 0.5;
    for (auto _ : state) {
        eq.state().channels[0].dirty = 1;
        DesignActive(eq.state(), kSampleRate, 0, eq.bracket());
        benchmark::ClobberMemory();
    }
}

void RegisterAll()
{
    const struct {
        const char* name;
        Mode mode;
    } modes[] = {{"fir-aligned", Mode::kFirAligned},
                 {"fir-unaligned", Mode::kFirUnaligned},
                 {"fir-bypass", Mode::kFirBypass}};
    for (int32_t n = kFirLengthMin; n <= kFirLengthMax; n *= 2) {
        const std::string size = std::to_string(n);
        for (const auto& m : modes)
            benchmark::RegisterBenchmark(("process/" + std::string(m.name) + "/" + size).c_str(), Process, m.mode, n);
        benchmark::RegisterBenchmark(("process/fftw-overlap-save/" + size).c_str(), FftwOverlapSave, n);
        benchmark::RegisterBenchmark(("design/fir/" + size).c_str(), DesignOneChannel, algorithm::kFir, n)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("process/biquad/4096", Process, Mode::kBiquad, 4096);
    benchmark::RegisterBenchmark("process/fir-in-place/4096", ProcessInPlace, kFirLengthDefault);
    for (const int32_t block : {1024, 16384}) {
        benchmark::RegisterBenchmark(("finite/check/" + std::to_string(block)).c_str(), FiniteCheck, false, block);
        benchmark::RegisterBenchmark(("finite/copy/" + std::to_string(block)).c_str(), FiniteCheck, true, block);
    }
    // The host's default block of 1024 against the default resolution, and
    // a block that is a multiple of it.
    const struct {
        const char* name;
        int32_t algorithm;
        int32_t firLength;
        int32_t block;
    } tails[] = {{"fir-unaligned", algorithm::kFir, kFirLengthDefault, 1024},
                 {"fir-aligned", algorithm::kFir, kFirLengthDefault, 4096},
                 {"biquad", algorithm::kBiquad, kFirLengthDefault, 1024}};
    for (const auto& t : tails) {
        const std::string suffix = std::string(t.name) + "/" + std::to_string(t.block);
        for (const bool silent : {false, true})
            benchmark::RegisterBenchmark(((silent ? "silence/" : "audio/") + suffix).c_str(), AfterTheTail, t.algorithm,
                                         t.firLength, t.block, silent);
    }
    benchmark::RegisterBenchmark("design/biquad/1", DesignOneChannel, algorithm::kBiquad, 256)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace velmora

namespace {

// --level=NAME runs every primitive at that processor level; false when the
// level is unknown or this processor lacks it.
bool TakeLevelOption(int& argc, char** argv)
{
    const std::string prefix = "--level=";
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(prefix, 0) != 0)
            continue;
        bool chosen = false;
        for (velmora::CpuLevel level : velmora::kCpuLevels)
            if (argument.substr(prefix.size()) == velmora::CpuLevelName(level))
                chosen = velmora::SetCpuLevelForTesting(level);
        std::copy(argv + i + 1, argv + argc, argv + i);
        --argc;
        return chosen;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (!TakeLevelOption(argc, argv)) {
        std::fprintf(stderr, "unknown processor level, or this processor lacks it\n");
        return 2;
    }
    benchmark::AddCustomContext("cpu_level", velmora::CpuLevelName(velmora::ActiveCpuLevel()));
    benchmark::Initialize(&argc, argv);
    velmora::RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
