// The display's numbers, one update each: the response of a channel for the
// biquad equalizer (one fused pass over the 30 bands and both cut filters,
// against one pass a state) and for FIR kernels of 4096 and 16384 taps, each
// with the staircase, the target curve and the grid interpolation; and one
// analyser frame with smoothing over time.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "dsp/analyser/analyser_frame.h"
#include "dsp/design/biquad_design.h"
#include "dsp/design/cut_filter_design.h"
#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"
#include "dsp/response/band_staircase.h"
#include "dsp/response/log_grid.h"
#include "dsp/response/measurement.h"
#include "dsp/response/pack_to_db.h"
#include "dsp/response/target_curve.h"

namespace velmora {
namespace {

// Fixing the rate at 48 kHz keeps the filter taps, the frequency grids and the FIR kernel of these
// benchmarks consistent with one another.
constexpr double kRate = 48000.0;

// Third-octave centres counted from index 16, which lands exactly on 1000 Hz. k = 0 gives 1000 *
// 2^(-16/3), about 24.8 Hz, and k = 29 gives 1000 * 2^(13/3), about 20159 Hz.
std::array<double, 30> Centres()
{
    std::array<double, 30> hz{};
    for (int k = 0; k < 30; ++k)
        hz[static_cast<size_t>(k)] = 1000.0 * std::pow(2.0, (k - 16) / 3.0);
    return hz;
}

std::array<double, 30> Curve()
{
    // The fixed seed gives the same 30 gains on each call, so the fused and the separate-pass
    // benchmarks measure identical filters and their times can be compared.
    std::mt19937 generator(7);
    std::uniform_real_distribution<double> gain(-12.0, 12.0);
    std::array<double, 30> curve{};
    for (double& g : curve)
        g = gain(generator);
    return curve;
}

// Owns one FFT specification of 2^order points together with its work buffer. Copying is deleted
// because two copies would both pass the same spec to FftFree.
struct Plan {
    FftSpec* spec = nullptr;
    std::vector<uint8_t> buffer;
    explicit Plan(int order)
    {
        FftInitAlloc(&spec, order, kFftDivInvByN, 0);
        int bytes = 0;
        FftGetBufSize(spec, &bytes);
        // The extra byte keeps the vector non-empty, so data() points at real storage even if the
        // reported size is 0.
        buffer.resize(static_cast<size_t>(bytes) + 1);
    }
    ~Plan() { FftFree(spec); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// The curves every update draws besides the measured one.
struct Curves {
    std::array<double, 30> centres = Centres();
    std::array<double, 30> gains = Curve();
    std::array<double, response::kStaircasePoints> bandX{}, bandY{};
    std::array<double, response::kTargetPoints> targetX{}, targetY{};
    response::LogGrid grid;
    // The staircase's x values depend on the centres alone, so they are built once here, after the
    // member initialisers have filled centres. Update() rebuilds only what follows the gains, plus
    // the target curve, and that part is timed.
    Curves() { response::BuildStaircaseX(centres.data(), bandX.data()); }
    void Update()
    {
        response::BuildStaircaseY(gains.data(), bandY.data());
        response::BuildTargetCurve(centres.data(), gains.data(), targetX.data(), targetY.data());
    }
};

// Owns 32 filter states in a fixed order: the bands at 0 to 29, the high cut at 30 and the low cut
// at 31. ResponseUpdateFir picks the cuts by those indices, so the order of the two loops in the
// constructor matters.
struct BiquadChannel {
    std::vector<IirState*> states;
    std::vector<double> saved;
    explicit BiquadChannel(const Curves& curves)
    {
        for (int b = 0; b < 30; ++b) {
            const design::BiquadTaps taps =
                design::BandTaps(b, curves.centres[static_cast<size_t>(b)], curves.gains[static_cast<size_t>(b)], kRate);
            IirState* s = nullptr;
            IirInitAlloc(&s, taps.data(), 2, nullptr);
            states.push_back(s);
        }
        for (const design::CutFilterTaps& taps : {design::HighCutTaps(kRate), design::LowCutTaps(kRate)}) {
            IirState* s = nullptr;
            BiquadInitAlloc(&s, taps.data(), design::kCutSections, nullptr);
            states.push_back(s);
        }
        // Sized after the last state is added, because the total covers the delay lines of the
        // whole list. The measurements use this space to keep the states' contents while an
        // impulse runs through them.
        saved.resize(static_cast<size_t>(response::DelayLineTotal(states.data(), Count())));
    }
    ~BiquadChannel()
    {
        for (IirState* s : states)
            IirFree(s);
    }
    BiquadChannel(const BiquadChannel&) = delete;
    BiquadChannel& operator=(const BiquadChannel&) = delete;
    int32_t Count() const { return static_cast<int32_t>(states.size()); }
};

void ResponseUpdateBiquad(benchmark::State& loop)
{
    Curves curves;
    BiquadChannel channel(curves);
    response::ComputeLogGrid(curves.grid, response::kImpulseLength / 2, kRate);
    // Order 14 transforms 2^14 = 16384 values, so this order and kImpulseLength have to be changed
    // together.
    Plan plan(14);
    std::vector<double> buffer(response::kImpulseLength);
    for (auto _ : loop) {
        curves.Update();
        response::MeasureIirResponseDb(buffer.data(), response::kImpulseLength, channel.states.data(), channel.Count(),
                                       channel.saved.data(), plan.spec, plan.buffer.data());
        response::InterpolateOnGrid(curves.grid, buffer.data(), response::kImpulseLength / 2, curves.grid.y);
        // Using one interpolated value as an observable result stops the optimiser from dropping
        // the work that leads to it.
        benchmark::DoNotOptimize(curves.grid.y[100]);
    }
}

// The same measurement run as one filter call a state, for comparison.
void ResponseUpdateBiquadSeparatePasses(benchmark::State& loop)
{
    Curves curves;
    BiquadChannel channel(curves);
    response::ComputeLogGrid(curves.grid, response::kImpulseLength / 2, kRate);
    Plan plan(14);
    std::vector<double> buffer(response::kImpulseLength);
    for (auto _ : loop) {
        curves.Update();
        VecZero(buffer.data(), response::kImpulseLength);
        // A unit impulse goes in, and each filter then works in place on the output of the one
        // before, so the buffer ends as the impulse response of the whole chain.
        buffer[0] = 1.0;
        double* saved = channel.saved.data();
        for (IirState* s : channel.states) {
            // &s serves as an array of one state. The save area advances by that state's own
            // delay-line total, so the states use consecutive slices of the space that the fused
            // pass takes as a whole.
            response::RunFromRestKeepingState(buffer.data(), response::kImpulseLength, &s, 1, saved);
            saved += response::DelayLineTotal(&s, 1);
        }
        FftFwdRealToPackInPlace(buffer.data(), plan.spec, plan.buffer.data());
        response::PackToDb(buffer.data(), response::kImpulseLength);
        response::InterpolateOnGrid(curves.grid, buffer.data(), response::kImpulseLength / 2, curves.grid.y);
        benchmark::DoNotOptimize(curves.grid.y[100]);
    }
}

void ResponseUpdateFir(benchmark::State& loop)
{
    const auto taps = static_cast<int32_t>(loop.range(0));
    Curves curves;
    BiquadChannel cuts(curves);
    // Borrowed from cuts, which frees them. The 30 band filters are built too but stay out of this
    // measurement, since the kernel carries the band gains.
    IirState* cutStates[2] = {cuts.states[30], cuts.states[31]};
    int order = 0;
    // Finds the smallest power of two that holds twice the taps: 4096 taps need 8192 points, order
    // 13, and 16384 taps need 32768 points, order 15.
    while ((1 << order) < 2 * taps)
        ++order;
    Plan plan(order);
    std::vector<double> kernel(static_cast<size_t>(2 * taps));
    std::vector<double> scratch(static_cast<size_t>(taps / 2));
    // Designing the kernel happens once, before the loop, so the timings cover measuring a
    // finished kernel and not the design.
    design::DesignFirKernel(kernel.data(), taps, kRate, curves.centres.data(), curves.gains.data(), scratch.data(),
                            plan.spec, plan.buffer.data());
    response::ComputeLogGrid(curves.grid, taps, kRate);
    // The response gets a buffer of its own, so that the designed kernel can serve again in the
    // next iteration.
    std::vector<double> buffer(kernel.size());
    for (auto _ : loop) {
        curves.Update();
        response::MeasureFirResponseDb(kernel.data(), 2 * taps, cutStates, 2, cuts.saved.data(), plan.spec,
                                       plan.buffer.data(), buffer.data());
        response::InterpolateOnGrid(curves.grid, buffer.data(), taps, curves.grid.y);
        benchmark::DoNotOptimize(curves.grid.y[100]);
    }
}

void AnalyserFrame(benchmark::State& loop)
{
    Plan plan(13);
    std::mt19937 generator(9);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> history(analyser::kFftLength);
    for (double& v : history)
        v = value(generator);
    auto buffers = std::make_unique<analyser::FrameBuffers>();
    // The levels live outside the loop because smoothing over time carries them from one frame to
    // the next. Only the first frame starts from zeros.
    std::vector<double> levels(analyser::kBins, 0.0);
    response::LogGrid grid;
    response::ComputeLogGrid(grid, analyser::kBins, kRate);
    std::vector<double> y(response::kGridPoints);
    for (auto _ : loop) {
        // The braces switch smoothing over time on and set the floor to -80 dB.
        analyser::ComputeAnalyserFrame(history.data(), *buffers, levels.data(), {true, -80}, plan.spec,
                                       plan.buffer.data(), grid, y.data());
        benchmark::DoNotOptimize(y[100]);
    }
}

BENCHMARK(ResponseUpdateBiquad)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResponseUpdateBiquadSeparatePasses)->Unit(benchmark::kMicrosecond);
// Each Arg registers a separate run, whose value the function reads as loop.range(0).
BENCHMARK(ResponseUpdateFir)->Arg(4096)->Arg(16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnalyserFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
