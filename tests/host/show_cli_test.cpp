/*
 * Runs the show command inside the test process and checks that the setting it prints, as text or
 * as JSON, is the one the given options, presets and setup files should produce for each channel.
 * Show passes the words on together with the plug-in path and hands back the exit code and both
 * texts. Where gains matter as numbers, Gains builds the curve option and JsonGains takes the
 * printed values back out; other checks look for exact phrases. Input and setup files that must
 * exist are made in a temporary folder before the command runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "presets/builtin_curves.h"
#include "presets/file_system.h"
#include "presets/setup_file.h"
#include "tests/host/host_command.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;

CommandResult Show(std::vector<std::string> words)
{
    return velmora::testing::RunHostCommand(RunShow, std::move(words), velmora::testing::PluginPath());
}

// The "gainsDb" array of one channel in the JSON form, as numbers.
std::vector<double> JsonGains(const std::string& json, int channel)
{
    std::smatch match;
    // The comma after the number keeps channel 1 from matching a longer number, and [^\[]* cannot
    // pass an opening bracket, so the first array after the channel is the one taken. A channel
    // that is not listed gives an empty vector, which is why callers assert 30 gains before they
    // index.
    const std::regex pattern("\\{\"channel\": " + std::to_string(channel) + ",[^\\[]*\"gainsDb\": \\[([^\\]]*)\\]");
    if (!std::regex_search(json, match, pattern))
        return {};
    std::vector<double> gains;
    std::string list = match[1].str();
    // stod reports how many characters it used, and the separators after them are skipped. In
    // "-3.5, 1.25" the first number uses 4 and the next starts at 6; after the last one
    // find_first_not_of returns npos, which ends the loop.
    for (size_t at = 0; at < list.size();) {
        size_t used = 0;
        gains.push_back(std::stod(list.substr(at), &used));
        at += used;
        at = list.find_first_not_of(", ", at);
    }
    return gains;
}

// Makes 30 comma-separated gains, the first band's followed by 29 equal ones. A first band that
// differs from the rest lets a test notice a shifted curve.
std::string Gains(double first, double rest)
{
    std::string text = std::to_string(first);
    for (int band = 1; band < 30; ++band)
        text += "," + std::to_string(rest);
    return text;
}

// The preset comes after the curves, as process applies them: channel 2
// shows the built-in curve exactly, the others the curve given.
TEST(ShowCommand, GivesEachChannelTheCurveAndPresetProcessWouldUse)
{
    const CommandResult shown =
        Show({"--json", "--curve", Gains(-3.5, 1.25), "--preset-2", "Low Boost", "--gain", "-4", "--high-cut"});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    const std::vector<double> lowBoost = JsonGains(shown.output, 2);
    ASSERT_EQ(lowBoost.size(), 30u) << shown.output;
    for (size_t band = 0; band < 30; ++band)
        EXPECT_EQ(lowBoost[band], kBuiltInCurves[1].gainsDb[band]) << "band " << band + 1;
    for (int channel : {1, 3, 6}) {
        const std::vector<double> given = JsonGains(shown.output, channel);
        ASSERT_EQ(given.size(), 30u) << channel;
        EXPECT_EQ(given[0], -3.5);
        EXPECT_EQ(given[29], 1.25);
    }
    EXPECT_NE(shown.output.find("{\"channel\": 2, \"preset\": \"Low Boost\""), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("{\"channel\": 1, \"preset\": null"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"masterGainDb\": -4,"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"highCut\": true,"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"lowCut\": false,"), std::string::npos) << shown.output;
}

TEST(ShowCommand, ListsOnlyTheChannelsOfTheFileGiven)
{
    velmora::testing::TempFolder folder;
    const std::string in = folder.Path("stereo.wav");
    const CommandResult made =
        velmora::testing::RunHostCommand(RunGenerate, {in, "--seconds", "0.01", "--channels", "2"}, std::string());
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    const CommandResult shown = Show({in, "--preset", "Mid Cut", "--algorithm", "biquad"});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_NE(shown.output.find("algorithm: biquad;"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("channel 2: preset \"Mid Cut\"\n"), std::string::npos) << shown.output;
    EXPECT_EQ(shown.output.find("channel 3"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("  19     1587.4   -8.20   -8.20\n"), std::string::npos) << shown.output;
}

// A setup file's fields reach the effect as process gives them; the shown
// setting is what the effect reports back, so a setup file saved from it
// holds the same curves.
TEST(ShowCommand, ShowsASetupFilesSetting)
{
    velmora::testing::TempFolder folder;
    SetupRecord record;
    record.algorithm = 1;
    record.masterGainDb = 7.5;
    record.bypass = 1;
    record.lowCut = 1;
    // Each channel gets a curve of its own, so a mix-up of channels would show. c counts from 0
    // and the output from 1: channel 4 is c = 3, which gives 3.0 in the first band and 3 - 29 x
    // 0.5 = -11.5 in the last.
    for (int c = 0; c < kChannelCount; ++c)
        for (int band = 0; band < kBandCount; ++band)
            record.channels[c].curve[static_cast<size_t>(band)] = c - band * 0.5;
    const std::string path = folder.Path("setting.dat");
    ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), path.c_str(), record));
    const CommandResult shown = Show({"--json", "--setup", path, "--channels", "4"});
    ASSERT_EQ(shown.exitCode, 0) << shown.errors;
    EXPECT_NE(shown.output.find("\"algorithm\": \"biquad\","), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"masterGainDb\": 7.5,"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"bypass\": true,"), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"lowCut\": true,"), std::string::npos) << shown.output;
    EXPECT_EQ(shown.output.find("{\"channel\": 5"), std::string::npos) << shown.output;
    const std::vector<double> fourth = JsonGains(shown.output, 4);
    ASSERT_EQ(fourth.size(), 30u) << shown.output;
    EXPECT_EQ(fourth[0], 3.0);
    EXPECT_EQ(fourth[29], 3.0 - 14.5);
}

TEST(ShowCommand, RefusesWhatProcessRefuses)
{
    // Exit code 2 answers a command line that asks for something impossible, 1 a file that cannot
    // be read. missing.dat is a relative path, so no such file may exist in the working directory.
    EXPECT_EQ(Show({"--preset", "No Such Preset"}).exitCode, 2);
    EXPECT_EQ(Show({"--channels", "7"}).exitCode, 2);
    EXPECT_EQ(Show({"a.wav", "b.wav"}).exitCode, 2);
    EXPECT_EQ(Show({"--setup", "missing.dat"}).exitCode, 1);
}

}  // namespace
}  // namespace velmora::host::cli
