// The effect's saved chunk and setup files: a random setting survives
// SaveState into a fresh instance's LoadState byte for byte, and random,
// empty and short chunks or setup files leave an effect that still works.
#include <cmath>
#include <random>

#include "host/effect_setting.h"
#include "host/validate/check_table.h"
#include "host/validate/levels.h"
#include "host/validate/parameter_values.h"
#include "host/validate/test_signal.h"
#include "presets/preset_table.h"
#include "presets/setup_file.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kStateGroup = "state";
constexpr int kStateBlock = 256;

// Every effect in these checks is built from the same configuration, so that two instances differ
// by what was loaded into them and not by their setup.
HostConfig StateConfig()
{
    HostConfig config;
    config.sampleRate = 44100;
    config.blockLength = kStateBlock;
    return config;
}

int StateRepeats(const ValidateOptions& options)
{
    return ForLevel<int>(options.level, {5, 20, 60, 150, 400});
}

// A chunk of values the effect's fields can hold: gains in range, presets
// built in or none, the flags 0 or 1, no groups.
StateChunk RandomValidChunk(std::mt19937& random)
{
    std::uniform_real_distribution<double> gain(-18.0, 18.0);
    StateChunk state;
    for (int c = 0; c < kChannels; ++c) {
        CurveDb curve;
        for (double& band : curve)
            band = gain(random);
        state.SetCurve(c, curve);
        // The draw runs from 0 to kBuiltInPresetCount, and taking 1 off makes room for the case of
        // no preset: a 0 becomes kNoPreset, a 1 becomes preset 0.
        const int32_t preset = static_cast<int32_t>(random() % (kBuiltInPresetCount + 1)) - 1;
        state.SetPresetIndex(c, preset < 0 ? chunk::kNoPreset : preset);
        state.SetChannelBypass(c, static_cast<int32_t>(random() % 2));
    }
    state.SetHighCut(static_cast<int32_t>(random() % 2));
    state.SetLowCut(static_cast<int32_t>(random() % 2));
    for (int s = 0; s < kDisplaySwitches; ++s)
        state.SetDisplaySwitch(s, static_cast<int32_t>(random() % 2));
    return state;
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// The effect after a bad input: blocks come out finite, the curves read
// back in range, and SaveState still gives a whole chunk.
std::string WorkingFault(ValidationEffect& effect)
{
    ChannelBlock input;
    ChannelBlock output;
    // Four blocks of 256 frames, starting at 0, 256, 512 and 768, form one continuous signal. The
    // callers start the effect beforehand.
    for (int b = 0; b < 4; ++b) {
        FillSignal(&input, kStateBlock, static_cast<int64_t>(b) * kStateBlock, INT64_MAX);
        const BlockFaults faults = effect.Run(input, &output);
        if (faults.nonFinite)
            return "the output is not finite";
    }
    for (int32_t channel = 1; channel <= kChannels; ++channel) {
        effect.SetInt(parameter::kCurrentChannel, channel);
        // With valid and exact both false, ReadBackFault checks only that the bands are finite and
        // within 18 dB. It ignores the index for a curve, so that stays unset.
        ParameterWrite probe;
        probe.kind = ValueKind::kCurve;
        const std::string fault = ReadBackFault(effect, probe, false);
        if (!fault.empty())
            return "channel " + std::to_string(channel) + ": " + fault;
    }
    // Only the length is judged here; after random input there is no known content to compare
    // with.
    const size_t saved = SaveEffectState(effect.HostSide(), effect.Slots()).size();
    return saved == chunk::kSize ? "" : "SaveState then gives " + std::to_string(saved) + " bytes";
}

void ChunkRoundTrips(const PluginModule& module, const ValidateOptions& options, Check& check)
{
    // The three checks seed their generators with seed, seed + 1 and seed + 2, so each has its own
    // repeatable sequence and a change to one does not shift the others.
    std::mt19937 random(options.seed);
    for (int r = 0; r < StateRepeats(options); ++r) {
        ValidationEffect first(module, StateConfig());
        // Ten random writes change the effect before the chunk is loaded. The test compares two
        // saves and not the save with that chunk, so whatever the first effect made of the values,
        // the second must reproduce.
        for (int w = 0; w < 10; ++w)
            Apply(first, RandomWrite(random));
        LoadEffectState(first.HostSide(), first.Slots(), RandomValidChunk(random).Bytes());
        const std::vector<uint8_t> saved = SaveEffectState(first.HostSide(), first.Slots());
        ValidationEffect second(module, StateConfig());
        LoadEffectState(second.HostSide(), second.Slots(), saved);
        const std::vector<uint8_t> again = SaveEffectState(second.HostSide(), second.Slots());
        check.CaseLazy(saved.size() == chunk::kSize && again == saved, [&] {
            // Ends at the first differing byte, or at the shorter length if one save is the start
            // of the other.
            size_t at = 0;
            while (at < saved.size() && at < again.size() && saved[at] == again[at])
                ++at;
            return "round " + std::to_string(r) + ": " + std::to_string(saved.size()) + " bytes saved, " +
                   std::to_string(again.size()) + " saved again, first difference at byte " + std::to_string(at);
        });
    }
}

void BadChunks(const PluginModule& module, const ValidateOptions& options, Check& check)
{
    std::mt19937 random(options.seed + 1);
    // The sizes are taken in turn, so 5 repeats reach only the first five, and 20 go through the
    // list twice and then take four more. A chunk of exactly kSize has the right length, so there
    // only its content is random.
    const size_t sizes[] = {0, 1, 4, 251, 1000, chunk::kSize - 1, chunk::kSize, chunk::kSize + 100};
    for (int r = 0; r < StateRepeats(options); ++r) {
        const size_t size = sizes[static_cast<size_t>(r) % std::size(sizes)];
        ValidationEffect effect(module, StateConfig());
        // Started before the load, so that the chunk reaches a running effect and WorkingFault can
        // process blocks straight after it.
        effect.Start();
        LoadEffectState(effect.HostSide(), effect.Slots(), RandomBytes(random, size));
        const std::string fault = WorkingFault(effect);
        check.Case(fault.empty(), "a random chunk of " + std::to_string(size) + " bytes: " + fault);
        effect.Stop();
    }
}

std::vector<uint8_t> EncodedSetting(ValidationEffect& effect)
{
    SetupRecord record;
    ReadEffectSetting(effect.HostSide(), effect.Slots(), &record);
    uint8_t bytes[kSetupFileSize];
    EncodeSetupFile(record, bytes);
    return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

// A setup file made from one effect and given to a fresh one reads back
// as the same file; random and short files are refused or leave a working
// effect.
void SetupFiles(const PluginModule& module, const ValidateOptions& options, Check& roundTrip, Check& bad)
{
    std::mt19937 random(options.seed + 2);
    for (int r = 0; r < StateRepeats(options); ++r) {
        ValidationEffect first(module, StateConfig());
        for (int w = 0; w < 10; ++w)
            Apply(first, RandomWrite(random));
        const std::vector<uint8_t> file = EncodedSetting(first);
        SetupRecord record;
        ValidationEffect second(module, StateConfig());
        // The record starts as the fresh effect's own setting, so a field that decoding leaves
        // alone is applied with the value the effect already has.
        ReadEffectSetting(second.HostSide(), second.Slots(), &record);
        const bool decoded = DecodeSetupFile(file.data(), file.size(), record);
        ApplyEffectSetting(second.HostSide(), second.Slots(), record);
        // decoded is tested first, so a refused file fails the round even if the two effects
        // happened to encode alike.
        roundTrip.Case(decoded && EncodedSetting(second) == file,
                       "round " + std::to_string(r) + ": the setup file read back differs");

        const size_t size = static_cast<size_t>(random() % (kSetupFileSize + 64));
        std::vector<uint8_t> junk = RandomBytes(random, size);
        const char magic[] = "KORALIN";
        // Even rounds put the marker at the front, up to 8 bytes with its closing zero, so that
        // DecodeSetupFile gets junk with that start as well as plain junk. A size of 5 takes just
        // the first five.
        for (size_t i = 0; i < sizeof magic && i < junk.size() && r % 2 == 0; ++i)
            junk[i] = static_cast<uint8_t>(magic[i]);
        ValidationEffect target(module, StateConfig());
        target.Start();
        SetupRecord over;
        ReadEffectSetting(target.HostSide(), target.Slots(), &over);
        // A refusal is a good result too: nothing is applied then, and the effect still has to
        // pass WorkingFault.
        if (DecodeSetupFile(junk.data(), junk.size(), over))
            ApplyEffectSetting(target.HostSide(), target.Slots(), over);
        const std::string fault = WorkingFault(target);
        bad.Case(fault.empty(), "a random setup file of " + std::to_string(size) + " bytes: " + fault);
        target.Stop();
    }
}

}  // namespace

void CheckState(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    auto started = Clock::now();
    Check chunkTrip(kStateGroup, "SaveState, a fresh LoadState, SaveState: the same bytes");
    ChunkRoundTrips(module, options, chunkTrip);
    table.Add(chunkTrip.Finish(SecondsSince(started)));

    started = Clock::now();
    Check badChunks(kStateGroup, "random, empty and short chunks leave a working effect");
    BadChunks(module, options, badChunks);
    table.Add(badChunks.Finish(SecondsSince(started)));

    started = Clock::now();
    Check setupTrip(kStateGroup, "a setup file read back into a fresh effect is the same file");
    Check badSetups(kStateGroup, "random and short setup files leave a working effect");
    SetupFiles(module, options, setupTrip, badSetups);
    // SetupFiles fills both checks in one loop, so they share one time.
    const double seconds = SecondsSince(started);
    table.Add(setupTrip.Finish(seconds));
    table.Add(badSetups.Finish(seconds));
}

}  // namespace velmora::host::validate
