#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine/process.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

// A piece may go from the input pin to the output pin without the work
// buffers (bypass and mute, the biquads working in the output pin, unaligned
// FIR blocks read straight into the history), or through them when the pins
// overlap, have other sample kinds or the cut stage runs. Every way must give
// the same samples bit for bit, the same analyser history, and leave the
// same state behind: the stream goes on after the mode is switched off.
enum class Pins { kSeparate, kInPlace, kOverlapping, kFloat32 };

struct PathCase {
    const char* name;
    int32_t algorithm;
    int32_t workLength;
    int32_t hostBlock;
    int32_t bypass;
    int32_t channelBypass;
    int32_t mute;
    int32_t highCut;
    int32_t lowCut;
    double masterGain;
    // While the mode is on the output is the input this much later, times
    // the master gain; -1 when the equalizer filters.
    int32_t pureDelay;
};

constexpr int kPathBlocks = 9;
constexpr int kModeOffAtBlock = 6;
constexpr int kModeOnAgainAtBlock = 7;

EqCurve PathCurve()
{
    EqCurve curve = FlatCurve();
    curve[12] = 9.0;
    curve[25] = -6.0;
    return curve;
}

// Noise whose values a float32 pin holds exactly, NaNs in the second block
// (they enter as 0; the second one among the samples a delay line keeps) and
// two silent blocks, after which a bypassed channel drains.
std::vector<double> PathBlock(int b, int32_t length)
{
    if (b == 3 || b == 4)
        return std::vector<double>(static_cast<size_t>(length), 0.0);
    std::vector<double> x = Noise(static_cast<size_t>(length), 40 + static_cast<unsigned>(b));
    for (double& v : x)
        v = static_cast<double>(static_cast<float>(v));
    if (b == 1) {
        x[static_cast<size_t>(length / 3)] = std::numeric_limits<double>::quiet_NaN();
        x[static_cast<size_t>(length - 2)] = std::numeric_limits<double>::infinity();
    }
    return x;
}

void SwitchModeOn(TestEqualizer& eq, const PathCase& c)
{
    EqualizerState& s = eq.state();
    if (c.bypass != 0) {
        s.bypass = 1;
        ResetBypassLines(s);
    }
    s.mute = c.mute;
    eq.channel(0).channelBypass = c.channelBypass;
}

void SwitchModeOff(TestEqualizer& eq)
{
    EqualizerState& s = eq.state();
    if (s.bypass != 0) {
        s.bypass = 0;
        ResetBypassLines(s);
    }
    if (s.mute != 0) {
        s.mute = 0;
        ResetAfterUnmute(s);
    }
    eq.channel(0).channelBypass = 0;
}

// One block through channel 0 with the pins arranged as asked; the output as
// doubles.
std::vector<double> ProcessArranged(TestEqualizer& eq, Pins pins, const std::vector<double>& block)
{
    const auto n = static_cast<int32_t>(block.size());
    PinSet inputs, outputs;
    std::vector<double> separate(block.size(), -1.0), shared(block.size() + 3, -1.0), input = block;
    std::vector<float> in32(block.begin(), block.end()), out32(block.size(), -1.0f);
    switch (pins) {
    case Pins::kSeparate:
        inputs.pins[0] = {input.data(), format::kFloat64, 0, n};
        outputs.pins[0] = {separate.data(), format::kFloat64, 0, n};
        break;
    case Pins::kInPlace:
        inputs.pins[0] = {input.data(), format::kFloat64, 0, n};
        outputs.pins[0] = {input.data(), format::kFloat64, 0, n};
        break;
    case Pins::kOverlapping:
        // The output starts three samples below the input in one buffer.
        std::copy(block.begin(), block.end(), shared.begin() + 3);
        inputs.pins[0] = {shared.data() + 3, format::kFloat64, 0, n};
        outputs.pins[0] = {shared.data(), format::kFloat64, 0, n};
        break;
    case Pins::kFloat32:
        inputs.pins[0] = {in32.data(), format::kFloat32, 0, n};
        outputs.pins[0] = {out32.data(), format::kFloat32, 0, n};
        break;
    }
    ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers);
    switch (pins) {
    case Pins::kSeparate:
        return separate;
    case Pins::kInPlace:
        return input;
    case Pins::kOverlapping:
        return {shared.begin(), shared.begin() + n};
    case Pins::kFloat32:
        break;
    }
    return {out32.begin(), out32.end()};
}

struct PathRun {
    std::vector<double> samples;
    std::vector<double> analyser;
};

PathRun RunPath(const PathCase& c, Pins pins)
{
    TestEqualizer eq({.firLength = 256, .algorithm = c.algorithm, .blockLength = c.workLength});
    eq.SetCurve(0, PathCurve());
    EqualizerState& s = eq.state();
    s.bypass = c.bypass;
    s.mute = c.mute;
    s.highCut = c.highCut;
    s.lowCut = c.lowCut;
    s.masterGain = c.masterGain;
    eq.channel(0).channelBypass = c.channelBypass;
    PathRun run;
    for (int b = 0; b < kPathBlocks; ++b) {
        if (b == kModeOffAtBlock)
            SwitchModeOff(eq);
        if (b == kModeOnAgainAtBlock)
            SwitchModeOn(eq, c);
        const std::vector<double> out = ProcessArranged(eq, pins, PathBlock(b, c.hostBlock));
        run.samples.insert(run.samples.end(), out.begin(), out.end());
    }
    run.analyser.assign(std::begin(eq.channel(0).analyserHistory), std::end(eq.channel(0).analyserHistory));
    return run;
}

// While the mode is on, a pure delay gives exactly input × gain (one
// rounding, as the path makes it; a non-finite input sample is 0), and mute
// gives 0.
void ExpectModeOutput(const PathCase& c, const std::vector<double>& samples)
{
    std::vector<double> in;
    for (int b = 0; b < kModeOffAtBlock; ++b) {
        const std::vector<double> block = PathBlock(b, c.hostBlock);
        in.insert(in.end(), block.begin(), block.end());
    }
    for (size_t i = 0; i < in.size(); ++i) {
        if (c.mute != 0) {
            ASSERT_EQ(samples[i], 0.0) << "sample " << i;
            continue;
        }
        const auto delay = static_cast<size_t>(c.pureDelay);
        const double x = i < delay || !std::isfinite(in[i - delay]) ? 0.0 : in[i - delay];
        ASSERT_EQ(samples[i], x * c.masterGain) << "sample " << i;
    }
}

class PinPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(PinPaths, EveryArrangementGivesTheSamplesOfTheWorkBuffers)
{
    const PathCase& c = GetParam();
    // Partly overlapping pins always go through the work buffers.
    const PathRun reference = RunPath(c, Pins::kOverlapping);
    EXPECT_TRUE(std::any_of(reference.samples.begin(), reference.samples.end(), [](double v) { return v != 0.0; }));
    if (c.pureDelay >= 0 || c.mute != 0)
        ExpectModeOutput(c, reference.samples);
    for (const Pins pins : {Pins::kSeparate, Pins::kInPlace}) {
        const PathRun run = RunPath(c, pins);
        ASSERT_EQ(run.samples, reference.samples) << "arrangement " << static_cast<int>(pins);
        EXPECT_EQ(run.analyser, reference.analyser) << "arrangement " << static_cast<int>(pins);
    }
    // Float32 pins carry the same input values; the output is rounded once.
    const PathRun narrow = RunPath(c, Pins::kFloat32);
    for (size_t i = 0; i < reference.samples.size(); ++i)
        ASSERT_EQ(narrow.samples[i], static_cast<double>(static_cast<float>(reference.samples[i]))) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PinPaths,
    ::testing::Values(
        // name, algorithm, work, host block, bypass, channel bypass, mute, high cut, low cut, gain, pure delay
        PathCase{"FirAlignedBypass", algorithm::kFir, 512, 512, 1, 0, 0, 0, 0, 1.0, 128},
        PathCase{"FirAlignedBypassGain", algorithm::kFir, 512, 512, 1, 0, 0, 0, 0, 0.5, 128},
        PathCase{"FirAlignedBypassRemainder", algorithm::kFir, 512, 300, 1, 0, 0, 0, 0, 1.0, -1},
        PathCase{"FirAlignedChannelBypass", algorithm::kFir, 256, 256, 0, 1, 0, 0, 0, 1.4, 128},
        PathCase{"FirAlignedBypassHighCut", algorithm::kFir, 512, 512, 1, 0, 0, 1, 0, 1.0, 136},
        PathCase{"FirAlignedFiltered", algorithm::kFir, 512, 512, 0, 0, 0, 0, 0, 0.7, -1},
        PathCase{"FirUnalignedBypass", algorithm::kFir, 300, 300, 1, 0, 0, 0, 0, 1.0, 384},
        PathCase{"FirUnalignedFiltered", algorithm::kFir, 300, 300, 0, 0, 0, 0, 0, 2.0, -1},
        PathCase{"FirUnalignedLongBlock", algorithm::kFir, 100, 700, 0, 0, 0, 0, 0, 1.0, -1},
        PathCase{"FirUnalignedLowCut", algorithm::kFir, 300, 300, 0, 0, 0, 0, 1, 1.0, -1},
        PathCase{"FirMute", algorithm::kFir, 512, 512, 0, 0, 1, 0, 0, 1.0, -1},
        PathCase{"BiquadBypass", algorithm::kBiquad, 512, 512, 1, 0, 0, 0, 0, 1.0, 60},
        PathCase{"BiquadBypassGain", algorithm::kBiquad, 512, 512, 1, 0, 0, 0, 0, 0.25, 60},
        PathCase{"BiquadBypassShortBlocks", algorithm::kBiquad, 50, 50, 1, 0, 0, 0, 0, 1.0, 60},
        PathCase{"BiquadChannelBypassLowCut", algorithm::kBiquad, 512, 512, 0, 1, 0, 0, 1, 1.0, -1},
        PathCase{"BiquadFiltered", algorithm::kBiquad, 512, 512, 0, 0, 0, 0, 0, 1.0, -1},
        PathCase{"BiquadFilteredGainCuts", algorithm::kBiquad, 512, 1000, 0, 0, 0, 1, 1, 0.5, -1},
        PathCase{"BiquadMute", algorithm::kBiquad, 512, 512, 0, 0, 1, 0, 0, 2.0, -1}),
    [](const ::testing::TestParamInfo<PathCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmora::testing
