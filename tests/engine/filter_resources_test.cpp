/*
 * Checks the creation, resizing and clearing of the buffers and filter states behind the
 * equalizer. Most tests fill the state with a marker value, call one reset or allocation, and then
 * check both what became zero and what kept the marker, since clearing too much is as wrong as
 * clearing too little. The last group compares the output of a channel that starts drained with
 * one forced through its full path. The state is reached directly through the fixture, and audio
 * is processed in that last group alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "dsp/design/fir_design.h"
#include "dsp/primitives.h"
#include "engine/filter_resources.h"
#include "engine_fixture.h"

namespace velmora::testing {
namespace {

bool AllZero(const double* values, int32_t count)
{
    return std::all_of(values, values + count, [](double v) { return v == 0.0; });
}

bool AllEqual(const double* values, int32_t count, double expected)
{
    return std::all_of(values, values + count, [&](double v) { return v == expected; });
}

// Fills every delay line and position a reset may clear.
void Dirty(TestEqualizer& eq)
{
    // The value 5.0 cannot be mistaken for a cleared line, and the positions 3 and 7 cannot be
    // mistaken for a reset. Both cut filters must exist here, so the equalizer needs a positive
    // sample rate. The work buffers and the drained flag are not touched.
    EqualizerState& s = eq.state();
    for (ChannelState& channel : s.channels) {
        std::fill(channel.firHistory, channel.firHistory + s.firBlock, 5.0);
        std::fill(channel.firOutput, channel.firOutput + s.firLength, 5.0);
        std::fill(std::begin(channel.cutDelay), std::end(channel.cutDelay), 5.0);
        std::fill(std::begin(channel.analyserHistory), std::end(channel.analyserHistory), 5.0);
        channel.firInPos = 3;
        channel.firFill = 7;
        for (IirState* filter : channel.bandFilter) {
            const double line[2] = {5.0, 5.0};
            IirSetDelayLine(filter, line);
        }
        // An eighth-order cascade keeps eight delay values, against two for a single band filter.
        const double cutLine[8] = {5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0, 5.0};
        IirSetDelayLine(channel.highCutFilter, cutLine);
        IirSetDelayLine(channel.lowCutFilter, cutLine);
    }
}

// True when all bands are at rest. A false result says that at least one value is not zero, not
// that each line was left alone.
bool BandLinesZero(const ChannelState& channel)
{
    for (const IirState* filter : channel.bandFilter) {
        double line[2];
        IirGetDelayLine(filter, line);
        if (line[0] != 0.0 || line[1] != 0.0)
            return false;
    }
    return true;
}

bool CutLinesZero(const IirState* filter)
{
    double line[8];
    IirGetDelayLine(filter, line);
    return AllZero(line, 8);
}

// A length of 0 in expectedLength means that no buffers are expected at all.
struct WorkBufferCase {
    int32_t blockLength;
    int32_t expectedLength;
    int32_t expectedAligned;
};

class WorkBuffers : public ::testing::TestWithParam<WorkBufferCase> {};

TEST_P(WorkBuffers, SizeAlignmentAndResets)
{
    const WorkBufferCase& c = GetParam();
    TestEqualizer eq({.firLength = 1024, .blockLength = 512});
    Dirty(eq);
    // This second allocation replaces buffers of 512 and must also clear the dirtied lines. The
    // clearing is expected for lengths of 0 and -64 too, where no buffer is made.
    AllocateWorkBuffers(eq.state(), c.blockLength);
    EqualizerState& s = eq.state();
    EXPECT_EQ(s.workLength, c.expectedLength);
    EXPECT_EQ(s.blockAligned, c.expectedAligned);
    EXPECT_EQ(s.inWork == nullptr, c.expectedLength == 0);
    EXPECT_EQ(s.outWork == nullptr, c.expectedLength == 0);
    if (c.expectedLength > 0) {
        EXPECT_TRUE(AllZero(s.inWork, c.expectedLength));
        EXPECT_TRUE(AllZero(s.outWork, c.expectedLength));
    }
    for (const ChannelState& channel : s.channels) {
        EXPECT_TRUE(BandLinesZero(channel));
        EXPECT_TRUE(AllZero(channel.firHistory, s.firBlock));
        EXPECT_TRUE(AllZero(channel.firOutput, s.firLength)) << "stale output would replay in the new run";
        EXPECT_EQ(channel.firInPos, 0);
        EXPECT_EQ(channel.firFill, 0);
        // Not a work-buffer matter: the bypass line of the cut stage stays.
        EXPECT_TRUE(AllEqual(channel.cutDelay, kCutDelayLength, 5.0));
    }
}

// Aligned means a positive multiple of the FIR length, here 1024. So 4096 is aligned, while 512 is
// not, although it divides 1024, and neither is 0.
INSTANTIATE_TEST_SUITE_P(Lengths, WorkBuffers,
                         ::testing::Values(WorkBufferCase{1024, 1024, 1}, WorkBufferCase{4096, 4096, 1},
                                           WorkBufferCase{1000, 1000, 0}, WorkBufferCase{512, 512, 0},
                                           WorkBufferCase{0, 0, 0}, WorkBufferCase{-64, 0, 0}));

TEST(FilterResources, FreeWorkBuffersLeavesNoBuffer)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    // The fixture's destructor frees the work buffers again, so freeing has to accept a state that
    // is already empty.
    FreeWorkBuffers(eq.state());
    EXPECT_EQ(eq.state().inWork, nullptr);
    EXPECT_EQ(eq.state().outWork, nullptr);
    EXPECT_EQ(eq.state().workLength, 0);
}

TEST(FilterResources, FirResourcesFollowTheResolution)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 0});
    EqualizerState& s = eq.state();
    // The old resources go before the lengths change, and new ones are made afterwards. This is
    // the order for a change of resolution, as buffers and plan depend on both lengths.
    FreeFirResources(s);
    EXPECT_EQ(s.fftSpec, nullptr);
    EXPECT_EQ(s.firScratch, nullptr);
    for (const ChannelState& channel : s.channels) {
        EXPECT_EQ(channel.firHistory, nullptr);
        EXPECT_EQ(channel.firKernel, nullptr);
        EXPECT_EQ(channel.firOutput, nullptr);
    }
    EqCurve curve{};
    curve[12] = 8.0;
    curve[25] = -5.0;
    s.channels[3].curve = curve;
    s.firLength = 2048;
    s.firBlock = 4096;
    eq.bracket.events.clear();
    CreateFirResources(s, eq.sampleRate, eq.bracket);
    // One bracket for each of the six channels. The biquad design, in contrast, takes a single
    // bracket for all channels together.
    EXPECT_EQ(eq.bracket.events, "()()()()()()");
    int bytes = -1;
    FftGetBufSize(s.fftSpec, &bytes);
    // A work area is kept exactly when the plan asks for one.
    EXPECT_EQ(bytes > 0, s.fftBuffer != nullptr);
    // The plan is of length firBlock: a transform of a constant puts
    // firBlock times it into X0.
    std::vector<double> constant(4096, 1.0);
    FftFwdRealToPackInPlace(constant.data(), s.fftSpec, s.fftBuffer);
    // A plan left over from the old block of 512 would give 512 here.
    EXPECT_DOUBLE_EQ(constant[0], 4096.0);
    for (const ChannelState& channel : s.channels) {
        EXPECT_EQ(channel.dirty, 0);
        EXPECT_TRUE(AllZero(channel.firHistory, 4096));
        EXPECT_TRUE(AllZero(channel.firOutput, 2048));
    }
    // Every kernel matches its curve at the new resolution at once.
    std::vector<double> expected(4096);
    std::vector<double> scratch(2048);
    // The reference kernel is designed directly from the same curve, plan and rate, so the match
    // can be exact. Channel 2 kept its own curve and must differ, which shows that kernels are not
    // shared between channels.
    design::DesignFirKernel(expected.data(), 2048, eq.sampleRate, kBandCentreHz.data(), curve.data(),
                            scratch.data(), s.fftSpec, s.fftBuffer);
    EXPECT_EQ(std::vector<double>(s.channels[3].firKernel, s.channels[3].firKernel + 4096), expected);
    EXPECT_NE(std::vector<double>(s.channels[2].firKernel, s.channels[2].firKernel + 4096), expected);
}

// Fresh FIR lines are left as they were made only while no Process can have
// written them; a resolution change while running (work buffers present, so
// Process runs at once) must still be cleared by the next Start.
TEST(FilterResources, StartClearsLinesThatAProcessMayHaveWritten)
{
    struct Step {
        const char* name;
        int32_t blockAtRecreate;  // work buffers while the FIR resources are made again; 0: stopped
    };
    for (const Step step : {Step{"stopped", 0}, Step{"running", 512}}) {
        SCOPED_TRACE(step.name);
        TestEqualizer eq({.firLength = 256, .blockLength = 0});
        EqualizerState& s = eq.state();
        // A block of 0 leaves no work buffers, which stands for the stopped state, while 512
        // stands for a running effect.
        AllocateWorkBuffers(s, step.blockAtRecreate);
        FreeFirResources(s);
        CreateFirResources(s, eq.sampleRate, eq.bracket);
        // Takes the place of a Process call that wrote into the new lines. It is skipped in the
        // stopped case, where nothing could have run.
        if (step.blockAtRecreate > 0)
            Dirty(eq);
        // Freeing and allocating again imitates a Stop followed by a Start. In the running case
        // the lines hold 5.0 at this point and must come back as zeros.
        FreeWorkBuffers(s);
        AllocateWorkBuffers(s, 512);
        for (const ChannelState& channel : s.channels) {
            EXPECT_TRUE(AllZero(channel.firHistory, s.firBlock));
            EXPECT_TRUE(AllZero(channel.firOutput, s.firLength));
        }
        // Once started, the lines are the path's: a later Start clears them.
        Dirty(eq);
        // Allocates without freeing first, so a repeated Start has to clear the lines as well.
        AllocateWorkBuffers(s, 512);
        for (const ChannelState& channel : s.channels) {
            EXPECT_TRUE(AllZero(channel.firHistory, s.firBlock));
            EXPECT_TRUE(AllZero(channel.firOutput, s.firLength));
        }
    }
}

// Without a sample rate no design can happen, so the flags must stay set for a later one and the
// host bracket must not be entered.
TEST(FilterResources, BiquadDesignAtCreationKeepsChannelsDirtyWithoutRate)
{
    TestEqualizer eq({.sampleRate = 0, .firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 0});
    for (const ChannelState& channel : eq.state().channels)
        EXPECT_EQ(channel.dirty, 1);
    EXPECT_EQ(eq.bracket.events, "");
}

TEST(FilterResources, BandFiltersStartAsIdentity)
{
    // Rate 0 keeps the design from running, so the identity seen here comes from the creation of
    // the filters alone.
    TestEqualizer eq({.sampleRate = 0, .firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 0});
    for (ChannelState& channel : eq.state().channels) {
        std::vector<double> x = Noise(256);
        const std::vector<double> original = x;
        IirFilterCascadeInPlace(x.data(), 256, channel.bandFilter, kBandCount);
        EXPECT_EQ(x, original);
    }
    FreeBandFilters(eq.state());
    for (const ChannelState& channel : eq.state().channels)
        EXPECT_TRUE(std::all_of(std::begin(channel.bandFilter), std::end(channel.bandFilter),
                                [](const IirState* f) { return f == nullptr; }));
}

// In biquad mode the start of the FIR history serves as the bypass delay, so just its first
// kBiquadBypassDelay values are cleared. The rest of the 512 values and the band filters must keep
// their content.
TEST(ResetTable, BypassSwitchClearsCutDelayAndTheBiquadLine)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kBiquad, .blockLength = 256});
    Dirty(eq);
    ResetBypassLines(eq.state());
    for (const ChannelState& channel : eq.state().channels) {
        EXPECT_TRUE(AllZero(channel.cutDelay, kCutDelayLength));
        EXPECT_TRUE(AllZero(channel.firHistory, kBiquadBypassDelay));
        EXPECT_TRUE(AllEqual(channel.firHistory + kBiquadBypassDelay, 512 - kBiquadBypassDelay, 5.0));
        EXPECT_FALSE(BandLinesZero(channel));
    }
}

// In FIR mode the same buffer holds the input the convolution still needs. Clearing part of it
// would drop past samples from the output, so the cut delay is the one line cleared here.
TEST(ResetTable, BypassSwitchInFirModeKeepsTheWholeFirHistory)
{
    TestEqualizer eq({.firLength = 256, .algorithm = algorithm::kFir, .blockLength = 256});
    Dirty(eq);
    ResetBypassLines(eq.state());
    for (const ChannelState& channel : eq.state().channels) {
        EXPECT_TRUE(AllZero(channel.cutDelay, kCutDelayLength));
        EXPECT_TRUE(AllEqual(channel.firHistory, 512, 5.0)) << "no hole in the FIR history";
    }
}

TEST(ResetTable, SwitchedOnCutFilterStartsFromRest)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    Dirty(eq);
    // The two flags select the high cut and the low cut, in that order. The second call selects
    // the low cut, which the first had to leave dirty.
    ResetCutFilterLines(eq.channel(0), true, false);
    EXPECT_TRUE(CutLinesZero(eq.channel(0).highCutFilter));
    EXPECT_FALSE(CutLinesZero(eq.channel(0).lowCutFilter)) << "only the chosen cascade";
    ResetCutFilterLines(eq.channel(0), false, true);
    EXPECT_TRUE(CutLinesZero(eq.channel(0).lowCutFilter));
}

// Clears the state of both algorithms, although the equalizer runs in FIR mode here. The cut delay
// belongs to another stage and keeps its content.
TEST(ResetTable, UnmuteRestartsFirAndBandFilters)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    Dirty(eq);
    ResetAfterUnmute(eq.state());
    for (const ChannelState& channel : eq.state().channels) {
        EXPECT_TRUE(BandLinesZero(channel));
        EXPECT_TRUE(AllZero(channel.firHistory, 512));
        EXPECT_TRUE(AllZero(channel.firOutput, 256));
        EXPECT_EQ(channel.firInPos, 0);
        EXPECT_EQ(channel.firFill, 0);
        EXPECT_TRUE(AllEqual(channel.cutDelay, kCutDelayLength, 5.0));
    }
}

// Leftover history, pending output or a stale fill count would let old sound into the new path.
// The band filters belong to the algorithm being left and are not cleared.
TEST(ResetTable, SwitchToFirClearsTheFirPath)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    Dirty(eq);
    ResetForFirAlgorithm(eq.state());
    for (const ChannelState& channel : eq.state().channels) {
        EXPECT_TRUE(AllZero(channel.firHistory, 512));
        EXPECT_TRUE(AllZero(channel.firOutput, 256));
        EXPECT_EQ(channel.firFill, 0);
        EXPECT_EQ(channel.firInPos, 0);
        EXPECT_FALSE(BandLinesZero(channel));
    }
}

// Of the 512 history values the first 256, one FIR length, are cleared. The second half and the
// FIR output stay dirty, and the switch to FIR clears them when that path is used again.
TEST(ResetTable, SwitchToBiquadClearsBandFiltersAndFirstHalfOfHistory)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    Dirty(eq);
    ResetForBiquadAlgorithm(eq.state());
    for (const ChannelState& channel : eq.state().channels) {
        EXPECT_TRUE(BandLinesZero(channel));
        EXPECT_TRUE(AllZero(channel.firHistory, 256));
        EXPECT_TRUE(AllEqual(channel.firHistory + 256, 256, 5.0));
        EXPECT_TRUE(AllEqual(channel.firOutput, 256, 5.0));
    }
}

TEST(ResetTable, StartClearsAnalyserCutLinesAndCutDelay)
{
    TestEqualizer eq({.firLength = 256, .blockLength = 256});
    Dirty(eq);
    // The reset works on the one channel passed in, so channel 1 must stay dirty. Band filters are
    // left alone here, as allocating the work buffers clears them.
    ResetForStart(eq.state(), eq.channel(2));
    const ChannelState& channel = eq.channel(2);
    EXPECT_TRUE(AllZero(channel.analyserHistory, kAnalyserLength));
    EXPECT_TRUE(CutLinesZero(channel.highCutFilter));
    EXPECT_TRUE(CutLinesZero(channel.lowCutFilter));
    EXPECT_TRUE(AllZero(channel.cutDelay, kCutDelayLength));
    EXPECT_FALSE(BandLinesZero(channel));
    EXPECT_FALSE(CutLinesZero(eq.channel(1).lowCutFilter));
}

// One combination of algorithm, block size and switches. startsDrained is the flag expected right
// after the reset, before any audio has passed.
struct AtRestCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t block;
    int32_t bypass;
    int32_t highCut;
    int32_t lowCut;
    int32_t startsDrained;
};

class StartsAtRest : public ::testing::TestWithParam<AtRestCase> {};

// Start leaves every line of a channel zero, so the channel starts drained
// (a channel no pin feeds then costs nothing); the shortcut a drained channel
// takes through silence must give exactly the bits of running its path from
// those zeros (silence first, then sound, then silence again). Unaligned FIR
// blocks gather across pieces, so a skipped piece would move where the FIR
// steps fall: there the channel starts undrained.
TEST_P(StartsAtRest, LeadingSilenceGivesTheBitsOfThePathFromZero)
{
    const AtRestCase& c = GetParam();
    const EqualizerOptions options{.firLength = c.firLength, .algorithm = c.algorithm, .blockLength = c.block};
    TestEqualizer started(options);
    TestEqualizer reference(options);
    for (TestEqualizer* eq : {&started, &reference}) {
        eq->SetCurve(0, FlatCurve(4.0));
        eq->state().bypass = c.bypass;
        eq->state().highCut = c.highCut;
        eq->state().lowCut = c.lowCut;
        // Runs after the switches are set, because the reset is given the whole state and decides
        // the drained flag for the channel.
        ResetForStart(eq->state(), eq->channel(0));
    }
    ASSERT_EQ(started.channel(0).drained, c.startsDrained);
    // Forces the reference through its full path during the leading silence, so the two equalizers
    // differ in nothing but the shortcut.
    reference.channel(0).drained = 0;
    std::vector<double> in(static_cast<size_t>(3 * c.block), 0.0);
    const std::vector<double> sound = Noise(static_cast<size_t>(5 * c.block), 7);
    in.insert(in.end(), sound.begin(), sound.end());
    // The closing silence gives the path time to run empty again. With a FIR length of 256 and
    // blocks of 512, the input is 1536 zeros, 2560 noise samples and 2048 zeros, 6144 samples or
    // 12 blocks.
    in.resize(in.size() + static_cast<size_t>(4 * c.firLength + 2 * c.block), 0.0);
    const std::vector<double> got = started.Run(in, c.block);
    const std::vector<double> want = reference.Run(in, c.block);
    ASSERT_EQ(got.size(), want.size());
    // Comparing the bits also tells -0.0 from 0.0, which an ordinary comparison of doubles treats
    // as equal.
    for (size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(std::bit_cast<uint64_t>(got[i]), std::bit_cast<uint64_t>(want[i])) << "at sample " << i;
}

// The channel starts undrained just where FIR mode meets a block that is no multiple of the FIR
// length: 100 and 300 against 256, with bypass making no difference. Biquad cases start drained
// even with blocks such as 77.
INSTANTIATE_TEST_SUITE_P(Modes, StartsAtRest,
                         ::testing::Values(AtRestCase{"FirAligned", algorithm::kFir, 256, 512, 0, 0, 0, 1},
                                           AtRestCase{"FirAligned4096", algorithm::kFir, 4096, 16384, 0, 0, 0, 1},
                                           AtRestCase{"FirUnaligned", algorithm::kFir, 256, 100, 0, 0, 0, 0},
                                           AtRestCase{"FirCutFilters", algorithm::kFir, 512, 1024, 0, 1, 1, 1},
                                           AtRestCase{"FirBypass", algorithm::kFir, 256, 512, 1, 1, 1, 1},
                                           AtRestCase{"FirUnalignedBypass", algorithm::kFir, 256, 300, 1, 1, 1, 0},
                                           AtRestCase{"Biquad", algorithm::kBiquad, 256, 1000, 0, 0, 0, 1},
                                           AtRestCase{"BiquadCutFilters", algorithm::kBiquad, 256, 77, 0, 1, 1, 1},
                                           AtRestCase{"BiquadBypass", algorithm::kBiquad, 256, 50, 1, 0, 0, 1}),
                         [](const ::testing::TestParamInfo<AtRestCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace velmora::testing
