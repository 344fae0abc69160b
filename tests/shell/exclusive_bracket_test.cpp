// The host's exclusive section as the routines use it: one outermost bracket
// per routine, notifications after it; and what the routines reset inside it.

#include <algorithm>
#include <cmath>
#include <functional>

#include "dsp/primitives.h"
#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

class Brackets : public EffectFixture {
protected:
    // Channel 0 of the effect fed with `input` in blocks of blockSize, every
    // other pin without data; returns channel 0's output.
    std::vector<double> Run(const std::vector<double>& input, int32_t blockSize)
    {
        // A pin buffer takes a pointer to writable samples, so the const input is copied first.
        std::vector<double> in = input;
        std::vector<double> out(input.size(), 0.0);
        PinBuffer inPins[kChannelCount] = {};
        PinBuffer outPins[kChannelCount] = {};
        PinBuffer* inputs[kChannelCount];
        PinBuffer* outputs[kChannelCount];
        for (int c = 0; c < kChannelCount; ++c) {
            // The pins keep a valid format even though their data pointer is null and their length
            // 0; only channel 0 gets samples below.
            inPins[c].format = outPins[c].format = format::kFloat64;
            inputs[c] = &inPins[c];
            outputs[c] = &outPins[c];
        }
        // Only whole blocks are run. A remainder shorter than blockSize is never processed and
        // stays 0 in the output, so callers pass lengths that are multiples of the block.
        for (size_t first = 0; first + static_cast<size_t>(blockSize) <= in.size();
             first += static_cast<size_t>(blockSize)) {
            inPins[0] = {in.data() + first, format::kFloat64, 0, blockSize};
            outPins[0] = {out.data() + first, format::kFloat64, 0, blockSize};
            effect->Process(inputs, outputs, 0);
        }
        return out;
    }

    static std::vector<double> Tone(size_t length)
    {
        std::vector<double> x(length);
        // 0.05 radians a sample is a period of about 126 samples, so any window of a thousand
        // samples reaches close to the full 0.5.
        for (size_t i = 0; i < length; ++i)
            x[i] = 0.5 * std::sin(0.05 * static_cast<double>(i));
        return x;
    }

    static double Peak(const std::vector<double>& x, size_t first, size_t end)
    {
        double peak = 0.0;
        // The end is exclusive and is also limited to the vector's size; an empty range gives 0.
        for (size_t i = first; i < end && i < x.size(); ++i)
            peak = std::max(peak, std::fabs(x[i]));
        return peak;
    }
};

// Each routine runs on a fresh effect with an empty log, so a bracket left open by one cannot be
// hidden or balanced by the next.
TEST_F(Brackets, OnlyTheOutermostBracketReachesTheHostAndNotificationsFollowIt)
{
    const struct {
        const char* name;
        std::function<void(PlugIn&)> routine;
    } cases[] = {
        {"start", [](PlugIn& e) { e.Start(); }},
        {"stop",
         [](PlugIn& e) {
             e.Start();
             e.Stop();
         }},
        {"sample rate", [](PlugIn& e) { e.SetSampleRate(48000, 1); }},
        {"resolution", [](PlugIn& e) { e.SetFirResolution(1024); }},
        {"algorithm", [](PlugIn& e) { e.SetAlgorithm(1); }},
        {"algorithm by the host",
         [](PlugIn& e) {
             int32_t v = 1;
             e.SetParameter(parameter::kAlgorithm, &v, 0);
         }},
        {"resolution by the host",
         [](PlugIn& e) {
             int32_t v = 512;
             e.SetParameter(parameter::kFirResolution, &v, 0);
         }},
        {"bypass", [](PlugIn& e) { e.SetBypass(1); }},
        {"unmute",
         [](PlugIn& e) {
             e.SetMute(1);
             e.SetMute(0);
         }},
        {"cut filters", [](PlugIn& e) { e.SetCutFilters(1, 1); }},
        {"load state",
         [](PlugIn& e) {
             // SaveState writes the chunk through the callback and LoadState reads it back from
             // chunkRead. The chunk outlives Remake, but no other case here saves one, so the read
             // starts at the beginning of this save.
             e.SaveState();
             e.LoadState();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Remake();
        c.routine(*effect);
        // Checked before the Stop below, which only cleans up and would add its own calls to the
        // log.
        ExpectBalancedExclusive();
        EXPECT_NE(std::find(Opcodes().begin(), Opcodes().end(), opcode::kEnterExclusive), Opcodes().end());
        effect->Stop();
    }
}

TEST_F(Brackets, AvailabilityOfTheResolutionIsSentAfterTheBracket)
{
    effect->SetAlgorithm(1);
    const std::vector<int32_t> opcodes = Opcodes();
    const auto availability = std::find(opcodes.begin(), opcodes.end(), opcode::kUpdateProperty);
    ASSERT_NE(availability, opcodes.end());
    const auto lastLeave = std::find(opcodes.rbegin(), opcodes.rend(), opcode::kLeaveExclusive);
    ASSERT_NE(lastLeave, opcodes.rend());
    // Turns the reverse iterator into a forward index. For the opcodes 131, 132, 30 the last leave
    // is found at rend - 2, which gives index 1, and the update at index 2 comes after it. Since
    // the first update is the one compared, any later update follows the bracket too.
    EXPECT_GT(availability - opcodes.begin(), opcodes.rend() - lastLeave - 1);
}

// After a pin change to a block that is not a multiple of the resolution, a
// resolution change must follow the work buffers, not the host's record.
TEST_F(Brackets, BlockAlignmentFollowsTheWorkBuffersInUse)
{
    // The callback gives this length when the effect asks for the pin format, so it is set before
    // Start.
    blockLength = 4096;
    effect->Start();
    ASSERT_EQ(effect->blockAligned, 1);
    PinFormat format{};
    format.SetFormat(format::kFloat64);
    format.SetBlockLength(1000);
    effect->ChangePinType(0, 0, &format);
    ASSERT_EQ(effect->workLength, 1000);
    EXPECT_EQ(effect->blockAligned, 0);
    // The callback still answers 4096 as the block length, which would count as aligned; the 1000
    // samples given by the pin change are what must decide.
    effect->SetFirResolution(4096);
    EXPECT_EQ(effect->blockAligned, 0) << "the work buffers hold 1000 samples";

    // Latency N + N/2 = 6144 with the flat curve: the tone comes out after it.
    const std::vector<double> out = Run(Tone(20000), 1000);
    // Starts past sample 6144 to leave the tone time to settle, and 0.4 allows some margin below
    // its peak of 0.5.
    EXPECT_GT(Peak(out, 7000, 20000), 0.4);

    // 8192 is four times the resolution of 2048 set next, so alignment has to come back.
    format.SetBlockLength(8192);
    effect->ChangePinType(0, 0, &format);
    effect->SetFirResolution(2048);
    EXPECT_EQ(effect->blockAligned, 1);
    effect->Stop();
}

TEST_F(Brackets, NegativeSampleRatesAreIgnoredAndZeroIsKept)
{
    effect->SetSampleRate(-48000, 1);
    EXPECT_EQ(effect->sampleRate, 44100);
    // A refused rate must leave no trace: neither the host nor the editor hears of it.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(editor.calls.empty());
    effect->SetSampleRate(0, 1);
    EXPECT_EQ(effect->sampleRate, 0);
}

// The first blocks after a restart or a pin change carry the latency's
// silence, never the end of the previous run.
TEST_F(Brackets, NoStaleFirOutputAfterRestartOrPinChange)
{
    // Two ways to begin anew without making a new effect: a stop and start, and a pin change while
    // running.
    const std::function<void(PlugIn&)> restarts[] = {
        [](PlugIn& e) {
            e.Stop();
            e.Start();
        },
        [](PlugIn& e) {
            PinFormat format{};
            format.SetFormat(format::kFloat64);
            format.SetBlockLength(1000);
            e.ChangePinType(0, 0, &format);
        },
    };
    for (const auto& restart : restarts) {
        Remake();
        blockLength = 1000;
        effect->Start();
        // 10000 samples are more than the 6144 of latency, so the tone is already coming out when
        // the restart happens and there is something stale to replay.
        Run(Tone(10000), 1000);
        restart(*effect);
        // 6000 samples end before the latency of 6144 does, so the whole output has to be silent.
        const std::vector<double> out = Run(Tone(6000), 1000);
        // The flat kernel's taps away from its centre are below 1e-12, so the
        // latency period stays below 1e-8 for a tone of 0.5; a replay of the
        // previous run would bring back that tone.
        EXPECT_LT(Peak(out, 0, 6000), 1e-8) << "6144 samples of latency come first";
        effect->Stop();
    }
}

std::vector<double> CutLine(const IirState* filter)
{
    std::vector<double> line(8);
    IirGetDelayLine(filter, line.data());
    return line;
}

bool AtRest(const IirState* filter)
{
    const std::vector<double> line = CutLine(filter);
    // Compares with exact zero on purpose: a delay line that has merely decayed does not count as
    // reset.
    return std::all_of(line.begin(), line.end(), [](double v) { return v == 0.0; });
}

TEST_F(Brackets, ACutFilterSwitchedOnStartsFromRestThroughEveryLoader)
{
    // The lambdas capture the fixture and look up its effect when called, so they act on the
    // effect that Remake makes in the loop, not on the one alive when this table is built.
    const struct {
        const char* name;
        std::function<void()> switchOn;
    } loaders[] = {
        {"routine", [this] { effect->SetCutFilters(1, 1); }},
        {"state chunk",
         [this] {
             effect->SetCutFilters(1, 1);
             // Empties the chunk and later rewinds chunkRead, so that LoadState reads this save
             // from its first byte. The save is made with both cuts on and loaded with both off,
             // so the load itself has to turn the switches on.
             chunk.clear();
             effect->SaveState();
             effect->SetCutFilters(0, 0);
             chunkRead = 0;
             effect->LoadState();
         }},
        {"setup record",
         [this] {
             // Starts from the effect's present settings, so that applying the record changes
             // nothing but the two cuts.
             SetupRecord record = effect->PresentSetup();
             record.highCut = 1;
             record.lowCut = 1;
             effect->ApplySetup(record);
         }},
    };
    for (const auto& loader : loaders) {
        SCOPED_TRACE(loader.name);
        Remake();
        effect->SetCutFilters(1, 1);
        effect->Start();
        // Fills the delay lines of channel 0 while both cuts run; the other channels get no
        // samples, which is why only channel 0 is examined.
        Run(Tone(3000), 1000);
        effect->SetCutFilters(0, 0);
        // Switching off leaves the old samples in the delay lines. Without this precondition the
        // checks for rest after switching on would prove nothing.
        ASSERT_FALSE(AtRest(effect->channels[0].highCutFilter));
        ASSERT_FALSE(AtRest(effect->channels[0].lowCutFilter));
        loader.switchOn();
        EXPECT_EQ(effect->highCut, 1);
        EXPECT_EQ(effect->lowCut, 1);
        EXPECT_TRUE(AtRest(effect->channels[0].highCutFilter));
        EXPECT_TRUE(AtRest(effect->channels[0].lowCutFilter));
        effect->Stop();
    }
}

TEST_F(Brackets, CutSwitchesAreClampedAndOnlyTurningOnResets)
{
    // Out-of-range switches are limited to 0 and 1: the 5 becomes 1 and the -2 becomes 0.
    effect->SetCutFilters(5, -2);
    EXPECT_EQ(effect->highCut, 1);
    EXPECT_EQ(effect->lowCut, 0);
    // The call above did turn a cut on, so its bracket is dropped from the log before the same
    // settings are applied again.
    ClearCalls();
    effect->SetCutFilters(1, 0);
    EXPECT_TRUE(calls.empty()) << "nothing switched on: no reset, no bracket";
}

}  // namespace
}  // namespace velmora::testing
