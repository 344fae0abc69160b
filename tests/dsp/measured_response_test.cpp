/*
 * Checks the measured frequency response of an equalizer against one calculated from its taps. A
 * measurement sends a unit impulse through filter states that are already in use, transforms the
 * result and interpolates it in dB onto a logarithmic frequency grid. The tests therefore ask two
 * things of it: that the curve agrees with the model, and that the borrowed delay lines come back
 * unchanged. Filters owns the states and remembers their taps for the model, and Plan owns the FFT
 * resources. Smaller tests pin what the measurement rests on: delay line lengths, the fused
 * impulse pass and a flat equalizer at 0 dB.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dsp/design/biquad_design.h"
#include "dsp/design/cut_filter_design.h"
#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"
#include "dsp/response/log_grid.h"
#include "dsp/response/measurement.h"

namespace velmora::response {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.141592653589793;

// Centres a third of an octave apart, with band 16 at 1000 Hz. Band 0 comes to 1000 · 2^(-16/3),
// about 24.8 Hz, and band 29 to 1000 · 2^(13/3), about 20159 Hz.
std::array<double, 30> BandCentres()
{
    std::array<double, 30> hz{};
    for (int k = 0; k < 30; ++k)
        hz[static_cast<size_t>(k)] = 1000.0 * std::pow(2.0, (k - 16) / 3.0);
    return hz;
}

// Draws each band's gain between -18 and 18 dB. The same seed gives the same curve, so a failing
// case can be repeated.
std::array<double, 30> RandomBandGainsDb(uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> gain(-18.0, 18.0);
    std::array<double, 30> curve{};
    for (double& g : curve)
        g = gain(generator);
    return curve;
}

std::vector<double> Noise(size_t n, uint32_t seed)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> x(n);
    for (double& v : x)
        v = value(generator);
    return x;
}

// Filter states that free themselves; the section taps are kept for the model.
struct Filters {
    std::vector<IirState*> states;
    // Not parallel to `states`: a cascade adds one state but design::kCutSections entries here.
    std::vector<std::array<double, 6>> sections;
    Filters() = default;
    // The destructor frees the states, so a copy would free them a second time.
    Filters(const Filters&) = delete;
    Filters& operator=(const Filters&) = delete;
    ~Filters()
    {
        for (IirState* s : states)
            IirFree(s);
    }
    // ASSERT_EQ returns from the enclosing function on failure, which requires a void return type.
    // It leaves this method before either list grows, but the calling test carries on.
    void AddSection(const std::array<double, 6>& taps)
    {
        IirState* s = nullptr;
        ASSERT_EQ(IirInitAlloc(&s, taps.data(), 2, nullptr), kStsNoErr);
        states.push_back(s);
        sections.push_back(taps);
    }
    void AddCascade(const design::CutFilterTaps& taps)
    {
        IirState* s = nullptr;
        ASSERT_EQ(BiquadInitAlloc(&s, taps.data(), design::kCutSections, nullptr), kStsNoErr);
        states.push_back(s);
        // Splits the flat tap list into sections of six, section i starting at 6·i, so the model
        // can treat cascades and single sections alike.
        for (size_t i = 0; i < design::kCutSections; ++i)
            sections.push_back({taps[6 * i], taps[6 * i + 1], taps[6 * i + 2], taps[6 * i + 3], taps[6 * i + 4],
                                taps[6 * i + 5]});
    }
    // Runs noise through every state so that each holds a live delay line.
    void Warm(uint32_t seed)
    {
        // One buffer passes through the states in turn, so each filters the output of the one
        // before it.
        std::vector<double> x = Noise(777, seed);
        for (IirState* s : states)
            IirFilterInPlace(x.data(), static_cast<int32_t>(x.size()), s);
    }
    // Joins the delay lines in the order of the states. The length is asked of each state because
    // it varies: 2 for a single section, 2 · design::kCutSections for a cascade. Comparing two
    // such snapshots shows whether a measurement put everything back.
    std::vector<double> DelayLines() const
    {
        std::vector<double> all;
        for (IirState* s : states) {
            int32_t length = 0;
            IirGetDelayLineLength(s, &length);
            std::vector<double> line(static_cast<size_t>(length));
            IirGetDelayLine(s, line.data());
            all.insert(all.end(), line.begin(), line.end());
        }
        return all;
    }
};

// The analytic model: the product of the sections' transfer functions on the unit circle.
double SectionsMagnitudeDb(const std::vector<std::array<double, 6>>& sections, double hz, double fs)
{
    // One sample of delay at this frequency, that is z^-1 on the unit circle; its square is the
    // two-sample delay.
    const Complex z1 = std::polar(1.0, -2.0 * kPi * hz / fs);
    Complex h = 1.0;
    // Dividing by the full denominator, a0 included, keeps the result right for taps that are not
    // normalised.
    for (const auto& t : sections)
        h *= (t[0] + t[1] * z1 + t[2] * z1 * z1) / (t[3] + t[4] * z1 + t[5] * z1 * z1);
    return 20.0 * std::log10(std::abs(h));
}

// Holds an FFT spec together with the work buffer sized for it. The spec is freed by the
// destructor, so copying is disabled.
struct Plan {
    FftSpec* spec = nullptr;
    std::vector<uint8_t> buffer;
    Plan(int order, int flag)
    {
        FftInitAlloc(&spec, order, flag, 0);
        int bytes = 0;
        FftGetBufSize(spec, &bytes);
        // The extra byte keeps data() non-null even if the transform asks for no work space.
        buffer.resize(static_cast<size_t>(bytes) + 1);
    }
    ~Plan() { FftFree(spec); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
};

// Smallest order whose power of two reaches n: 8192 gives 13, 5 gives 3 and 1 gives 0. The shift
// limits n to 2^30.
int OrderOf(int32_t n)
{
    int order = 0;
    while ((1 << order) < n)
        ++order;
    return order;
}

struct CutCase {
    bool high;
    bool low;
};

// Adds the high cut before the low cut. The order matters where results are compared exactly,
// because swapping filters changes the rounding.
void AddCuts(Filters& filters, const CutCase& cuts, double fs)
{
    if (cuts.high)
        filters.AddCascade(design::HighCutTaps(fs));
    if (cuts.low)
        filters.AddCascade(design::LowCutTaps(fs));
}

TEST(DelayLineLength, BiquadCascadesAndGeneralFilters)
{
    Filters filters;
    filters.AddSection(design::kIdentityTaps);
    filters.AddCascade(design::HighCutTaps(48000.0));
    // Order 3 takes four feed-forward and four feedback taps. Its delay line holds one value per
    // order, so 3 is expected below.
    const std::array<double, 8> order3 = {1.0, 0.5, 0.25, 0.125, 1.0, 0.0, 0.0, 0.0};
    IirState* general = nullptr;
    ASSERT_EQ(IirInitAlloc(&general, order3.data(), 3, nullptr), kStsNoErr);
    // Starts at a value that is not a valid length, so the first check cannot pass on a leftover.
    int32_t length = -1;
    EXPECT_EQ(IirGetDelayLineLength(filters.states[0], &length), kStsNoErr);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(IirGetDelayLineLength(filters.states[1], &length), kStsNoErr);
    EXPECT_EQ(length, 2 * design::kCutSections);
    EXPECT_EQ(IirGetDelayLineLength(general, &length), kStsNoErr);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(IirGetDelayLineLength(nullptr, &length), kStsNullPtrErr);
    EXPECT_EQ(IirGetDelayLineLength(general, nullptr), kStsNullPtrErr);
    EXPECT_EQ(DelayLineTotal(filters.states.data(), 2), 2 + 2 * design::kCutSections);
    // This state was created outside `filters`, so its destructor does not cover it.
    IirFree(general);
}

TEST(RunFromRest, OneFusedPassEqualsSeparatePassesAndKeepsTheState)
{
    const double fs = 44100.0;
    const auto centres = BandCentres();
    const auto curve = RandomBandGainsDb(11);
    Filters filters;
    // Thirty band sections plus the two cut cascades make the 32 states that the fused pass is
    // given.
    for (int b = 0; b < 30; ++b)
        filters.AddSection(design::BandTaps(b, centres[static_cast<size_t>(b)], curve[static_cast<size_t>(b)], fs));
    AddCuts(filters, {true, true}, fs);
    // Puts live values in the delay lines. If they were still zero, a pass that merely cleared
    // them would look like one that restores them.
    filters.Warm(4);
    const std::vector<double> before = filters.DelayLines();

    std::vector<double> fused(kImpulseLength, 0.0);
    fused[0] = 1.0;
    // Room for the delay lines of all 32 states: 30 · 2 values for the bands and 2 · 2 ·
    // design::kCutSections for the cuts.
    std::vector<double> saved(static_cast<size_t>(DelayLineTotal(filters.states.data(), 32)));
    RunFromRestKeepingState(fused.data(), kImpulseLength, filters.states.data(), 32, saved.data());
    EXPECT_EQ(filters.DelayLines(), before) << "a delay line was not restored";

    // Thirty-two separate passes from silence on fresh copies of the filters.
    Filters separate;
    for (int b = 0; b < 30; ++b)
        separate.AddSection(design::BandTaps(b, centres[static_cast<size_t>(b)], curve[static_cast<size_t>(b)], fs));
    AddCuts(separate, {true, true}, fs);
    std::vector<double> passes(kImpulseLength, 0.0);
    passes[0] = 1.0;
    // Same filters in the same order, each starting from silence. Every sample then meets the same
    // sequence of operations as in the fused pass, which is why exact equality can be asked for.
    for (IirState* s : separate.states)
        IirFilterInPlace(passes.data(), kImpulseLength, s);
    for (size_t i = 0; i < passes.size(); ++i)
        ASSERT_EQ(fused[i], passes[i]) << "sample " << i;
}

struct MeasureCase {
    const char* name;
    int32_t firLength;  // 0: the biquad equalizer
    double sampleRate;
    CutCase cuts;
    uint32_t seed;
    // When set, the gains stay at 0 dB and the seed affects only the warm-up noise.
    bool flat;
    int32_t minimumCompared;  // resolved points the case must compare at least
};

// The "real" curve interpolates the measured bins linearly in dB, and the
// measured impulse response is cut off after the measuring buffer. A grid
// point is compared only where both are resolved: the model is a straight
// line between the two bins around the point to within 0.01 dB, and the part
// of the filters' impulse response beyond the buffer changes the response at
// the point by less than 0.01 dB. There the curve matches the model to
// 0.05 dB. (The lowest band's 5-octave bell and the 10 Hz low cut ring for
// thousands of samples, so some of the lowest points are not resolved.)
constexpr double kMeasureTolerance = 0.05;
constexpr double kResolutionLimit = 0.01;

// |DTFT| at hz of the impulse response of `sections`, samples from `first`
// to 8·first, on fresh filters; the response beyond that is negligible
// for the filters here.
std::vector<double> TailMagnitude(const std::vector<std::array<double, 6>>& sections, int32_t first,
                                  const LogGrid& grid, double fs)
{
    // Entries outside grid.start to grid.end stay 0, as does the whole result when there are no
    // sections to ring.
    std::vector<double> magnitude(kGridPoints, 0.0);
    if (sections.empty())
        return magnitude;
    Filters fresh;
    for (const auto& taps : sections)
        fresh.AddSection(taps);
    // The impulse has to be filtered from sample 0 for the tail to be right, although the sum
    // below uses just the samples from `first` on.
    std::vector<double> h(static_cast<size_t>(8 * first), 0.0);
    h[0] = 1.0;
    for (IirState* s : fresh.states)
        IirFilterInPlace(h.data(), static_cast<int32_t>(h.size()), s);
    for (int32_t j = grid.start; j < grid.end; ++j) {
        // grid.x holds the base-10 logarithm of the frequency, so a value of 3 stands for 1000 Hz.
        const Complex step = std::polar(1.0, -2.0 * kPi * std::pow(10.0, grid.x[j]) / fs);
        // The phase starts at step^first because the sum starts at sample `first`; each pass then
        // advances it by one sample.
        Complex z = std::pow(step, first);
        Complex sum = 0.0;
        for (size_t n = static_cast<size_t>(first); n < h.size(); ++n) {
            sum += h[n] * z;
            z *= step;
        }
        magnitude[static_cast<size_t>(j)] = std::abs(sum);
    }
    return magnitude;
}

class MeasuredResponse : public ::testing::TestWithParam<MeasureCase> {};

// The kernel's own DFT at a frequency: its taps from a direct inverse DFT
// of the packed spectrum, then their discrete-time Fourier transform.
double KernelMagnitudeDb(const std::vector<double>& taps, double hz, double fs)
{
    Complex h = 0.0;
    const double w = -2.0 * kPi * hz / fs;
    for (size_t n = 0; n < taps.size(); ++n)
        h += taps[n] * std::polar(1.0, w * static_cast<double>(n));
    return 20.0 * std::log10(std::abs(h));
}

// Inverts the packed spectrum of a real signal: the DC term first, then real and imaginary parts
// in pairs, and the Nyquist term last. With length 8, bins 1 to 3 fill indices 1 to 6 and Nyquist
// is at index 7.
std::vector<double> TapsOfPackedSpectrum(const std::vector<double>& packed)
{
    const size_t length = packed.size();
    // The tables cover one period, and the index k·n is reduced modulo the length in integers.
    // That saves a trigonometric call per term and avoids the rounding of large angles.
    std::vector<double> cosTable(length);
    std::vector<double> sinTable(length);
    for (size_t k = 0; k < length; ++k) {
        cosTable[k] = std::cos(2.0 * kPi * static_cast<double>(k) / static_cast<double>(length));
        sinTable[k] = std::sin(2.0 * kPi * static_cast<double>(k) / static_cast<double>(length));
    }
    // Only the first half holds taps: the design pads N taps with N zeros.
    std::vector<double> taps(length / 2);
    for (size_t n = 0; n < taps.size(); ++n) {
        // DC adds the same amount to every tap, while the Nyquist term alternates in sign from one
        // tap to the next.
        double sum = packed[0] + packed[length - 1] * ((n % 2 == 0) ? 1.0 : -1.0);
        for (size_t k = 1; k < length / 2; ++k) {
            const size_t phase = (k * n) % length;
            // Counted twice because the mirrored upper bins, which are not stored, contribute the
            // same real amount.
            sum += 2.0 * (packed[2 * k - 1] * cosTable[phase] - packed[2 * k] * sinTable[phase]);
        }
        taps[n] = sum / static_cast<double>(length);
    }
    return taps;
}

TEST_P(MeasuredResponse, MatchesTheAnalyticModelOnTheGrid)
{
    const MeasureCase& c = GetParam();
    const double fs = c.sampleRate;
    const auto centres = BandCentres();
    std::array<double, 30> curve{};
    if (!c.flat)
        curve = RandomBandGainsDb(c.seed);
    // The equalizer's sections (biquad) and the cut filters, all holding live delay lines.
    Filters filters;
    // In the biquad case the bands are filter states. For a FIR case they go into the kernel
    // instead, and `filters` holds the cuts alone, possibly none.
    if (c.firLength == 0) {
        for (int b = 0; b < 30; ++b)
            filters.AddSection(design::BandTaps(b, centres[static_cast<size_t>(b)], curve[static_cast<size_t>(b)], fs));
    }
    AddCuts(filters, c.cuts, fs);
    filters.Warm(c.seed + 1);
    const std::vector<double> linesBefore = filters.DelayLines();
    const auto count = static_cast<int32_t>(filters.states.size());
    // The extra element keeps the vector from being empty when a FIR case has no cut filters.
    std::vector<double> saved(static_cast<size_t>(DelayLineTotal(filters.states.data(), count)) + 1);

    LogGrid grid;
    std::vector<double> buffer;
    // Declared outside the branch because the model captures it by reference and is still called
    // after the branch has ended.
    std::vector<double> taps;
    std::function<double(double)> model;
    std::vector<double> tail;
    if (c.firLength == 0) {
        ComputeLogGrid(grid, kImpulseLength / 2, fs);
        buffer.resize(kImpulseLength);
        // Order 14 means a transform of 2^14 = 16384 points.
        Plan plan(14, kFftDivInvByN);
        MeasureIirResponseDb(buffer.data(), kImpulseLength, filters.states.data(), count, saved.data(), plan.spec,
                             plan.buffer.data());
        model = [&](double hz) { return SectionsMagnitudeDb(filters.sections, hz, fs); };
        tail = TailMagnitude(filters.sections, kImpulseLength, grid, fs);
    } else {
        const int32_t n = c.firLength;
        // Room for n taps and the n zeros that pad them. For n = 4096 that is 8192 values, so the
        // plan below gets order 13.
        std::vector<double> kernel(static_cast<size_t>(2 * n));
        std::vector<double> scratch(static_cast<size_t>(n / 2));
        Plan plan(OrderOf(2 * n), kFftDivInvByN);
        design::DesignFirKernel(kernel.data(), n, fs, centres.data(), curve.data(), scratch.data(), plan.spec,
                                plan.buffer.data());
        ComputeLogGrid(grid, n, fs);
        buffer.resize(kernel.size());
        MeasureFirResponseDb(kernel.data(), 2 * n, filters.states.data(), count, saved.data(), plan.spec,
                             plan.buffer.data(), buffer.data());
        // Reads the kernel's spectrum again after the measurement, which was given `buffer` for
        // its result.
        taps = TapsOfPackedSpectrum(kernel);
        // Kernel and cut filters act one after the other, so their magnitudes multiply and their
        // decibels add.
        model = [&](double hz) { return KernelMagnitudeDb(taps, hz, fs) + SectionsMagnitudeDb(filters.sections, hz, fs); };
        // The kernel is exact; the cut filters' response to its last taps
        // rings past the buffer from about N samples on.
        tail = TailMagnitude(filters.sections, n, grid, fs);
        // Scales the tail by the kernel's gain. The model it is later divided by contains that
        // gain too, so the ratio stays that of the cut filters alone.
        for (int32_t j = grid.start; j < grid.end; ++j)
            tail[static_cast<size_t>(j)] *= std::pow(10.0, KernelMagnitudeDb(taps, std::pow(10.0, grid.x[j]), fs) / 20.0);
    }
    EXPECT_EQ(filters.DelayLines(), linesBefore) << "a delay line was not restored";
    std::vector<double> modelDb(kGridPoints);
    for (int32_t j = grid.start; j < grid.end; ++j)
        modelDb[static_cast<size_t>(j)] = model(std::pow(10.0, grid.x[j]));
    std::vector<double> measuredDb(kGridPoints);
    const int32_t used = InterpolateOnGrid(grid, buffer.data(), static_cast<int32_t>(buffer.size()) / 2, measuredDb.data());
    ASSERT_GT(used, 100);
    double worst = 0.0;
    int32_t compared = 0;
    // Works out to the sample rate over the buffer size: 48000 / 8192 is about 5.86 Hz per bin.
    const double hzPerBin = fs / (2.0 * (static_cast<double>(buffer.size()) / 2.0));
    for (int32_t j = grid.start; j < grid.end; ++j) {
        const double hz = std::pow(10.0, grid.x[j]);
        const double below = std::floor(grid.bin[j]);
        const double fraction = grid.bin[j] - below;
        // Interpolates the model the way the measurement interpolates its bins. For bin 10.25 this
        // is 0.75 · model at bin 10 plus 0.25 · model at bin 11, and its distance from the true
        // model shows how far the response bends between the two.
        const double line = (1.0 - fraction) * model(below * hzPerBin) + fraction * model((below + 1.0) * hzPerBin);
        const double modelAt = modelDb[static_cast<size_t>(j)];
        // Assumes the missing tail adds fully in phase, the largest rise it could cause. A tail of
        // 0.001 of the response gives about 0.009 dB and is accepted; 0.01 gives about 0.086 dB
        // and the point is skipped.
        const double cutOff = 20.0 * std::log10(1.0 + tail[static_cast<size_t>(j)] / std::pow(10.0, modelAt / 20.0));
        if (std::fabs(line - modelAt) > kResolutionLimit || cutOff > kResolutionLimit)
            continue;
        ++compared;
        const double error = std::fabs(measuredDb[static_cast<size_t>(j)] - modelDb[static_cast<size_t>(j)]);
        worst = std::max(worst, error);
        EXPECT_LT(error, kMeasureTolerance) << "point " << j << " at " << hz << " Hz: measured "
                                            << measuredDb[static_cast<size_t>(j)] << " dB, model "
                                            << modelDb[static_cast<size_t>(j)] << " dB";
    }
    // Guards against an empty pass: with too many points skipped above, the error check would hold
    // without having tested much.
    EXPECT_GT(compared, c.minimumCompared) << "too few points resolved to be a check: " << compared;
    RecordProperty("worst_error_db", std::to_string(worst));
}

// Cuts are given as {high, low}. The required number of points depends on how finely a case
// resolves the low end: 1024 taps at 44100 Hz put the bins 44100 / 2048, about 21.5 Hz, apart, so
// that case asks for just over 20 points.
INSTANTIATE_TEST_SUITE_P(
    Algorithms, MeasuredResponse,
    ::testing::Values(MeasureCase{"BiquadFlat", 0, 48000.0, {false, false}, 0, true, 150},
                      MeasureCase{"BiquadFlatBothCuts", 0, 48000.0, {true, true}, 0, true, 150},
                      MeasureCase{"BiquadFlatHighCut", 0, 44100.0, {true, false}, 0, true, 150},
                      MeasureCase{"BiquadFlatLowCut", 0, 44100.0, {false, true}, 0, true, 150},
                      MeasureCase{"BiquadRandom", 0, 48000.0, {false, false}, 21, false, 130},
                      MeasureCase{"BiquadRandomHighCut44100", 0, 44100.0, {true, false}, 22, false, 110},
                      MeasureCase{"BiquadRandomBothCuts96000", 0, 96000.0, {true, true}, 23, false, 100},
                      MeasureCase{"BiquadRandomLowCut32000", 0, 32000.0, {false, true}, 24, false, 130},
                      MeasureCase{"FirFlat4096", 4096, 48000.0, {false, false}, 0, true, 150},
                      MeasureCase{"FirFlatBothCuts4096", 4096, 48000.0, {true, true}, 0, true, 70},
                      MeasureCase{"FirRandom4096", 4096, 48000.0, {false, false}, 31, false, 50},
                      MeasureCase{"FirRandom1024LowCut", 1024, 44100.0, {false, true}, 32, false, 20},
                      MeasureCase{"FirRandom16384HighCut96000", 16384, 96000.0, {true, false}, 33, false, 90}),
    [](const ::testing::TestParamInfo<MeasureCase>& p) { return std::string(p.param.name); });

// A firLength of 0 selects the biquad equalizer, as in MeasureCase.
struct FlatCase {
    const char* name;
    int32_t firLength;
    double sampleRate;
};

class FlatResponse : public ::testing::TestWithParam<FlatCase> {};

// A flat equalizer without cut filters measures 0 dB at every used point:
// the biquad's identity sections pass the impulse exactly, the flat kernel is
// a unit impulse within 1e-12 per tap.
TEST_P(FlatResponse, IsZeroDecibels)
{
    const FlatCase& c = GetParam();
    const auto centres = BandCentres();
    const std::array<double, 30> flat{};
    LogGrid grid;
    std::vector<double> buffer;
    if (c.firLength == 0) {
        Filters filters;
        for (int b = 0; b < 30; ++b)
            filters.AddSection(design::BandTaps(b, centres[static_cast<size_t>(b)], 0.0, c.sampleRate));
        ComputeLogGrid(grid, kImpulseLength / 2, c.sampleRate);
        buffer.resize(kImpulseLength);
        // Thirty sections with two delay values each.
        std::vector<double> saved(60);
        Plan plan(14, kFftDivInvByN);
        MeasureIirResponseDb(buffer.data(), kImpulseLength, filters.states.data(), 30, saved.data(), plan.spec,
                             plan.buffer.data());
    } else {
        const int32_t n = c.firLength;
        std::vector<double> kernel(static_cast<size_t>(2 * n));
        std::vector<double> scratch(static_cast<size_t>(n / 2));
        Plan plan(OrderOf(2 * n), kFftDivInvByN);
        design::DesignFirKernel(kernel.data(), n, c.sampleRate, centres.data(), flat.data(), scratch.data(),
                                plan.spec, plan.buffer.data());
        ComputeLogGrid(grid, n, c.sampleRate);
        buffer.resize(kernel.size());
        // No cut filters take part, so the state list and its save area are null with a count of
        // 0.
        MeasureFirResponseDb(kernel.data(), 2 * n, nullptr, 0, nullptr, plan.spec, plan.buffer.data(), buffer.data());
    }
    std::vector<double> y(kGridPoints);
    const int32_t used = InterpolateOnGrid(grid, buffer.data(), static_cast<int32_t>(buffer.size() / 2), y.data());
    for (int32_t j = 0; j < used; ++j)
        ASSERT_NEAR(y[static_cast<size_t>(j)], 0.0, 1e-9) << "point " << j;
}

// The lower rates matter here. At 32000 Hz band 28 lies exactly on the Nyquist frequency of 16000
// Hz, and at 22050 Hz several centres lie above 11025 Hz; a flat setting must still measure 0 dB.
INSTANTIATE_TEST_SUITE_P(Algorithms, FlatResponse,
                         ::testing::Values(FlatCase{"Biquad44100", 0, 44100.0}, FlatCase{"Biquad32000", 0, 32000.0},
                                           FlatCase{"Fir256", 256, 44100.0}, FlatCase{"Fir4096", 4096, 48000.0},
                                           FlatCase{"Fir16384", 16384, 22050.0}),
                         [](const ::testing::TestParamInfo<FlatCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmora::response
