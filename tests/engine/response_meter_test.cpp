/*
 * Checks that reading an equalizer's response and analyser history while it runs leaves its audio
 * untouched, and that the levels read are those of the filters in use. The audio tests build two
 * equalizers from the same case, feed both the same seeded noise, measure only one and compare the
 * outputs exactly. Measurement and processing share the equalizer's state, so in the threaded test
 * both go through one bracket. The remaining tests compare measured levels with directly computed
 * ones, and cover resolution changes, ignored channels and the history copy.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dsp/primitives.h"
#include "dsp/response/measurement.h"
#include "engine/filter_resources.h"
#include "engine/process.h"
#include "engine/response_meter.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

// The host's bracket as a lock that the processing thread takes around
// every block, as our host does.
class LockBracket final : public ExclusiveBracket {
public:
    void Enter() override { mutex.lock(); }
    void Leave() override { mutex.unlock(); }
    // Recursive, so a thread that already holds the bracket can enter it again without
    // deadlocking; each Enter still needs its own Leave before another thread gets in.
    std::recursive_mutex mutex;
};

EqCurve RandomCurve(unsigned seed)
{
    // The generator is seeded by the caller alone, so two equalizers built from one case get equal
    // curves and their outputs can be compared bit for bit.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> gain(-18.0, 18.0);
    EqCurve curve{};
    for (double& g : curve)
        g = gain(generator);
    return curve;
}

// One equalizer setup to test. A nonzero highCut or lowCut switches that filter on, and name
// becomes the suffix of the generated test's name, so it must be unique within its suite and free
// of spaces.
struct MeterCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t highCut;
    int32_t lowCut;
};

std::unique_ptr<TestEqualizer> MakeEqualizer(const MeterCase& c)
{
    auto eq = std::make_unique<TestEqualizer>(
        EqualizerOptions{.firLength = c.firLength, .algorithm = c.algorithm, .blockLength = 512});
    eq->state().highCut = c.highCut;
    eq->state().lowCut = c.lowCut;
    // Each channel gets its own seed, channel 0 taking seed 1 and channel 1 seed 2, so a
    // measurement that read the wrong channel would not match by chance.
    for (int channel = 0; channel < kChannelCount; ++channel)
        eq->SetCurve(channel, RandomCurve(static_cast<unsigned>(channel + 1)));
    return eq;
}

// Six channels of noise through the equalizer in 512-sample blocks; after
// each block `between` runs (the display's work in the single-thread case).
template <class Between>
std::vector<std::vector<double>> RunSixChannels(TestEqualizer& eq, int blocks, ExclusiveBracket* lock,
                                                Between between)
{
    constexpr int32_t kBlock = 512;
    std::vector<std::vector<double>> in;
    std::vector<std::vector<double>> out;
    for (int c = 0; c < kChannelCount; ++c) {
        // The seed depends only on the channel, so every call with the same block count feeds the
        // same input; a reference run and a measured run differ only in what happens between
        // blocks.
        in.push_back(Noise(static_cast<size_t>(blocks * kBlock), static_cast<unsigned>(40 + c)));
        out.emplace_back(in.back().size(), 0.0);
    }
    PinSet inputs;
    PinSet outputs;
    for (int b = 0; b < blocks; ++b) {
        for (int c = 0; c < kChannelCount; ++c) {
            // The pins point straight into the full-length buffers, which are no longer resized by
            // now. Block 3, for example, starts at sample 3 * 512 = 1536.
            inputs.pins[c] = {in[static_cast<size_t>(c)].data() + b * kBlock, format::kFloat64, 0, kBlock};
            outputs.pins[c] = {out[static_cast<size_t>(c)].data() + b * kBlock, format::kFloat64, 0, kBlock};
        }
        if (lock != nullptr)
            lock->Enter();
        ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers);
        if (lock != nullptr)
            lock->Leave();
        // Runs after Leave, so the callback can enter a bracket itself without nesting inside the
        // one around the block.
        between(b);
    }
    return out;
}

class MeterAndAudio : public ::testing::TestWithParam<MeterCase> {};

TEST_P(MeterAndAudio, MeasuringBetweenBlocksLeavesTheAudioBitIdentical)
{
    const MeterCase& c = GetParam();
    auto reference = MakeEqualizer(c);
    const auto expected = RunSixChannels(*reference, 40, nullptr, [](int) {});

    auto measured = MakeEqualizer(c);
    ResponseMeter meter;
    std::vector<double> history(kAnalyserLength);
    const auto actual = RunSixChannels(*measured, 40, nullptr, [&](int block) {
        // The channel rotates with the block number: with six channels, block 7 measures channel
        // 1, so 40 blocks reach every channel several times.
        EXPECT_GT(meter.Measure(measured->state(), block % kChannelCount, measured->bracket), 0);
        CopyAnalyserHistory(measured->state(), block % kChannelCount, history.data(), measured->bracket);
    });
    for (int channel = 0; channel < kChannelCount; ++channel)
        ASSERT_EQ(actual[static_cast<size_t>(channel)], expected[static_cast<size_t>(channel)]) << "channel " << channel;
    // One bracket a measurement and a copy, never nested.
    const std::string& events = measured->bracket.events;
    // The bracket logs an opening parenthesis on entry and a closing one on exit, so two openings
    // in a row would mean a nested entry.
    EXPECT_EQ(events.find("(("), std::string::npos);
    EXPECT_EQ(measured->bracket.depth, 0);
}

TEST_P(MeterAndAudio, HostThreadProcessingWhileTheDisplayMeasures)
{
    const MeterCase& c = GetParam();
    auto reference = MakeEqualizer(c);
    const auto expected = RunSixChannels(*reference, 60, nullptr, [](int) {});

    auto measured = MakeEqualizer(c);
    LockBracket lock;
    std::atomic<bool> processing{true};
    std::atomic<int> measurements{0};
    std::thread display([&] {
        ResponseMeter meter;
        std::vector<double> history(kAnalyserLength);
        // Runs until the host thread is done, and in any case until one measurement has been
        // counted. The host waits for that count, so this loop must be able to start before any
        // audio is processed.
        for (int channel = 0; processing.load() || measurements.load() == 0; channel = (channel + 1) % kChannelCount) {
            meter.Measure(measured->state(), channel, lock);
            CopyAnalyserHistory(measured->state(), channel, history.data(), lock);
            ++measurements;
        }
    });
    // Written by the host thread alone and read only after join, so it needs no lock.
    std::vector<std::vector<double>> actual;
    std::thread host([&] {
        // Holds the audio back until the display has measured once; otherwise all 60 blocks could
        // finish before the display thread got going, and nothing would overlap.
        while (measurements.load() == 0)
            std::this_thread::yield();
        actual = RunSixChannels(*measured, 60, &lock, [](int) {});
        // Ends the display loop; without it the join on the display thread would not return.
        processing = false;
    });
    host.join();
    display.join();
    EXPECT_GT(measurements.load(), 0);
    for (int channel = 0; channel < kChannelCount; ++channel)
        ASSERT_EQ(actual[static_cast<size_t>(channel)], expected[static_cast<size_t>(channel)]) << "channel " << channel;
}

INSTANTIATE_TEST_SUITE_P(Modes, MeterAndAudio,
                         ::testing::Values(MeterCase{"Biquad", algorithm::kBiquad, 1024, 0, 0},
                                           MeterCase{"BiquadBothCuts", algorithm::kBiquad, 1024, 1, 1},
                                           MeterCase{"Fir1024HighCut", algorithm::kFir, 1024, 1, 0},
                                           MeterCase{"Fir4096BothCuts", algorithm::kFir, 4096, 1, 1}),
                         [](const ::testing::TestParamInfo<MeterCase>& p) { return std::string(p.param.name); });

class MeterStates : public ::testing::TestWithParam<MeterCase> {};

// The meter measures exactly the channel's running filters: the active
// algorithm's and only the cut filters that are on.
TEST_P(MeterStates, MeasuresTheActiveFiltersAndTheSwitchedOnCuts)
{
    const MeterCase& c = GetParam();
    auto eq = MakeEqualizer(c);
    EqualizerState& s = eq->state();
    ChannelState& channel = s.channels[2];
    ResponseMeter meter;
    // The return value is the number of levels, which depends on the algorithm: a FIR of length
    // 512 gives 512, while the biquad gives a fixed count.
    const int32_t half = meter.Measure(s, 2, eq->bracket);
    ASSERT_EQ(half, c.algorithm == algorithm::kFir ? c.firLength : kBiquadResponseHalf);

    // Collects the filters in the order bands, high cut, low cut. For the FIR the bands are in the
    // kernel, so the list holds just the cuts and can be empty, as in Fir512.
    std::vector<IirState*> states;
    if (c.algorithm == algorithm::kBiquad)
        states.assign(std::begin(channel.bandFilter), std::end(channel.bandFilter));
    if (c.highCut != 0)
        states.push_back(channel.highCutFilter);
    if (c.lowCut != 0)
        states.push_back(channel.lowCutFilter);
    const auto count = static_cast<int32_t>(states.size());
    // The extra element keeps the buffer non-empty even when the delay lines add up to zero.
    std::vector<double> saved(static_cast<size_t>(response::DelayLineTotal(states.data(), count)) + 1);
    std::vector<double> expected(static_cast<size_t>(2 * half));
    if (c.algorithm == algorithm::kBiquad) {
        // The biquad path needs an FFT spec of its own, freed once the levels are computed; the
        // FIR path below borrows the spec and work buffer held in the state.
        FftSpec* spec = nullptr;
        FftInitAlloc(&spec, 14, kFftDivInvByN, 0);
        response::MeasureIirResponseDb(expected.data(), 2 * half, states.data(), count, saved.data(), spec, nullptr);
        FftFree(spec);
    } else {
        response::MeasureFirResponseDb(channel.firKernel, s.firBlock, states.data(), count, saved.data(), s.fftSpec,
                                       s.fftBuffer, expected.data());
    }
    // Compared for exact equality, so the meter has to take the same computation path, not merely
    // land close.
    for (int32_t k = 0; k < half; ++k)
        ASSERT_EQ(meter.LevelsDb()[k], expected[static_cast<size_t>(k)]) << "bin " << k;
}

INSTANTIATE_TEST_SUITE_P(Modes, MeterStates,
                         ::testing::Values(MeterCase{"Biquad", algorithm::kBiquad, 1024, 0, 0},
                                           MeterCase{"BiquadLowCut", algorithm::kBiquad, 1024, 0, 1},
                                           MeterCase{"Fir512", algorithm::kFir, 512, 0, 0},
                                           MeterCase{"Fir2048BothCuts", algorithm::kFir, 2048, 1, 1}),
                         [](const ::testing::TestParamInfo<MeterCase>& p) { return std::string(p.param.name); });

TEST(ResponseMeter, FlatChannelWithoutCutsIsZeroDecibels)
{
    for (int32_t algorithmValue : {algorithm::kFir, algorithm::kBiquad}) {
        TestEqualizer eq({.firLength = 2048, .algorithm = algorithmValue, .blockLength = 512});
        eq.SetCurve(0, FlatCurve());
        ResponseMeter meter;
        const int32_t half = meter.Measure(eq.state(), 0, eq.bracket);
        // Without this a measurement that returned 0 would skip the loop below and pass unnoticed.
        ASSERT_GT(half, 0);
        // A flat kernel is a unit impulse to 1e-12 a tap; identity sections are exact.
        for (int32_t k = 0; k < half; ++k)
            ASSERT_NEAR(meter.LevelsDb()[k], 0.0, 1e-9) << "algorithm " << algorithmValue << ", bin " << k;
    }
}

TEST(ResponseMeter, ResolutionIsReadInsideTheBracket)
{
    TestEqualizer eq({.firLength = 4096, .algorithm = algorithm::kFir, .blockLength = 512});
    ResponseMeter meter;
    EXPECT_EQ(meter.Measure(eq.state(), 0, eq.bracket), 4096);
    // A resolution change after the display last built its grid: the next
    // measurement reports the new half, so the display rebuilds its grid.
    FreeFirResources(eq.state());
    // The old resources are released before the lengths change and new ones are created
    // afterwards. firBlock is set to twice firLength, here 2 * 256 = 512.
    eq.state().firLength = 256;
    eq.state().firBlock = 512;
    CreateFirResources(eq.state(), eq.sampleRate, eq.bracket);
    EXPECT_EQ(meter.Measure(eq.state(), 0, eq.bracket), 256);
    // Switching the algorithm alone changes the reported count, although the FIR resources still
    // exist.
    eq.state().algorithm = algorithm::kBiquad;
    EXPECT_EQ(meter.Measure(eq.state(), 0, eq.bracket), kBiquadResponseHalf);
}

TEST(ResponseMeter, ChannelWithoutKernelOrOutOfRangeMeasuresNothing)
{
    TestEqualizer eq({.firLength = 1024, .algorithm = algorithm::kFir, .blockLength = 512});
    ResponseMeter meter;
    // Drops whatever was logged during construction, so the checks below see just the calls made
    // here.
    eq.bracket.events.clear();
    EXPECT_EQ(meter.Measure(eq.state(), -1, eq.bracket), 0);
    // kChannelCount is one past the last valid index, the nearest out-of-range value above.
    EXPECT_EQ(meter.Measure(eq.state(), kChannelCount, eq.bracket), 0);
    EXPECT_EQ(eq.bracket.events, "") << "an ignored channel needs no bracket";
    FreeFirResources(eq.state());
    // Channel 0 is valid, so the bracket is entered, and the lack of a kernel then yields 0. The
    // log must show that the bracket was left on this early way out too.
    EXPECT_EQ(meter.Measure(eq.state(), 0, eq.bracket), 0);
    EXPECT_EQ(eq.bracket.events, "()");
}

TEST(AnalyserHistory, CopiedInsideOneBracket)
{
    TestEqualizer eq({.firLength = 1024, .algorithm = algorithm::kBiquad, .blockLength = 512});
    eq.Run(Noise(4096), 512, 3);
    // Prefilled with -1.0 so that an element the copy failed to write would stand out against the
    // history.
    std::vector<double> copy(kAnalyserLength, -1.0);
    eq.bracket.events.clear();
    CopyAnalyserHistory(eq.state(), 3, copy.data(), eq.bracket);
    EXPECT_EQ(eq.bracket.events, "()");
    for (int k = 0; k < kAnalyserLength; ++k)
        ASSERT_EQ(copy[static_cast<size_t>(k)], eq.channel(3).analyserHistory[k]) << k;
}

}  // namespace
}  // namespace velmora::testing
