/*
 * Drives EffectRunner against RecordingEffect, which logs the operations, parameters, chunk and
 * blocks it receives, so that the tests can check what the host sends and in which order. Begin
 * configures and starts the effect, Run passes blocks through it, and End stops and destroys it.
 * The recorder keeps part of its state in static members shared by all tests, which is why the
 * fixture resets some of them. The chunk builder, the latency formula and the module loader are
 * tested on their own, without a runner.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/effect_runner.h"
#include "host/plugin_module.h"
#include "tests/host/recording_effect.h"

namespace velmora::host {
namespace {

using velmora::testing::RecordedParameter;
using velmora::testing::RecordingEffect;

// Copies the bytes because a value inside a chunk need not be aligned for a direct read. The
// caller must make sure that four bytes exist at the offset.
int32_t Int32Of(const std::vector<uint8_t>& bytes, size_t offset = 0)
{
    int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class EffectRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        velmora::testing::UseRecordingEffect(&module);
        // This member is static, so a length set by an earlier test would otherwise change the
        // latency here.
        RecordingEffect::reportedFirLength = 0;
    }
    // The pointer leads into runner, which is destroyed with the fixture soon after this; left
    // set, it would dangle into the next test.
    void TearDown() override { RecordingEffect::observedHost = nullptr; }

    // The reference returned is good only until End, which destroys the effect; after that a test
    // has to read the static lastOperations.
    RecordingEffect& Begin(const EffectSettings& settings, int32_t rate = 48000, int channels = 6)
    {
        std::string error;
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // only recorded here.
        EXPECT_TRUE(runner.Begin(module, settings, rate, channels, &error)) << error;
        RecordingEffect::observedHost = &runner.HostSide();
        return *RecordingEffect::last;
    }

    // Declared before runner so that it is destroyed after it: a test may finish without End, and
    // the runner's effect comes from this module.
    PluginModule module;
    EffectRunner runner;
};

TEST_F(EffectRunnerTest, TheHostAnswersOpcodes8_11And17AsTheRunIsConfigured)
{
    struct Case {
        PinSampleFormat pin;
        int32_t bits;
        int32_t sampleType;
    };
    // Each pin format has its own single bit in the start format. Only kInt32 is expected to get a
    // sample type other than 0.
    for (const Case& c : {Case{PinSampleFormat::kInt8, 0x10, 0}, Case{PinSampleFormat::kInt16, 0x08, 0},
                          Case{PinSampleFormat::kInt32, 0x04, 2}, Case{PinSampleFormat::kFloat32, 0x20, 0},
                          Case{PinSampleFormat::kFloat64, 0x02, 0}}) {
        SCOPED_TRACE(PinSampleFormatName(c.pin));
        EffectSettings settings;
        settings.pinFormat = c.pin;
        // Not a power of two and not the default of 1024, so a 777 seen by the effect can only
        // come from these settings.
        settings.blockLength = 777;
        RecordingEffect& effect = Begin(settings, 22050);
        EXPECT_EQ(effect.askedSampleRate, 22050);
        EXPECT_EQ(effect.askedPinValue, 0);
        EXPECT_EQ(effect.askedSampleType, c.sampleType);
        EXPECT_EQ(effect.startFormat, c.bits);
        EXPECT_EQ(effect.startBlockLength, 777);
        // The next round begins the same runner again, so this run has to end first.
        runner.End();
    }
}

TEST_F(EffectRunnerTest, WritesEveryParameterInItsRepresentationBeforeStart)
{
    EffectSettings settings;
    settings.algorithm = algorithm::kFir;
    settings.firLength = 2048;
    // The first band equals the channel index, so no two channels share a curve and a swapped pair
    // would be noticed. All values are multiples of 0.5 and survive exact comparison.
    for (size_t c = 0; c < kEffectChannels; ++c)
        for (size_t b = 0; b < kBandCount; ++b)
            settings.curvesDb[c][b] = static_cast<double>(c) - 0.5 * static_cast<double>(b % 7);
    settings.masterGainDb = -3.5;
    settings.mute = true;
    settings.bypass = true;
    settings.blockLength = 2048;
    settings.pinFormat = PinSampleFormat::kInt16;
    RecordingEffect& effect = Begin(settings);

    const std::vector<RecordedParameter>& written = effect.parameters;
    std::vector<int32_t> indices;
    for (const RecordedParameter& p : written)
        indices.push_back(p.index);
    // Algorithm (5) and FIR length (9) come first. Then each channel is selected (4) before its
    // curve is written (7), because the curve parameter carries no channel of its own. Selection
    // returns to the first channel, then follow the master gain (3), the two switches (1 and 0)
    // and the pin format (10).
    EXPECT_EQ(indices, (std::vector<int32_t>{5, 9, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 7, 4, 3, 1, 0, 10}));
    ASSERT_EQ(written.size(), indices.size());
    EXPECT_EQ(Int32Of(written[0].value), algorithm::kFir);
    EXPECT_EQ(Int32Of(written[1].value), 2048);
    for (int channel = 1; channel <= 6; ++channel) {
        // Channel 1 is at entries 2 and 3, channel 6 at 12 and 13, which leaves entry 14 for the
        // return to the first channel.
        const RecordedParameter& current = written[static_cast<size_t>(2 * channel)];
        const RecordedParameter& curve = written[static_cast<size_t>(2 * channel + 1)];
        EXPECT_EQ(Int32Of(current.value), channel);
        CurveDb sent;
        std::memcpy(sent.data(), curve.value.data(), sizeof sent);
        EXPECT_EQ(sent, settings.curvesDb[static_cast<size_t>(channel - 1)]);
    }
    EXPECT_EQ(Int32Of(written[14].value), 1);  // back to the first channel
    double gain;
    std::memcpy(&gain, written[15].value.data(), sizeof gain);
    EXPECT_EQ(gain, -3.5);
    EXPECT_EQ(Int32Of(written[16].value), 1);
    EXPECT_EQ(Int32Of(written[17].value), 1);
    // One parameter carries both the sample format and the block length, each at its own offset.
    EXPECT_EQ(Int32Of(written[18].value, PinFormat::kFormatOffset), format::kInt16);
    EXPECT_EQ(Int32Of(written[18].value, PinFormat::kBlockLengthOffset), 2048);

    ASSERT_GE(effect.operations.size(), 2u);
    EXPECT_STREQ(effect.operations.front(), "RegisterProperties");
    EXPECT_STREQ(effect.operations.back(), "Start");
    runner.End();
    // End has destroyed the effect, so its own log and the references into it are gone; the static
    // copy remains. The size check keeps the subtraction below from wrapping.
    ASSERT_GE(RecordingEffect::lastOperations.size(), 2u);
    EXPECT_STREQ(RecordingEffect::lastOperations[RecordingEffect::lastOperations.size() - 2], "Stop");
    EXPECT_STREQ(RecordingEffect::lastOperations.back(), "destroy");
}

TEST_F(EffectRunnerTest, TheBiquadRunLeavesTheDisabledFirResolutionAlone)
{
    EffectSettings settings;
    settings.algorithm = algorithm::kBiquad;
    RecordingEffect& effect = Begin(settings);
    ASSERT_FALSE(effect.parameters.empty());
    EXPECT_EQ(effect.parameters[0].index, parameter::kAlgorithm);
    EXPECT_EQ(Int32Of(effect.parameters[0].value), algorithm::kBiquad);
    for (const RecordedParameter& p : effect.parameters)
        EXPECT_NE(p.index, parameter::kFirResolution);
}

TEST_F(EffectRunnerTest, CutFiltersTravelInTheEffectsOwnChunkWithOnlyTheirFlagsChanged)
{
    EffectSettings settings;
    settings.highCut = true;
    RecordingEffect& effect = Begin(settings);
    const std::vector<const char*>& ops = effect.operations;
    ASSERT_GE(ops.size(), 3u);
    // The chunk is saved and loaded directly before Start, after the parameters, so the effect's
    // own state already holds the settings when the flags are edited.
    EXPECT_STREQ(ops[ops.size() - 3], "SaveState");
    EXPECT_STREQ(ops[ops.size() - 2], "LoadState");
    ASSERT_EQ(effect.loadedChunk.size(), chunk::kSize);
    EXPECT_EQ(Int32Of(effect.loadedChunk, chunk::kHighCut), 1);
    EXPECT_EQ(Int32Of(effect.loadedChunk, chunk::kLowCut), 0);
    // The four values from 1576 to 1588 must come back as the effect saved them, which shows that
    // its own chunk was edited and not replaced by a fresh one.
    for (size_t offset = 1576; offset < chunk::kSize; offset += 4)
        EXPECT_EQ(Int32Of(effect.loadedChunk, offset), velmora::testing::kRecordedSwitchValue);
}

TEST_F(EffectRunnerTest, WithoutCutFiltersTheChunkIsNotTouched)
{
    RecordingEffect& effect = Begin(EffectSettings{});
    for (const char* op : effect.operations) {
        EXPECT_STRNE(op, "SaveState");
        EXPECT_STRNE(op, "LoadState");
    }
}

// A default path is empty when the program cannot find its own folder; the
// loader, given an empty name, would hand back the program itself.
TEST(PluginModule, AnEmptyPathLoadsNothingAndSaysWhy)
{
    PluginModule module;
    std::string error;
    EXPECT_FALSE(module.Open("", &error));
    EXPECT_NE(error.find("no path"), std::string::npos) << error;
    EXPECT_EQ(module.loadEffect, nullptr);
}

TEST(EffectChunk, AFreshChunkCarriesTheCurvesNoPresetsAndTheCutFlags)
{
    EffectSettings settings;
    settings.curvesDb[3][29] = 7.25;
    settings.lowCut = true;
    const std::vector<uint8_t> bytes = BuildChunk(settings);
    ASSERT_EQ(bytes.size(), 1592u);
    // A channel record takes 252 bytes: an integer, 30 doubles from offset 4, then integers at 244
    // and 248. Six records end at 1512, where the shared fields begin.
    for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(Int32Of(bytes, 252 * c), -99);
        EXPECT_EQ(Int32Of(bytes, 252 * c + 244), 0);
        EXPECT_EQ(Int32Of(bytes, 252 * c + 248), -99);
    }
    double gain;
    // Channel index 3 starts at 756, and its band 29 lies at 756 + 4 + 232 = 992, the last double
    // before the integer at 244.
    std::memcpy(&gain, bytes.data() + 252 * 3 + 4 + 29 * 8, sizeof gain);
    EXPECT_EQ(gain, 7.25);
    EXPECT_EQ(Int32Of(bytes, 1512), 0);
    EXPECT_EQ(Int32Of(bytes, 1540), 0);
    EXPECT_EQ(Int32Of(bytes, 1568), 0);
    // The low-cut flag follows the high-cut flag at 1568, which stays 0 because only lowCut was
    // set.
    EXPECT_EQ(Int32Of(bytes, 1572), 1);
}

TEST_F(EffectRunnerTest, BlocksRunInsideTheExclusiveSectionWithUnusedPinsNullAndTheLastBlockPadded)
{
    EffectSettings settings;
    settings.blockLength = 256;
    Begin(settings, 48000, 3);
    std::vector<double> input(3 * 100);
    // No sample is zero, so data cannot be mistaken for padding, and all differ, so exchanged
    // samples would show. Division by 512 is exact in binary.
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<double>(i + 1) / 512.0;
    std::vector<double> output(input.size(), 0.0);
    runner.Run(input.data(), output.data(), 100);

    RecordingEffect& effect = *RecordingEffect::last;
    ASSERT_EQ(effect.blocks.size(), 1u);
    const auto& block = effect.blocks[0];
    EXPECT_EQ(block.count, 256);
    // A depth of 1 means the block ran with the exclusive section entered once; the check at the
    // end shows that it was left again.
    EXPECT_EQ(block.exclusiveDepth, 1);
    EXPECT_EQ(block.inputHasData, (std::array<bool, 6>{true, true, true, false, false, false}));
    EXPECT_EQ(block.outputHasData, (std::array<bool, 6>{true, true, true, false, false, false}));
    for (int32_t f : block.inputFormat)
        EXPECT_EQ(f, format::kFloat64);
    ASSERT_EQ(block.lastPinBytes.size(), 256u * 8u);
    // Only 100 of the 256 samples are real. With eight bytes each, everything from byte 800 to
    // 2047 must be zero.
    for (size_t i = 100 * 8; i < block.lastPinBytes.size(); ++i)
        ASSERT_EQ(block.lastPinBytes[i], 0) << "padding byte " << i;
    // The stand-in copies pins through: the conversion there and back is exact.
    EXPECT_EQ(output, input);
    EXPECT_EQ(runner.HostSide().Exclusive().Depth(), 0);
}

TEST_F(EffectRunnerTest, TheLatencyFollowsTheResolutionTheEffectReportsBack)
{
    // The reported 8192 differs from the 4096 asked for. Blocks of 8192 are aligned for both, so
    // the reported length gives 4096 samples of latency, where the setting would give 2048.
    RecordingEffect::reportedFirLength = 8192;
    EffectSettings settings;
    settings.firLength = 4096;
    settings.blockLength = 8192;
    Begin(settings);
    EXPECT_EQ(runner.Latency(), 4096);
}

struct LatencyCase {
    int32_t algorithm;
    int32_t firLength;
    int32_t block;
    bool bypass;
    bool highCut;
    bool lowCut;
    int64_t latency;
};

TEST(LatencySamples, FollowsTheProcessingPathForEveryMode)
{
    // A FIR run is aligned when the block is a whole multiple of N; merely being longer is not
    // enough, as 1000 with N = 256 shows: 256 + 128 = 384. Lengths are first raised to a power of
    // two and limited to 16384. A bypassed biquad run costs 60 samples, and each enabled cut
    // filter adds 8 under bypass, so both give 76.
    const LatencyCase cases[] = {
        {algorithm::kFir, 4096, 1024, false, false, false, 6144},  // unaligned: N + N/2
        {algorithm::kFir, 4096, 4096, false, false, false, 2048},  // aligned: N/2
        {algorithm::kFir, 4096, 8192, false, false, false, 2048},
        {algorithm::kFir, 3000, 4096, false, false, false, 2048},  // raised to 4096
        {algorithm::kFir, 256, 1000, false, false, false, 384},
        {algorithm::kFir, 100000, 16384, false, false, false, 8192},  // clamped to 16384
        {algorithm::kFir, 4096, 4096, true, true, false, 2056},       // bypassed cut filter: 8 more
        {algorithm::kFir, 4096, 4096, false, true, true, 2048},       // running cut filters add none
        {algorithm::kBiquad, 4096, 1024, false, false, false, 0},
        {algorithm::kBiquad, 4096, 1024, false, true, true, 0},
        {algorithm::kBiquad, 4096, 1024, true, false, false, 60},
        {algorithm::kBiquad, 4096, 1024, true, true, true, 76},
    };
    for (const LatencyCase& c : cases) {
        EffectSettings settings;
        settings.algorithm = c.algorithm;
        settings.firLength = c.firLength;
        settings.blockLength = c.block;
        settings.bypass = c.bypass;
        settings.highCut = c.highCut;
        settings.lowCut = c.lowCut;
        EXPECT_EQ(LatencySamples(settings), c.latency)
            << "algorithm " << c.algorithm << " N " << c.firLength << " block " << c.block << " bypass " << c.bypass;
    }
}

// The preparation comes after the settings and before Start, and what it
// leaves decides the latency the run reports.
TEST_F(EffectRunnerTest, APreparationRunsBeforeStartAndTheLatencyFollowsWhatItLeft)
{
    std::vector<const char*> seenBefore;
    // Begin calls this before it returns, so capturing the local by reference is sound. The log is
    // copied because it keeps growing up to Start.
    auto prepare = [&seenBefore](Host&, const EffectSlots&, std::string*) {
        seenBefore = RecordingEffect::last->operations;
        // Changes the length after the settings were written, so a latency of 256 below proves
        // that Begin reads the value back after the preparation.
        RecordingEffect::reportedFirLength = 512;
        return true;
    };
    std::string error;
    ASSERT_TRUE(runner.Begin(module, EffectSettings{}, 48000, 2, &error, prepare)) << error;
    ASSERT_FALSE(seenBefore.empty());
    // With no cut filter set there is no chunk to load, so the last operation before the
    // preparation is a parameter write.
    EXPECT_STREQ(seenBefore.back(), "SetParameter");
    for (const char* op : seenBefore)
        EXPECT_STRNE(op, "Start");
    EXPECT_STREQ(RecordingEffect::last->operations.back(), "Start");
    // FIR 512 with blocks of 1024: N/2.
    EXPECT_EQ(runner.Latency(), 256);
    EXPECT_EQ(runner.Reported().firLength, 512);
}

TEST_F(EffectRunnerTest, AFailedPreparationEndsTheRunWithItsReasonAndNeverStarts)
{
    auto prepare = [](Host&, const EffectSlots&, std::string* error) {
        *error = "no such preset";
        return false;
    };
    std::string error;
    EXPECT_FALSE(runner.Begin(module, EffectSettings{}, 48000, 2, &error, prepare));
    // The text must arrive exactly as the preparation wrote it, with nothing added by Begin.
    EXPECT_EQ(error, "no such preset");
    // There is no End after a failed Begin, and no live effect is relied on: the log is read from
    // the static copy.
    ASSERT_FALSE(RecordingEffect::lastOperations.empty());
    for (const char* op : RecordingEffect::lastOperations)
        EXPECT_STRNE(op, "Start");
}

}  // namespace
}  // namespace velmora::host
