/*
 * Calls the host's command functions directly and checks how presets, setup files and state chunks
 * travel into the effect and back out. The fixture first prepares a private plug-in copy, its
 * preset folder and a short six-channel input. A typical test then saves a user preset or writes a
 * file, runs the process command on that input, and looks at the exit code, the summary text and
 * the saved files. Audio results are judged by the compare command, stored settings byte for byte
 * or after decoding. One test goes round the commands and talks to the effect through its
 * parameters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "host/cli/commands.h"
#include "host/effect_runner.h"
#include "host/preset_list.h"
#include "presets/builtin_curves.h"
#include "presets/setup_file.h"
#include "tests/host/host_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/plugin_path.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;
using velmora::testing::ReadBytes;
using velmora::testing::RunHostCommand;

// The order matters: a name's position here is its slot number and also its index in
// kBuiltInCurves, so "Low Boost" is slot 1 and goes with kBuiltInCurves[1]. User presets follow
// from slot 4.
const char* const kBuiltInNames[] = {"Comb Curve", "Low Boost", "High Boost", "Mid Cut"};
// Thirty bands with whole, negative and fractional gains. The last one is nonzero, so a curve cut
// short on its way through text, file or effect compares unequal.
const CurveDb kUserCurve = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, -1, -2, -3, -4, -5,
                            -6, -7, -8, -9, -10, 0.5, 1.5, 2.5, 3.5, 4.5, 0, 0, 0, 0, 12};

// Builds the comma-separated list that the curve options take.
std::string CurveText(const CurveDb& curve)
{
    std::ostringstream text;
    // Seventeen significant digits bring any double back unchanged from decimal text. The tests
    // compare curves with == and files byte for byte, so a shorter form could make them fail on
    // rounding alone.
    text.precision(17);
    for (size_t band = 0; band < curve.size(); ++band)
        text << (band == 0 ? "" : ",") << curve[band];
    return text.str();
}

// Reads in the machine's own byte order and does not check the range. Callers assert the chunk's
// size before they use it.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value = 0;
    // Copying the bytes avoids reading an int32_t through a pointer that may not be aligned for
    // it.
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Every test runs its own copy of the plug-in beside an empty "Preset
// KORALIN" folder, which the effect then takes as its preset folder, so that
// it holds only what the test puts there.
class PresetsAndSetups : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = velmora::testing::CopyPluginInto(folder);
        // The folder has to be there before a command loads the plug-in copy, because the effect
        // looks for its presets when it is made.
        std::filesystem::create_directory(folder.Path("Preset KORALIN"));
        // Generating audio needs no effect, hence the false for withPlugin. 0.05 s at 44100 Hz is
        // 2205 frames, and six channels let every per-channel option from 1 to 6 be used.
        const CommandResult made = Run(RunGenerate, {folder.Path("in.wav"), "--seconds", "0.05", "--channels", "6",
                                                     "--rate", "44100", "--format", "float32"},
                                       false);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its input.
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        input = folder.Path("in.wav");
    }

    // Without the plug-in the command gets an empty path. That serves generate and compare, which
    // work on audio files alone.
    CommandResult Run(int (*command)(Arguments&), std::vector<std::string> words, bool withPlugin = true)
    {
        return RunHostCommand(command, std::move(words), withPlugin ? plugin : std::string());
    }

    // The processing options of every run: short blocks keep the runs quick.
    CommandResult Process(const std::string& output, std::vector<std::string> options)
    {
        // The input and output paths come first and the test's own options are appended. The
        // output name is relative to the temporary folder, but any path among the options must
        // already be complete.
        std::vector<std::string> words = {input, folder.Path(output), "--block", "512"};
        words.insert(words.end(), options.begin(), options.end());
        return Run(RunProcess, words);
    }

    // Returns void because ASSERT_EQ needs that. A failed save ends this helper but not the
    // calling test, which goes on and reports its own mismatches as well.
    void SaveUserCurve(const std::string& name, const CurveDb& curve)
    {
        const CommandResult saved = Run(RunPresets, {"--save", name, "--curve", CurveText(curve)});
        ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    }

    // Uses EXPECT because a function with a return value cannot contain ASSERT. After a failed
    // decode the caller still gets a record, so further mismatches in it are consequences of the
    // first failure.
    SetupRecord ReadSetup(const std::string& name)
    {
        const std::vector<uint8_t> bytes = ReadBytes(folder.Path(name));
        EXPECT_EQ(bytes.size(), kSetupFileSize);
        SetupRecord record;
        EXPECT_TRUE(DecodeSetupFile(bytes.data(), bytes.size(), record));
        return record;
    }

    velmora::testing::TempFolder folder;
    // Path of the copy in the temporary folder, not of the built plug-in.
    std::string plugin;
    std::string input;
};

TEST_F(PresetsAndSetups, ThePresetsCommandListsTheFourBuiltInsFirstThenTheFolder)
{
    SaveUserCurve("Vocal", kUserCurve);
    const CommandResult listed = Run(RunPresets, {});
    ASSERT_EQ(listed.exitCode, 0) << listed.errors;
    std::istringstream lines(listed.output);
    std::string line;
    std::getline(lines, line);
    // The first line of the listing names the folder the presets come from, which shows that the
    // copy found its own folder.
    EXPECT_NE(line.find(std::filesystem::path(folder.Path("Preset KORALIN")).string()), std::string::npos) << line;
    // The second line is read and passed over, so that the loop starts at slot 0.
    std::getline(lines, line);
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(std::getline(lines, line));
        std::istringstream fields(line);
        int number = -1;
        fields >> number;
        EXPECT_EQ(number, slot);
        EXPECT_NE(line.find(kBuiltInNames[slot]), std::string::npos) << line;
        EXPECT_NE(line.find("(built in)"), std::string::npos) << line;
    }
    ASSERT_TRUE(std::getline(lines, line));
    // The single user preset takes the slot after the four built-ins. The two blanks are part of
    // the expected column layout.
    EXPECT_NE(line.find("4  Vocal"), std::string::npos) << line;
    EXPECT_NE(line.find("Vocal.prs"), std::string::npos) << line;
    // A further line would mean that the folder held something the test did not put there.
    EXPECT_FALSE(std::getline(lines, line)) << line;
}

TEST_F(PresetsAndSetups, ABuiltInNameOrAPathIsNoUserPresetName)
{
    for (const char* name : {"Low Boost", "a/b", "", "c:d"}) {
        SCOPED_TRACE(name);
        // These refusals end with exit code 1, whereas an unknown name given to the process
        // command ends with 2.
        EXPECT_EQ(Run(RunPresets, {"--save", name, "--curve", CurveText(kUserCurve)}).exitCode, 1);
    }
    // Checked once after the loop, so a file left behind by any of the refused saves is caught.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("Preset KORALIN")));
}

// The host lists its table with the presets code; the effect builds its own
// when it is made. Selecting every slot through parameter 6 and reading the
// curve back through parameter 7 shows that both are the same table, and a
// slot one past the end, clamped by the effect to its last, that both have
// the same length.
TEST_F(PresetsAndSetups, TheHostsPresetTableIsTheEffects)
{
    // Both presets must be on disk before the list is loaded and the effect is made, since each
    // reads the folder for itself.
    SaveUserCurve("Vocal", kUserCurve);
    // The first band is 0.25 and the other twenty-nine are zero, which sets this curve clearly
    // apart from "Vocal".
    SaveUserCurve("Flat-ish", CurveDb{0.25});
    PluginModule module;
    std::string error;
    ASSERT_TRUE(module.Open(plugin, &error)) << error;
    PresetList list;
    ASSERT_TRUE(list.Load(module, &error)) << error;
    // Four built-ins and the two presets just saved.
    ASSERT_EQ(list.Entries().size(), 6u);
    Host host;
    void* effect = host.CreateEffect(module);
    ASSERT_NE(effect, nullptr);
    const EffectSlots slots(effect);
    // From here on the checks are EXPECTs, so a mismatch does not leave the test before
    // DestroyEffect.
    for (const PresetEntry& entry : list.Entries()) {
        SCOPED_TRACE(entry.name);
        int32_t slot = entry.slot;
        slots.SetParameter(parameter::kPreset, &slot);
        // Starts at -1, which is no slot, so a call that writes nothing cannot look like a match.
        int32_t selected = -1;
        slots.GetParameter(parameter::kPreset, &selected);
        EXPECT_EQ(selected, entry.slot);
        CurveDb curve{};
        slots.GetParameter(parameter::kCurve, curve.data());
        EXPECT_EQ(curve, entry.curveDb);
    }
    // With six entries the slots run from 0 to 5. This asks for 6 and expects 5 back. An effect
    // with a longer table would keep the 6, one with a shorter table would answer less than 5.
    int32_t pastTheEnd = static_cast<int32_t>(list.Entries().size());
    slots.SetParameter(parameter::kPreset, &pastTheEnd);
    int32_t selected = -1;
    slots.GetParameter(parameter::kPreset, &selected);
    EXPECT_EQ(selected, pastTheEnd - 1);
    host.DestroyEffect(module, effect);
}

// A preset gives its channel the preset's curve: the output is the one the
// same curve written through parameter 7 gives, and the saved chunk names
// the preset's slot for that channel only.
TEST_F(PresetsAndSetups, APresetByNameGivesItsChannelThePresetsCurve)
{
    SaveUserCurve("Vocal", kUserCurve);
    // The options count channels from 1, the chunk from 0: --preset-2 shows up in the channel
    // block with index 1.
    const CommandResult byName = Process("named.wav", {"--preset-2", "Low Boost", "--preset-5", "Vocal", "--algorithm",
                                                       "biquad", "--state-out", folder.Path("named.chunk")});
    ASSERT_EQ(byName.exitCode, 0) << byName.errors;
    EXPECT_NE(byName.output.find("channel presets: 1 none, 2 \"Low Boost\", 3 none, 4 none, 5 \"Vocal\", 6 none"),
              std::string::npos)
        << byName.output;
    // The same two curves are given as numbers on the same channels, with no preset involved.
    const CommandResult byCurve = Process("curves.wav", {"--curve-2", CurveText(kBuiltInCurves[1].gainsDb),
                                                         "--curve-5", CurveText(kUserCurve), "--algorithm", "biquad"});
    ASSERT_EQ(byCurve.exitCode, 0) << byCurve.errors;
    ASSERT_EQ(Process("flat.wav", {"--algorithm", "biquad"}).exitCode, 0);

    // The same coefficients run on the same samples: no difference at all.
    EXPECT_EQ(Run(RunCompare, {folder.Path("named.wav"), folder.Path("curves.wav"), "--tolerance", "0"}, false)
                  .exitCode,
              0);
    // Guards against an empty success: if both runs ignored their curves, they would agree with
    // each other and also with this flat one.
    EXPECT_EQ(Run(RunCompare, {folder.Path("named.wav"), folder.Path("flat.wav")}, false).exitCode, 1);

    const std::vector<uint8_t> chunk = ReadBytes(folder.Path("named.chunk"));
    ASSERT_EQ(chunk.size(), 1592u);
    // -99 marks a channel without a preset. 1 is the slot of "Low Boost" and 4 that of "Vocal",
    // the first after the built-ins.
    const int32_t expected[6] = {-99, 1, -99, -99, 4, -99};
    // Channel blocks are 252 bytes apart, and the preset index stands at the start of a block and
    // again 248 bytes into it. For the second channel that is bytes 252 and 500. Both copies must
    // agree.
    for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(Int32At(chunk, 252 * c), expected[c]) << "channel " << c + 1;
        EXPECT_EQ(Int32At(chunk, 252 * c + 248), expected[c]) << "channel " << c + 1;
    }
}

TEST_F(PresetsAndSetups, AnUnknownPresetIsAUsageErrorThatListsTheNames)
{
    SaveUserCurve("Vocal", kUserCurve);
    for (const char* option : {"--preset", "--preset-3"}) {
        SCOPED_TRACE(option);
        // "Vocals" is one letter longer than the saved name, so a lookup by prefix or nearest
        // match would wrongly succeed.
        const CommandResult run = Process("never.wav", {option, "Vocals"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.errors.find(std::string(option) + ": no preset named \"Vocals\""), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("\"Comb Curve\", \"Low Boost\", \"High Boost\", \"Mid Cut\", \"Vocal\""),
                  std::string::npos)
            << run.errors;
        // The name is rejected before an output file is created.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("never.wav")));
    }
}

// What one run saves, a fresh run given that file saves again, byte for
// byte: the setup file and the effect's chunk alike.
TEST_F(PresetsAndSetups, ASavedSetupFileGivesAFreshEffectTheSameSetting)
{
    SaveUserCurve("Vocal", kUserCurve);
    // Mixes the ways a channel gets its curve: a built-in preset, a user preset and plain numbers.
    // Channels 2, 3 and 5 stay as they are.
    const CommandResult first =
        Process("first.wav", {"--preset-1", "Mid Cut", "--preset-4", "Vocal", "--curve-6", CurveText(CurveDb{-3, 3}),
                              "--algorithm", "biquad", "--gain", "-4.5", "--high-cut", "--save-setup",
                              folder.Path("first.dat"), "--state-out", folder.Path("first.chunk")});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    // No algorithm, gain or preset is given here, so whatever matches the first run must have come
    // out of the setup file.
    const CommandResult second = Process("second.wav", {"--setup", folder.Path("first.dat"), "--save-setup",
                                                        folder.Path("second.dat"), "--state-out",
                                                        folder.Path("second.chunk")});
    ASSERT_EQ(second.exitCode, 0) << second.errors;
    EXPECT_EQ(ReadBytes(folder.Path("second.dat")), ReadBytes(folder.Path("first.dat")));
    EXPECT_EQ(ReadBytes(folder.Path("second.chunk")), ReadBytes(folder.Path("first.chunk")));
    EXPECT_EQ(Run(RunCompare, {folder.Path("first.wav"), folder.Path("second.wav"), "--tolerance", "0"}, false)
                  .exitCode,
              0);

    // Two equal files could still both be wrong, so the first is decoded and held against the
    // options that made it.
    const SetupRecord saved = ReadSetup("first.dat");
    EXPECT_EQ(saved.algorithm, 1);
    // No option set the FIR length. 4096 is the default, and it is stored even though the biquad
    // algorithm is in use.
    EXPECT_EQ(saved.firLength, 4096);
    EXPECT_EQ(saved.masterGainDb, -4.5);
    EXPECT_EQ(saved.highCut, 1);
    EXPECT_EQ(saved.lowCut, 0);
    EXPECT_EQ(saved.channels[0].presetIndex, 3);
    EXPECT_EQ(saved.channels[0].curve, kBuiltInCurves[3].gainsDb);
    EXPECT_EQ(saved.channels[3].presetIndex, 4);
    EXPECT_EQ(saved.channels[3].curve, kUserCurve);
    // A curve given as numbers belongs to no slot, so the index stays at -99 while the curve
    // itself is stored.
    EXPECT_EQ(saved.channels[5].presetIndex, -99);
    EXPECT_EQ(saved.channels[5].curve, (CurveDb{-3, 3}));
    EXPECT_NE(second.output.find("latency 0 samples"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("biquad"), std::string::npos) << second.output;
}

// A setup file can carry what no other option reaches: the current
// channel, link, the analyser floor, channel-bypass flags, the low cut,
// preset indices as read, the groups and the display switches. The effect
// takes them all, without an editor window too, and saves them back.
TEST_F(PresetsAndSetups, EveryFieldOfASetupFileReachesTheEffect)
{
    // Most fields set below are given values other than zero, so that one lost on the way is
    // noticed.
    SetupRecord record;
    record.currentIndex = 2;
    record.algorithm = 0;
    record.firLength = 512;
    // Curve and index are set as a matching pair, both for the built-in in slot 2.
    record.channels[1].curve = kBuiltInCurves[2].gainsDb;
    record.channels[1].presetIndex = 2;
    record.channels[3].channelBypass = 1;
    record.channels[4].curve = CurveDb{0, 0, 0, 18, -18};
    record.bypass = 1;
    record.linkBands = 1;
    record.lowCut = 1;
    record.masterGainDb = 7.5;
    record.fftFloorDb = -120;
    record.groupA.count = 2;
    record.groupA.members[0] = 0;
    record.groupA.members[1] = 4;
    record.groupB.count = 1;
    record.groupB.members[0] = 2;
    record.displaySwitches[0] = 1;
    record.displaySwitches[3] = 1;
    uint8_t bytes[kSetupFileSize];
    EncodeSetupFile(record, bytes);
    velmora::testing::WriteBytes(folder.Path("made.dat"), std::vector<uint8_t>(bytes, bytes + sizeof bytes));

    const CommandResult run = Process("out.wav", {"--setup", folder.Path("made.dat"), "--save-setup",
                                                  folder.Path("back.dat"), "--state-out", folder.Path("back.chunk")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const SetupRecord back = ReadSetup("back.dat");
    EXPECT_EQ(back.currentIndex, 2);
    EXPECT_EQ(back.algorithm, 0);
    EXPECT_EQ(back.firLength, 512);
    // Compares all six channels, including those left at their defaults, so a value that lands in
    // the wrong channel shows up too.
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(back.channels[c].curve, record.channels[c].curve);
        EXPECT_EQ(back.channels[c].presetIndex, record.channels[c].presetIndex);
        EXPECT_EQ(back.channels[c].channelBypass, record.channels[c].channelBypass);
    }
    EXPECT_EQ(back.bypass, 1);
    EXPECT_EQ(back.linkBands, 1);
    // Low cut is on and high cut off, so an exchange of the two flags cannot pass.
    EXPECT_EQ(back.highCut, 0);
    EXPECT_EQ(back.lowCut, 1);
    EXPECT_EQ(back.masterGainDb, 7.5);
    EXPECT_EQ(back.fftFloorDb, -120);
    EXPECT_EQ(back.groupA.count, 2);
    EXPECT_EQ(back.groupA.members[1], 4);
    EXPECT_EQ(back.groupB.count, 1);
    EXPECT_EQ(back.groupB.members[0], 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.displaySwitches[i], record.displaySwitches[i]) << i;

    const std::vector<uint8_t> chunk = ReadBytes(folder.Path("back.chunk"));
    ASSERT_EQ(chunk.size(), 1592u);
    // With 252 bytes to a channel, this is byte 1000, the bypass flag of the fourth channel. The
    // next line reads byte 500, the second channel's preset index. Byte 1572 lies behind the six
    // channel blocks, which end at 1512.
    EXPECT_EQ(Int32At(chunk, 252 * 3 + 244), 1);
    EXPECT_EQ(Int32At(chunk, 252 * 1 + 248), 2);
    EXPECT_EQ(Int32At(chunk, 1572), 1);
    // FIR 512 with blocks of 512: N/2, plus 8 for the bypassed low cut.
    EXPECT_NE(run.output.find("FIR 512"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("latency 264 samples"), std::string::npos) << run.output;
}

TEST_F(PresetsAndSetups, AMissingOrForeignSetupFileStopsTheRun)
{
    // This file can be opened and read, so the run has to stop because of its contents. The other
    // name stands for a file that is not there.
    velmora::testing::WriteBytes(folder.Path("foreign.dat"), std::vector<uint8_t>(1640, 'K'));
    for (const std::string name : {"missing.dat", "foreign.dat"}) {
        SCOPED_TRACE(name);
        const CommandResult run = Process("never.wav", {"--setup", folder.Path(name)});
        EXPECT_EQ(run.exitCode, 1);
        // The message must name the file, so that the user can tell which path failed.
        EXPECT_NE(run.errors.find(folder.Path(name)), std::string::npos) << run.errors;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("never.wav")));
    }
}

// The chunk as a host project keeps it: a chunk given to one run comes back
// from it unchanged, also one the effect did not write itself.
TEST_F(PresetsAndSetups, TheSavedChunkGoesInAndComesBackByteForByte)
{
    // Built by the host's own code, so the first comparison does not depend on anything the effect
    // wrote earlier.
    StateChunk made;
    made.SetPresetIndex(0, 2);
    made.SetCurve(0, kBuiltInCurves[2].gainsDb);
    made.SetCurve(3, CurveDb{-18, 0, 18});
    made.SetChannelBypass(4, 1);
    made.SetLowCut(1);
    velmora::testing::WriteBytes(folder.Path("made.chunk"), made.Bytes());
    ASSERT_EQ(Process("a.wav", {"--state-in", folder.Path("made.chunk"), "--state-out", folder.Path("a.chunk")})
                  .exitCode,
              0);
    // Compared with the bytes made here and not with the file, so a faulty write of the input file
    // would show as well.
    EXPECT_EQ(ReadBytes(folder.Path("a.chunk")), made.Bytes());

    // The second pass feeds in what the effect wrote itself, and the result is still measured
    // against the first chunk, so no drift can build up between passes.
    ASSERT_EQ(Process("b.wav", {"--state-in", folder.Path("a.chunk"), "--state-out", folder.Path("b.chunk")})
                  .exitCode,
              0);
    EXPECT_EQ(ReadBytes(folder.Path("b.chunk")), made.Bytes());
    EXPECT_EQ(Run(RunCompare, {folder.Path("a.wav"), folder.Path("b.wav"), "--tolerance", "0"}, false).exitCode,
              0);
    EXPECT_EQ(Process("c.wav", {"--state-in", folder.Path("missing.chunk")}).exitCode, 1);
}

}  // namespace
}  // namespace velmora::host::cli
