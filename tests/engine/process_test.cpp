/*
 * Drives ProcessBlock through the TestEqualizer fixture and compares what reaches the output pins
 * with a value worked out beforehand: delayed input, a second equalizer run on altered input, or
 * exact sample lists. A typical test builds an equalizer, sets its options and curve, feeds blocks
 * through Run or hand-filled PinSets, then inspects the output and the channel state. State
 * carries over from one call to the next on the same equalizer, so the order of runs within a test
 * matters. Sentinels such as -1.0 or 9.0 are planted beforehand wherever a test must tell "left
 * alone" from "written".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "dsp/design/cut_filter_design.h"
#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine/process.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

// A flat FIR kernel is a unit impulse within 1e-12 of each tap; over noise of
// ±1000 the outputs stay within 1e-8 of the delayed input.
constexpr double kFirRounding = 1e-8;

// The first `delay` outputs must be 0, and from there out[i] is matched with in[i - delay]: with a
// delay of 60, out[60] belongs to in[0]. A tolerance of 0.0 demands equality. The input must reach
// at least to out.size() - delay. A failed ASSERT leaves only this helper, and the calling test
// carries on.
void ExpectDelayed(const std::vector<double>& out, const std::vector<double>& in, size_t delay, double tolerance)
{
    for (size_t i = 0; i < out.size(); ++i) {
        const double expected = i < delay ? 0.0 : in[i - delay];
        ASSERT_NEAR(out[i], expected, tolerance) << "sample " << i << ", delay " << delay;
    }
}

// One row of the latency table. `delay` is the full input-to-output lag in samples, with the cut
// filters' share included, and `tolerance` is 0.0 wherever samples should pass through unchanged
// rather than go through a FIR kernel.
struct LatencyCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t workLength;
    int32_t hostBlock;
    int32_t bypass;
    int32_t highCut;
    int32_t lowCut;
    size_t delay;
    double tolerance;
};

class Latency : public ::testing::TestWithParam<LatencyCase> {};

TEST_P(Latency, FlatOrBypassedPathIsAPureDelay)
{
    const LatencyCase& c = GetParam();
    TestEqualizer eq({.firLength = c.firLength, .algorithm = c.algorithm, .blockLength = c.workLength});
    // The curve stays flat throughout, so bypass and the cut switches are the only settings that
    // can change the lag.
    eq.state().bypass = c.bypass;
    eq.state().highCut = c.highCut;
    eq.state().lowCut = c.lowCut;
    // Whole host blocks: an aligned path leaves the remainder of a block silent.
    const int32_t blocks = (6 * c.firLength + 333) / c.hostBlock + 1;
    // The block count rounds up, so the stream outlasts the lag. For firLength 256 and hostBlock
    // 100 it is (1536 + 333) / 100 + 1 = 19 blocks, or 1900 samples against a delay of 384.
    const std::vector<double> in = Noise(static_cast<size_t>(blocks * c.hostBlock));
    ExpectDelayed(eq.Run(in, c.hostBlock), in, c.delay, c.tolerance);
}

// The delays follow a pattern. Aligned FIR, where the block is a multiple of firLength, lags by
// firLength / 2 (256 gives 128); unaligned FIR lags by 3 * firLength / 2 (256 gives 384, 512 gives
// 768). Biquad bypass lags by 60, while a flat biquad that is not bypassed has no lag. Under
// bypass each enabled cut filter adds 8, so both cuts turn 60 into 76 and 128 into 144. A change
// to any of these lags has to be carried into this table.
INSTANTIATE_TEST_SUITE_P(
    Modes, Latency,
    ::testing::Values(
        LatencyCase{"BiquadBypass", algorithm::kBiquad, 256, 512, 512, 1, 0, 0, 60, 0.0},
        LatencyCase{"BiquadBypassShortBlocks", algorithm::kBiquad, 256, 50, 50, 1, 0, 0, 60, 0.0},
        LatencyCase{"BiquadBypassHighCut", algorithm::kBiquad, 256, 512, 512, 1, 1, 0, 68, 0.0},
        LatencyCase{"BiquadBypassBothCuts", algorithm::kBiquad, 256, 7, 7, 1, 1, 1, 76, 0.0},
        LatencyCase{"BiquadFlat", algorithm::kBiquad, 256, 512, 512, 0, 0, 0, 0, 0.0},
        LatencyCase{"FirAlignedBypass", algorithm::kFir, 256, 512, 512, 1, 0, 0, 128, 0.0},
        LatencyCase{"FirAlignedBypassBothCuts", algorithm::kFir, 256, 256, 256, 1, 1, 1, 144, 0.0},
        LatencyCase{"FirAlignedFlat", algorithm::kFir, 1024, 1024, 1024, 0, 0, 0, 512, kFirRounding},
        LatencyCase{"FirAlignedTwoSteps", algorithm::kFir, 4096, 8192, 8192, 0, 0, 0, 2048, kFirRounding},
        LatencyCase{"FirUnalignedBypass", algorithm::kFir, 256, 100, 100, 1, 0, 0, 384, 0.0},
        LatencyCase{"FirUnalignedBypassLowCut", algorithm::kFir, 256, 300, 300, 1, 0, 1, 392, 0.0},
        LatencyCase{"FirUnalignedFlat", algorithm::kFir, 512, 1000, 1000, 0, 0, 0, 768, kFirRounding},
        LatencyCase{"FirUnalignedLongBlock", algorithm::kFir, 256, 700, 700, 0, 0, 0, 384, kFirRounding}),
    [](const ::testing::TestParamInfo<LatencyCase>& p) { return std::string(p.param.name); });

// One raised and one lowered band on a flat curve, for tests where the equalizer must visibly
// alter the signal and leave a tail in the filters.
EqCurve Presence()
{
    EqCurve curve = FlatCurve();
    curve[16] = 12.0;
    curve[3] = -9.0;
    return curve;
}

// Packs the delay lines of the band filters two values per band, so band b lands at lines[2 * b]
// and lines[2 * b + 1]. The buffer has room for exactly that, so a band filter with a longer delay
// line would need a wider stride here.
std::vector<double> BandLines(const ChannelState& channel)
{
    std::vector<double> lines(2 * kBandCount);
    for (int band = 0; band < kBandCount; ++band)
        IirGetDelayLine(channel.bandFilter[band], lines.data() + 2 * band);
    return lines;
}

// Samples of ±0.5: the float pins' full scale is 1.
std::vector<double> Quiet(std::vector<double> x)
{
    for (double& v : x)
        v /= 2000.0;
    return x;
}

// The comparison is exact: the smallest residue or a NaN makes it false, while -0.0 counts as
// zero. An empty vector yields true.
bool AllZero(const std::vector<double>& x)
{
    return std::all_of(x.begin(), x.end(), [](double v) { return v == 0.0; });
}

// Joins the 2 * firLength history values and the firLength output values, 768 doubles for a length
// of 256. The channel's pointers carry no size, so firLength must be the one the equalizer was
// built with.
std::vector<double> FirLines(const ChannelState& channel, int32_t firLength)
{
    std::vector<double> lines(channel.firHistory, channel.firHistory + 2 * firLength);
    lines.insert(lines.end(), channel.firOutput, channel.firOutput + firLength);
    return lines;
}

// Once the tail has played out the channel is at rest: a zero block is
// silence, advances nothing and leaves the analyser clear.
TEST(Silence, AfterTheTailZeroBlocksAreSilentAndLeaveEveryStateAtRest)
{
    for (const int32_t mode : {algorithm::kBiquad, algorithm::kFir}) {
        SCOPED_TRACE(mode);
        TestEqualizer eq({.firLength = 256, .algorithm = mode, .blockLength = 300});
        eq.SetCurve(0, Presence());
        // A single block of sound charges the filters; without it the later zeros would prove
        // nothing about a tail.
        eq.Run(Quiet(Noise(300)), 300);
        // Three seconds: the slowest band (49.6 Hz) decays by far more than 240 dB.
        eq.Run(std::vector<double>(132300, 0.0), 300);
        // The checks below only make sense for a channel at rest, so the test stops here if the
        // tail has not been declared over.
        ASSERT_EQ(eq.channel(0).drained, 1);
        // Taken once the channel is at rest, so that the comparison after the next zero block
        // shows whether that block moved the fill position.
        const int32_t fill = eq.channel(0).firFill;
        EXPECT_TRUE(AllZero(eq.Run(std::vector<double>(300, 0.0), 300)));
        // Both kinds of state are read in both modes, so a residue in the lines of the algorithm
        // that is not selected would fail as well.
        EXPECT_TRUE(AllZero(BandLines(eq.channel(0))));
        EXPECT_TRUE(AllZero(FirLines(eq.channel(0), 256)));
        EXPECT_EQ(eq.channel(0).firFill, fill);
        EXPECT_TRUE(std::all_of(std::begin(eq.channel(0).analyserHistory), std::end(eq.channel(0).analyserHistory),
                                [](double v) { return v == 0.0; }));
    }
}

// `block` serves as the equalizer's work length and also as the host block size, so each call is
// worked in one go.
struct ShortcutCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t block;
    int32_t bypass;
    int32_t highCut;
    int32_t lowCut;
};

class SilenceShortcut : public ::testing::TestWithParam<ShortcutCase> {};

// The shortcut may only drop what lies below -200 dB of full scale: with it
// the output is that of the full path, which a reference run gets by feeding
// 1e-200 (a hair above silence, and no denormal) wherever the input is 0.
// Tolerance 1e-10, -200 dB of the float pins' full scale of 1.
TEST_P(SilenceShortcut, OutputEqualsTheFullPathWithin200DbOfFullScale)
{
    const ShortcutCase& c = GetParam();
    // Both equalizers share their options and settings. The only difference between the two runs
    // is the input: true zeros for one, 1e-200 for the other.
    const EqualizerOptions options{.firLength = c.firLength, .algorithm = c.algorithm, .blockLength = c.block};
    TestEqualizer shortcut(options);
    TestEqualizer reference(options);
    for (TestEqualizer* eq : {&shortcut, &reference}) {
        eq->SetCurve(0, Presence());
        eq->state().bypass = c.bypass;
        eq->state().highCut = c.highCut;
        eq->state().lowCut = c.lowCut;
    }
    // A burst, four seconds of silence, an impulse, a second of silence, a
    // second burst and silence again: tails in the pipeline and at rest.
    std::vector<double> in = Quiet(Noise(1500, 31));
    // At 44100 samples per second this is four seconds. It puts the impulse at index 1500 + 176400
    // = 177900, when the first burst's tail has had time to fade.
    in.resize(in.size() + 176400, 0.0);
    in.push_back(0.5);
    in.resize(in.size() + 44100, 0.0);
    const std::vector<double> burst = Quiet(Noise(700, 32));
    in.insert(in.end(), burst.begin(), burst.end());
    in.resize(in.size() + 20000, 0.0);
    const auto blocks = static_cast<size_t>(c.block);
    // Rounds the length up to whole blocks, since the loop below cuts pieces of exactly `blocks`
    // samples. The 242701 samples become 242800 for a block of 100 and 243200 for a block of 512.
    in.resize((in.size() + blocks - 1) / blocks * blocks, 0.0);
    // Copied after the padding, so the zeros added at the end are replaced too and the reference
    // never sees a zero block.
    std::vector<double> hair = in;
    for (double& v : hair)
        if (v == 0.0)
            v = 1e-200;

    // Sampled after each block, because sound that follows a rest may end the drained state; a
    // single look at the end would judge the last stretch alone.
    bool drainedOnce = false;
    std::vector<double> out;
    std::vector<double> expected;
    // Both equalizers advance in lockstep, one block per call, and keep their filter state between
    // calls, so the pieces form one continuous stream.
    for (size_t first = 0; first < in.size(); first += blocks) {
        const std::vector<double> piece(in.begin() + static_cast<std::ptrdiff_t>(first),
                                        in.begin() + static_cast<std::ptrdiff_t>(first + blocks));
        const std::vector<double> hairPiece(hair.begin() + static_cast<std::ptrdiff_t>(first),
                                            hair.begin() + static_cast<std::ptrdiff_t>(first + blocks));
        const std::vector<double> got = shortcut.Run(piece, c.block);
        const std::vector<double> want = reference.Run(hairPiece, c.block);
        out.insert(out.end(), got.begin(), got.end());
        expected.insert(expected.end(), want.begin(), want.end());
        drainedOnce = drainedOnce || shortcut.channel(0).drained == 1;
    }
    // If the channel never drained, both runs would take the full path and agree trivially, and
    // the comparison below would say nothing about the shortcut.
    EXPECT_TRUE(drainedOnce) << "the shortcut was never taken";
    double worst = 0.0;
    size_t worstAt = 0;
    // Keeps the largest deviation and its index, so a failure gives one line with the worst sample
    // instead of thousands of messages.
    for (size_t i = 0; i < out.size(); ++i) {
        if (std::fabs(out[i] - expected[i]) > worst) {
            worst = std::fabs(out[i] - expected[i]);
            worstAt = i;
        }
    }
    EXPECT_LT(worst, 1e-10) << "at sample " << worstAt;
    double peak = 0.0;
    // The second burst starts at 177901 + 44100 = 222001 and so falls within this window. Were a
    // channel unable to wake after a rest, two silent outputs could still match each other; the
    // peak rules that out.
    for (size_t i = 180000; i < out.size(); ++i)
        peak = std::max(peak, std::fabs(out[i]));
    EXPECT_GT(peak, 0.01) << "the impulse and the second burst come out";
}

// The blocks range from a single sample to 4096 and include multiples of firLength (512 for 256)
// as well as sizes that are not (1000 for 512), since aligned and unaligned FIR buffer
// differently. Bypass rows with cuts add the extra delay, which must also drain before the
// shortcut may be taken.
INSTANTIATE_TEST_SUITE_P(
    Modes, SilenceShortcut,
    ::testing::Values(ShortcutCase{"FirDefaultResolutionHostBlock", algorithm::kFir, 4096, 1024, 0, 0, 0},
                      ShortcutCase{"FirAligned", algorithm::kFir, 256, 512, 0, 0, 0},
                      ShortcutCase{"FirUnalignedShortBlocks", algorithm::kFir, 256, 100, 0, 0, 0},
                      ShortcutCase{"FirSingleSamples", algorithm::kFir, 256, 1, 0, 0, 0},
                      ShortcutCase{"FirCutFilters", algorithm::kFir, 512, 1000, 0, 1, 1},
                      ShortcutCase{"FirBypassWithCutDelay", algorithm::kFir, 256, 300, 1, 1, 1},
                      ShortcutCase{"FirAlignedBypass", algorithm::kFir, 1024, 2048, 1, 0, 1},
                      ShortcutCase{"Biquad", algorithm::kBiquad, 256, 1000, 0, 0, 0},
                      ShortcutCase{"BiquadOddBlocks", algorithm::kBiquad, 256, 7, 0, 0, 0},
                      ShortcutCase{"BiquadCutFilters", algorithm::kBiquad, 256, 4096, 0, 1, 1},
                      ShortcutCase{"BiquadBypassWithCutDelay", algorithm::kBiquad, 256, 50, 1, 1, 1},
                      ShortcutCase{"BiquadBypassSingleSamples", algorithm::kBiquad, 256, 1, 1, 1, 0}),
    [](const ::testing::TestParamInfo<ShortcutCase>& p) { return std::string(p.param.name); });

// Noise run through channel 2 leaves its delay lines charged. Feeding more noise while muted must
// then give silence and clear the analyser, yet leave those lines exactly as they were.
TEST(Silence, MuteSilencesEveryChannelWithoutAdvancingState)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 256});
    eq.SetCurve(2, Presence());
    eq.Run(Noise(256), 256, 2);
    const std::vector<double> lines = BandLines(eq.channel(2));
    eq.state().mute = 1;
    for (int c = 0; c < kChannelCount; ++c) {
        // Filled with ones so that clearing is visible; the history might otherwise be zero
        // already. The checks below look at its first and last value.
        std::fill(std::begin(eq.channel(c).analyserHistory), std::end(eq.channel(c).analyserHistory), 1.0);
        EXPECT_EQ(eq.Run(Noise(256, 7), 256, c), std::vector<double>(256, 0.0)) << c;
        EXPECT_EQ(eq.channel(c).analyserHistory[0], 0.0) << c;
        EXPECT_EQ(eq.channel(c).analyserHistory[kAnalyserLength - 1], 0.0) << c;
    }
    // Channel 2 also received noise in the muted loop, so equality means that its filters did not
    // run on it.
    EXPECT_EQ(BandLines(eq.channel(2)), lines);
}

// Channels 0 and 1 get the same curve and input, and only channel 0 has channelBypass set. Channel
// 0 must then give the low-cut signal 60 samples late, and channel 1 must not.
TEST(ChannelBypass, BypassesTheEqualizerButNotTheCutFilters)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 500});
    eq.state().lowCut = 1;
    eq.SetCurve(0, Presence());
    eq.SetCurve(1, Presence());
    eq.channel(0).channelBypass = 1;
    const std::vector<double> in = Noise(2000);
    std::vector<double> cut = in;
    // An independent low cut serves as the expected result. It is allocated through the null
    // pointer and freed as soon as the copy of the input has been filtered. Its taps are designed
    // for 44100, so the comparison holds only while the fixture runs at that rate.
    IirState* lowCut = nullptr;
    BiquadInitAlloc(&lowCut, design::LowCutTaps(44100).data(), design::kCutSections, nullptr);
    IirFilterInPlace(cut.data(), static_cast<int32_t>(cut.size()), lowCut);
    IirFree(lowCut);
    // The lag stays at 60 with the low cut on: here the cut really filters, whereas under the
    // global bypass it is replaced by 8 more samples of delay. The tolerance allows for rounding
    // between the two filter runs.
    ExpectDelayed(eq.Run(in, 500, 0), cut, 60, 1e-9);
    // The counter-check: if this channel also matched the delayed cut signal, the result above
    // could not be put down to channelBypass.
    const std::vector<double> equalized = eq.Run(in, 500, 1);
    double difference = 0.0;
    for (size_t i = 60; i < in.size(); ++i)
        difference = std::max(difference, std::fabs(equalized[i] - cut[i - 60]));
    EXPECT_GT(difference, 1.0);
}

// A flat biquad has no delay, so input and output compare at the same index. The gain is a power
// of two, which scales without rounding and permits exact equality.
TEST(MasterGain, ScalesTheOutput)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 128});
    eq.state().masterGain = 0.25;
    const std::vector<double> in = Noise(512);
    const std::vector<double> out = eq.Run(in, 128);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], 0.25 * in[i]);
}

// The history runs from oldest to newest. After two blocks of 1000 the newest 2000 places hold the
// first block and then the second, and everything before them is still zero.
TEST(Analyser, ShortBlocksShiftTheHistory)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 1000});
    // A power of two, so multiplying by it and dividing by 32768 give the same double and the
    // checks can be exact.
    eq.state().fullScaleInv = 1.0 / 32768.0;
    const std::vector<double> first = Noise(1000, 3);
    const std::vector<double> second = Noise(1000, 4);
    eq.Run(first, 1000);
    eq.Run(second, 1000);
    const double* history = eq.channel(0).analyserHistory;
    for (int i = 0; i < kAnalyserLength - 2000; ++i)
        ASSERT_EQ(history[i], 0.0) << i;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(history[kAnalyserLength - 2000 + i], first[static_cast<size_t>(i)] / 32768.0);
        ASSERT_EQ(history[kAnalyserLength - 1000 + i], second[static_cast<size_t>(i)] / 32768.0);
    }
}

TEST(Analyser, LongBlocksLeaveTheirLast8192Values)
{
    // One host block of 10000 is longer than the history. The work lengths make it run whole, as
    // 8192 + 1808, or as three pieces of 3000 and one of 1000; the history must end up the same
    // each time.
    for (const int32_t workLength : {10000, 8192, 3000}) {
        TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = workLength});
        eq.state().fullScaleInv = 0.5;
        const std::vector<double> in = Noise(10000, 5);
        PinSet inputs;
        PinSet outputs;
        std::vector<double> inCopy = in;
        std::vector<double> out(in.size());
        // A pin is given as data pointer, format bits, a field left at 0 here, and the sample
        // count.
        inputs.pins[0] = {inCopy.data(), format::kFloat64, 0, 10000};
        outputs.pins[0] = {out.data(), format::kFloat64, 0, 10000};
        ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers);
        // The last history value belongs to input 9999 and the first to input 10000 -
        // kAnalyserLength, so whatever came earlier in the block has been pushed out.
        for (int i = 0; i < kAnalyserLength; ++i)
            ASSERT_EQ(eq.channel(0).analyserHistory[i], 0.5 * in[static_cast<size_t>(10000 - kAnalyserLength + i)])
                << "work " << workLength << " value " << i;
    }
}

// Identity processing (flat biquad, master gain 1) so that a block shows the
// conversions alone.
class Conversions : public ::testing::Test {
protected:
    Conversions() : eq_({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 64}) {}

    // Copies the two descriptors into the fixture's pin sets and runs one block. They stay
    // registered after the return and point at the caller's buffers, so a channel's pin must be
    // set anew before a later call if its buffer has gone. Filter state also persists from call to
    // call in a test.
    void Process(PinBuffer& in, PinBuffer& out, int channel = 0)
    {
        inputs_.pins[channel] = in;
        outputs_.pins[channel] = out;
        EXPECT_EQ(ProcessBlock(eq_.state(), eq_.sampleRate, inputs_.pointers, outputs_.pointers), 1);
    }

    TestEqualizer eq_;
    PinSet inputs_;
    PinSet outputs_;
};

TEST_F(Conversions, InputsOfEveryKindBecomeUnscaledDoubles)
{
    const std::vector<double> values = {1000.0, -1000.0, 127.0, -128.0, 1.0, 0.0};
    // The output is prefilled with -7.0, a number absent from the expected values, so a slot that
    // was not written shows up.
    auto run = [&](int32_t format, void* data) {
        std::vector<double> out(values.size(), -7.0);
        PinBuffer in{data, format, 0, static_cast<int32_t>(values.size())};
        PinBuffer o{out.data(), format::kFloat64, 0, static_cast<int32_t>(out.size())};
        Process(in, o);
        return out;
    };
    std::vector<double> asDouble = values;
    std::vector<int32_t> asInt32(values.begin(), values.end());
    std::vector<int16_t> asInt16(values.begin(), values.end());
    // The value 1000 does not fit into eight bits, so this format gets its own list, which still
    // touches both limits, 127 and -128.
    std::vector<int8_t> asInt8 = {100, -100, 127, -128, 1, 0};
    std::vector<float> asFloat(values.begin(), values.end());
    EXPECT_EQ(run(format::kFloat64, asDouble.data()), values);
    EXPECT_EQ(run(format::kFloat64Alt, asDouble.data()), values);
    EXPECT_EQ(run(format::kInt32, asInt32.data()), values);
    EXPECT_EQ(run(format::kInt16, asInt16.data()), values);
    EXPECT_EQ(run(format::kFloat32, asFloat.data()), values);
    EXPECT_EQ(run(format::kInt8, asInt8.data()), (std::vector<double>{100, -100, 127, -128, 1, 0}));
    // The lowest known bit decides.
    EXPECT_EQ(run(format::kFloat64 | format::kInt32, asDouble.data()), values);
    // Here int16 wins over the alternate float64 bit. Reading this buffer as doubles would run
    // past its six 2-byte samples.
    EXPECT_EQ(run(format::kInt16 | format::kFloat64Alt, asInt16.data()), values);
    EXPECT_EQ(run(format::kInt32 | format::kFloat32, asInt32.data()), values);
}

// `computed` is fed in as a double and, since the processing is an identity, arrives unchanged at
// the output conversion; `stored` is what the pin's type should then hold.
template <typename Sample>
struct OutputCase {
    double computed;
    Sample stored;
};

// Sends all cases as consecutive samples of one block, so a case can affect those after it through
// the filter state. Callers name Sample explicitly because it cannot be deduced from a nested
// braced list. `process` is a parameter so that a caller can clean up after the block.
template <typename Sample>
void ExpectStored(int32_t format, const std::vector<OutputCase<Sample>>& cases,
                  const std::function<void(PinBuffer&, PinBuffer&)>& process)
{
    std::vector<double> in;
    for (const auto& c : cases)
        in.push_back(c.computed);
    std::vector<Sample> out(cases.size(), Sample{});
    PinBuffer i{in.data(), format::kFloat64, 0, static_cast<int32_t>(in.size())};
    PinBuffer o{out.data(), format, 0, static_cast<int32_t>(out.size())};
    process(i, o);
    for (size_t k = 0; k < cases.size(); ++k)
        EXPECT_EQ(out[k], cases[k].stored) << "computed " << cases[k].computed;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST_F(Conversions, IntegerOutputsTruncateAndSaturate)
{
    // The NaN cases leave NaN in the filter states; each case starts clean.
    auto process = [this](PinBuffer& in, PinBuffer& out) {
        Process(in, out);
        // Without this, the NaN at the end of one list would still sit in the band filters and
        // spoil the first samples of the next list.
        ResetBandFilterLines(eq_.channel(0));
    };
    // NaN last: it would spread through the filter state to later samples.
    ExpectStored<int16_t>(format::kInt16,
                          {{32768.0, 32767}, {32767.9, 32767}, {-32768.0, -32768}, {-32769.5, -32768},
                           {1000.9, 1000}, {-1000.9, -1000}, {-0.7, 0}, {1e300, 32767}, {-1e300, -32768},
                           {kNaN, 0}},
                          process);
    // Truncation goes toward zero, so -5.5 becomes -5 and not -6. The limits hold on both sides:
    // 128.0 gives 127 and -129.0 gives -128.
    ExpectStored<int8_t>(format::kInt8,
                         {{127.9, 127}, {128.0, 127}, {-128.0, -128}, {-129.0, -128}, {-5.5, -5}, {kNaN, 0}}, process);
    // 2147483647.5 is exactly representable as a double and lies just above the largest int32, so
    // it tests the upper limit at its edge.
    ExpectStored<int32_t>(format::kInt32,
                          {{3e9, 2147483647},
                           {2147483647.5, 2147483647},
                           {-3e9, std::numeric_limits<int32_t>::min()},
                           {-123456.9, -123456},
                           {kNaN, 0}},
                          process);
    ExpectStored<float>(format::kFloat32, {{0.1, 0.1f}, {-3.25, -3.25f}}, process);
    ExpectStored<double>(format::kFloat64Alt, {{0.1, 0.1}, {-3.25, -3.25}}, process);
    // With two format bits set, int16 is chosen as the lower one: 40000 saturates to 32767. A
    // float write would need four bytes where this buffer has two.
    ExpectStored<int16_t>(format::kInt16 | format::kFloat32, {{40000.0, 32767}}, process);
}

TEST_F(Conversions, NullDataPinsAndUnknownFormats)
{
    std::vector<double> loud = {5.0, 6.0, 7.0};
    std::vector<double> out(3, -1.0);
    PinBuffer in{nullptr, format::kFloat64, 0, 3};
    PinBuffer o{out.data(), format::kFloat64, 0, 3};
    // Planted in the newest history slot: an input without data still counts as a block of silence
    // and must push this value out.
    eq_.channel(0).analyserHistory[kAnalyserLength - 1] = 9.0;
    Process(in, o);
    EXPECT_EQ(out, std::vector<double>(3, 0.0));
    EXPECT_EQ(eq_.channel(0).analyserHistory[kAnalyserLength - 1], 0.0);

    // An output without data is not written; one of unknown format neither.
    PinBuffer loudIn{loud.data(), format::kFloat64, 0, 3};
    // This run must simply get by without a buffer to write to; the check that nothing is stored
    // follows with the unknown format.
    PinBuffer noData{nullptr, format::kFloat64, 0, 3};
    Process(loudIn, noData);
    std::fill(out.begin(), out.end(), -1.0);
    PinBuffer unknownOut{out.data(), 0x01, 0, 3};
    Process(loudIn, unknownOut);
    EXPECT_EQ(out, std::vector<double>(3, -1.0));

    // An input of unknown format is not read and is silence for its channel,
    // never the audio the previous channel left in the work buffer.
    std::vector<double> other = {1.0, 2.0, 3.0};
    std::vector<double> out1(3, -1.0);
    // Both channels have to go through in a single call, with the loud one first, so that its 5,
    // 6, 7 could show up in channel 1 if the work buffer were reused as it stands. Process fills
    // one channel only, hence the direct call.
    inputs_.pins[0] = loudIn;
    outputs_.pins[0] = {out.data(), format::kFloat64, 0, 3};
    inputs_.pins[1] = {other.data(), 0x81, 0, 3};
    outputs_.pins[1] = {out1.data(), format::kFloat64, 0, 3};
    ProcessBlock(eq_.state(), eq_.sampleRate, inputs_.pointers, outputs_.pointers);
    EXPECT_EQ(out, loud);
    EXPECT_EQ(out1, std::vector<double>(3, 0.0));
}

// `bad` is kept as a double and narrowed for float32 pins; NaN and the infinities survive that
// conversion.
struct NonFiniteCase {
    const char* name;
    int32_t algorithm;
    int32_t pinFormat;
    double bad;
};

class NonFiniteInput : public ::testing::TestWithParam<NonFiniteCase> {};

// One bad sample enters as 0: the rest of the stream is what it would be
// with a 0 in its place (exactly, since the same arithmetic runs).
TEST_P(NonFiniteInput, EntersAsZeroAndLeavesTheStreamIntact)
{
    const NonFiniteCase& c = GetParam();
    const EqualizerOptions options{.firLength = 256, .algorithm = c.algorithm, .blockLength = 100};
    TestEqualizer bad(options);
    TestEqualizer good(options);
    bad.SetCurve(0, Presence());
    good.SetCurve(0, Presence());
    std::vector<double> in = Noise(2000, 21);
    // Rounded to float precision first, so that float32 and float64 pins carry the same numbers
    // and the later narrowing loses nothing.
    for (double& v : in)
        v = static_cast<double>(static_cast<float>(v / 2000.0));
    std::vector<double> withZero = in;
    // Index 150 is sample 50 of the second block, so the filters already hold state from earlier
    // sound and there is a long stream after it in which damage would show.
    withZero[150] = 0.0;
    std::vector<double> outBad(in.size());
    std::vector<double> outGood(in.size());
    // Takes the samples by value because the pins need writable memory and the caller's vector
    // must stay as it is. The float copy is made in either case, and pinFormat decides which of
    // the two the pin points at.
    auto run = [&](TestEqualizer& eq, std::vector<double> samples, std::vector<double>& out) {
        std::vector<float> floats(samples.begin(), samples.end());
        PinSet inputs;
        PinSet outputs;
        for (size_t first = 0; first < samples.size(); first += 100) {
            void* data = c.pinFormat == format::kFloat32 ? static_cast<void*>(floats.data() + first)
                                                         : static_cast<void*>(samples.data() + first);
            inputs.pins[0] = {data, c.pinFormat, 0, 100};
            outputs.pins[0] = {out.data() + first, format::kFloat64, 0, 100};
            ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers);
        }
    };
    // Set only now, after withZero was copied, so the two streams differ in this one sample.
    in[150] = c.bad;
    run(bad, in, outBad);
    run(good, withZero, outGood);
    EXPECT_EQ(outBad, outGood);
    // Equality alone would accept the same infinity in both streams; this check does not.
    EXPECT_TRUE(std::all_of(outBad.begin(), outBad.end(), [](double v) { return std::isfinite(v); }));
}

INSTANTIATE_TEST_SUITE_P(Pins, NonFiniteInput,
                         ::testing::Values(NonFiniteCase{"BiquadDoubleNaN", algorithm::kBiquad, format::kFloat64, kNaN},
                                           NonFiniteCase{"BiquadFloatInfinity", algorithm::kBiquad, format::kFloat32,
                                                         std::numeric_limits<double>::infinity()},
                                           NonFiniteCase{"FirDoubleMinusInfinity", algorithm::kFir, format::kFloat64Alt,
                                                         -std::numeric_limits<double>::infinity()},
                                           NonFiniteCase{"FirFloatNaN", algorithm::kFir, format::kFloat32, kNaN}),
                         [](const ::testing::TestParamInfo<NonFiniteCase>& p) { return std::string(p.param.name); });

// The input count sets how much is computed and the output count how much is stored. With 4 in and
// 2 out the last two slots keep their -1; with 4 in and 6 out the surplus becomes 0.
TEST_F(Conversions, OutputCountDecidesWhatIsWritten)
{
    std::vector<double> in = {1.0, 2.0, 3.0, 4.0};
    std::vector<int16_t> shorter(4, -1);
    PinBuffer i{in.data(), format::kFloat64, 0, 4};
    PinBuffer o{shorter.data(), format::kInt16, 0, 2};
    Process(i, o);
    EXPECT_EQ(shorter, (std::vector<int16_t>{1, 2, -1, -1}));
    // Beyond the input block there is nothing computed: silence, never stale values.
    std::vector<int16_t> longer(6, -1);
    PinBuffer l{longer.data(), format::kInt16, 0, 6};
    Process(i, l);
    EXPECT_EQ(longer, (std::vector<int16_t>{1, 2, 3, 4, 0, 0}));
}

// With a count of zero or less the call ends without effect. Even the one-sample output keeps its
// -1.0, unlike an output that outlasts a non-empty block, whose surplus is zeroed.
TEST_F(Conversions, ZeroLengthBlockWritesNothing)
{
    std::vector<double> in = {1.0};
    std::vector<double> out = {-1.0};
    eq_.channel(0).analyserHistory[kAnalyserLength - 1] = 9.0;
    for (const int32_t count : {0, -5}) {
        PinBuffer i{in.data(), format::kFloat64, 0, count};
        PinBuffer o{out.data(), format::kFloat64, 0, 1};
        Process(i, o);
        EXPECT_EQ(out[0], -1.0);
        EXPECT_EQ(eq_.channel(0).analyserHistory[kAnalyserLength - 1], 9.0);
    }
}

// Each case lacks one precondition: a positive work length or a sample rate. ProcessBlock still
// returns 1, but output, input and analyser history must be exactly as before.
TEST(Process, WithoutWorkBuffersOrSampleRateNothingIsTouched)
{
    struct Case {
        int32_t blockLength;
        int32_t sampleRate;
    };
    for (const Case& c : {Case{0, 44100}, Case{-3, 44100}, Case{64, 0}}) {
        TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = c.blockLength});
        eq.sampleRate = c.sampleRate;
        eq.channel(0).analyserHistory[0] = 9.0;
        const std::vector<double> in = Noise(64);
        std::vector<double> inCopy = in;
        std::vector<double> out(64, -1.0);
        PinSet inputs;
        PinSet outputs;
        // The channels can share one pair of buffers because none of them is supposed to be read
        // or written.
        for (int ch = 0; ch < kChannelCount; ++ch) {
            inputs.pins[ch] = {inCopy.data(), format::kFloat64, 0, 64};
            outputs.pins[ch] = {out.data(), format::kFloat64, 0, 64};
        }
        EXPECT_EQ(ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers), 1);
        EXPECT_EQ(out, std::vector<double>(64, -1.0));
        EXPECT_EQ(inCopy, in);
        EXPECT_EQ(eq.channel(0).analyserHistory[0], 9.0);
    }
}

// `hostBlock` is larger than `workLength` in each row, so one host block cannot be worked in a
// single piece.
struct PieceCase {
    const char* name;
    int32_t algorithm;
    int32_t workLength;
    int32_t hostBlock;
};

class LongBlocks : public ::testing::TestWithParam<PieceCase> {};

TEST_P(LongBlocks, RunInPiecesOfTheWorkLength)
{
    const PieceCase& c = GetParam();
    const EqualizerOptions options{.firLength = 256, .algorithm = c.algorithm, .blockLength = c.workLength};
    TestEqualizer pieces(options);
    TestEqualizer reference(options);
    pieces.SetCurve(0, Presence());
    reference.SetCurve(0, Presence());
    pieces.state().lowCut = reference.state().lowCut = 1;
    const std::vector<double> in = Noise(static_cast<size_t>(3 * c.hostBlock));
    // The same stream is fed once in long host blocks and once in blocks of the work length, and
    // the samples must be identical. For the biquad the boundaries differ: 1050 leaves a piece of
    // 50 after ten of 100, so state has to carry correctly across uneven pieces.
    EXPECT_EQ(pieces.Run(in, c.hostBlock), reference.Run(in, c.workLength));
}

// The aligned row uses 2048 = 4 * 512, because aligned FIR leaves any remainder of a block silent
// and would otherwise drop input. The unaligned row has no such limit and ends each host block
// with a piece of 100.
INSTANTIATE_TEST_SUITE_P(Modes, LongBlocks,
                         ::testing::Values(PieceCase{"Biquad", algorithm::kBiquad, 100, 1050},
                                           PieceCase{"FirUnaligned", algorithm::kFir, 300, 1000},
                                           PieceCase{"FirAligned", algorithm::kFir, 512, 2048}),
                         [](const ::testing::TestParamInfo<PieceCase>& p) { return std::string(p.param.name); });

// The FIR path writes its result straight into a float64 output pin that
// holds the whole piece, and through outWork otherwise: every arrangement of
// the output pin gives the same samples, bit for bit, block after block, with
// the master gain and the analyser fed from wherever the result lies.
TEST(FirOutputPins, EveryArrangementGivesTheSameSamples)
{
    // kSeparate is the reference. kFloat32Beside leaves channel 0 as it is and adds channel 1 with
    // the same input and a float32 pin, so two kinds of output run in one call.
    enum class Layout { kSeparate, kInPlace, kShorter, kLonger, kFloat32Beside };
    // With firLength 256 and work length 512 the equalizer is block-aligned, so 512 is taken whole
    // while 300 yields 256 samples and a silent rest of 44.
    for (const int32_t block : {512, 300}) {
        SCOPED_TRACE(block);
        const auto run = [&](Layout layout, std::vector<double>& analyser) {
            TestEqualizer eq({.firLength = 256, .blockLength = 512});
            eq.SetCurve(0, Presence());
            eq.state().masterGain = 0.5;
            std::vector<double> written;
            for (uint32_t b = 0; b < 3; ++b) {
                // The seed depends on the block number alone, so each layout hears the same three
                // blocks. The buffers are new each time, so state kept in the host's memory would
                // be lost.
                std::vector<double> in = Noise(static_cast<size_t>(block), 20 + b);
                // Five places more than the block: kLonger may fill them with silence, and the
                // other layouts must leave them at -1.0.
                std::vector<double> out(static_cast<size_t>(block) + 5, -1.0);
                std::vector<float> other(static_cast<size_t>(block), -1.0f);
                PinSet inputs, outputs;
                inputs.pins[0] = {in.data(), format::kFloat64, 0, block};
                // For a block of 300 the counts are 263, 305 and 300.
                const int32_t outCount = layout == Layout::kShorter  ? block - 37
                                         : layout == Layout::kLonger ? block + 5
                                                                     : block;
                outputs.pins[0] = {layout == Layout::kInPlace ? in.data() : out.data(), format::kFloat64, 0, outCount};
                if (layout == Layout::kFloat32Beside) {
                    inputs.pins[1] = inputs.pins[0];
                    outputs.pins[1] = {other.data(), format::kFloat32, 0, block};
                }
                ProcessBlock(eq.state(), eq.sampleRate, inputs.pointers, outputs.pointers);
                const std::vector<double>& result = layout == Layout::kInPlace ? in : out;
                written.insert(written.end(), result.begin(), result.begin() + outCount);
                // An in-place run writes into the input vector, which has no spare places to
                // check.
                if (layout != Layout::kInPlace) {
                    EXPECT_TRUE(std::all_of(out.begin() + outCount, out.end(), [](double v) { return v == -1.0; }))
                        << "nothing written beyond the output pin's count";
                }
            }
            analyser.assign(std::begin(eq.channel(0).analyserHistory), std::end(eq.channel(0).analyserHistory));
            return written;
        };
        std::vector<double> referenceAnalyser, analyser;
        const std::vector<double> reference = run(Layout::kSeparate, referenceAnalyser);
        // Guards the comparisons below against a run in which everything is silent and therefore
        // trivially equal.
        EXPECT_FALSE(AllZero(reference));
        for (const Layout layout : {Layout::kInPlace, Layout::kShorter, Layout::kLonger, Layout::kFloat32Beside}) {
            const std::vector<double> samples = run(layout, analyser);
            // A layout's own count is its stride in `samples`, while the reference advances by
            // `block`. For kLonger at 512 that is 517 against 512: the first 512 samples are
            // compared and the last five must be 0.
            const size_t perBlock = samples.size() / 3, shared = std::min<size_t>(perBlock, static_cast<size_t>(block));
            for (size_t b = 0; b < 3; ++b)
                for (size_t i = 0; i < perBlock; ++i) {
                    const double expected = i < shared ? reference[b * static_cast<size_t>(block) + i] : 0.0;
                    ASSERT_EQ(samples[b * perBlock + i], expected)
                        << "layout " << static_cast<int>(layout) << " block " << b << " sample " << i;
                }
            // What the analyser holds must not depend on how many samples the output pin accepts.
            EXPECT_EQ(analyser, referenceAnalyser) << "layout " << static_cast<int>(layout);
        }
    }
}

// With firLength 256 a block of 300 is worked as 256 samples. The remaining 44 come out silent,
// and their input never enters the stream.
TEST(AlignedRemainder, SamplesBeyondTheWholeSubBlocksAreSilentAndNotTakenIn)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 512});
    // The expectations below hold for the aligned path only, so the test stops if this combination
    // no longer selects it.
    ASSERT_EQ(eq.state().blockAligned, 1);
    eq.state().bypass = 1;
    const std::vector<double> first = Noise(300, 11);
    const std::vector<double> second = Noise(300, 12);
    const std::vector<double> out1 = eq.Run(first, 300);
    const std::vector<double> out2 = eq.Run(second, 300);
    const std::vector<double> shortOut = eq.Run(Noise(100, 13), 100);
    for (size_t i = 0; i < 300; ++i) {
        // Bypass on the aligned path lags by 128. The first block therefore gives 128 zeros, then
        // first[0] to first[127], then silence.
        const double expected1 = i < 128 ? 0.0 : i < 256 ? first[i - 128] : 0.0;
        // The stream goes on with first[128] at index 0 and reaches second[0] at index 128. The
        // samples first[256] to first[299] appear nowhere.
        const double expected2 = i < 128 ? first[i + 128] : i < 256 ? second[i - 128] : 0.0;
        ASSERT_EQ(out1[i], expected1) << i;
        ASSERT_EQ(out2[i], expected2) << i;
    }
    EXPECT_EQ(shortOut, std::vector<double>(100, 0.0));
    // The short block took nothing in: the stream goes on from the second block.
    const std::vector<double> out4 = eq.Run(Noise(256, 14), 256);
    for (size_t i = 0; i < 128; ++i)
        ASSERT_EQ(out4[i], second[i + 128]) << i;
}

}  // namespace
}  // namespace velmora::testing
