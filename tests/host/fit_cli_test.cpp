/*
 * Runs the fit command on a small made-up measurement and checks what it answers, prints and
 * writes. The fixture puts the input files and a copy of the plug-in into a temporary folder, and
 * the tests pass command words to Fit() and read the results back. The gains are followed from the
 * printed table into the curves file, the setup file and the preset list. One test uses the show
 * command instead, to send an exported curve back in.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/cli/commands.h"
#include "host/cli/process_options.h"
#include "host/preset_list.h"
#include "presets/curve_exchange.h"
#include "presets/setup_file.h"
#include "tests/host/host_command.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;
using velmora::testing::ReadBytes;
using velmora::testing::RunHostCommand;
using velmora::testing::WriteBytes;

void WriteText(const std::string& path, const std::string& text)
{
    WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// The gains of the printed table, band 1 first.
std::vector<double> PrintedGains(const std::string& output)
{
    std::istringstream lines(output);
    std::string line;
    std::vector<double> gains;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        int band = 0;
        double centreHz = 0.0;
        double gainDb = 0.0;
        // A line counts as a table row only if it starts with three numbers and carries the next
        // band expected, so headings and summaries drop out. With four gains collected, only a row
        // for band 5 is taken; a missing row stops the collection there, and callers see too few
        // gains.
        if (fields >> band >> centreHz >> gainDb && band == static_cast<int>(gains.size()) + 1)
            gains.push_back(gainDb);
    }
    return gains;
}

// Every test runs its own copy of the plug-in, so that a saved preset lands
// in a folder of the test's own.
class FitCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = velmora::testing::CopyPluginInto(folder);
        // A device 6 dB down from 2 kHz up, as a measurement tool exports it.
        WriteText(folder.Path("measured.csv"), "frequency,spl\n20,0\n1600,0\n2000,-6\n20000,-6\n");
        WriteText(folder.Path("target.txt"), "GraphicEQ: 20 0; 100 3; 20000 3\n");
    }

    CommandResult Fit(std::vector<std::string> words) { return RunHostCommand(RunFit, std::move(words), plugin); }

    velmora::testing::TempFolder folder;
    std::string plugin;
};

TEST_F(FitCommand, CommandLinesAndTheirAnswers)
{
    const struct {
        std::vector<std::string> words;  // "@name": that file of the test's folder; "@": the folder
        int exitCode;
        const char* phrase;  // in stdout for exit 0, in stderr otherwise
    } cases[] = {
        {{"@measured.csv"}, 0, "residual"},
        {{"@measured.csv", "--algorithm", "biquad", "--max-gain", "3"}, 0, "within +-3 dB"},
        {{"@measured.csv", "--target", "@target.txt", "--fir-length", "1000"}, 0, "FIR 1024 taps"},
        {{}, 2, "expected 1 file name"},
        {{"@measured.csv", "--algorithm", "iir"}, 2, "neither fir nor biquad"},
        {{"@measured.csv", "--max-gain", "30"}, 2, "--max-gain"},
        {{"@measured.csv", "--rate", "0"}, 2, "--rate"},
        {{"@missing.csv"}, 1, "missing.csv"},
        {{"@measured.csv", "--target", "@missing.txt"}, 1, "missing.txt"},
        {{"@"}, 1, "folder"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        for (const std::string& word : c.words) {
            // The lone "@" is tested first because removing its marker would leave an empty file
            // name to look up.
            if (word == "@")
                words.push_back(folder.Folder());
            else
                words.push_back(word[0] == '@' ? folder.Path(word.substr(1)) : word);
        }
        const CommandResult result = Fit(words);
        // The empty command line has no first word to name its case by, and indexing it would be
        // out of bounds.
        SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0]);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.errors;
        const std::string& text = c.exitCode == 0 ? result.output : result.errors;
        EXPECT_NE(text.find(c.phrase), std::string::npos) << text;
    }
}

TEST_F(FitCommand, TheFitLiftsWhatTheDeviceLacks)
{
    const CommandResult result = Fit({folder.Path("measured.csv")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<double> gains = PrintedGains(result.output);
    // An assertion rather than an expectation, because the loops below index the gains and would
    // run past the end of a shorter table.
    ASSERT_EQ(gains.size(), 30u) << result.output;
    // 6 dB missing from 2 kHz (band 20) up, nothing below 1.6 kHz (band 19);
    // the printed gains have two decimals.
    for (size_t band = 0; band < 15; ++band)
        EXPECT_NEAR(gains[band], 0.0, 0.3) << "band " << band + 1;
    // Index 20 is band 21. Bands 16 to 20, around the step in the measurement, and the last two
    // bands are left without an expected value.
    for (size_t band = 20; band < 28; ++band)
        EXPECT_NEAR(gains[band], 6.0, 0.3) << "band " << band + 1;
}

TEST_F(FitCommand, TheFittedCurveReachesProcessAPresetAndASetupFile)
{
    const CommandResult result = Fit({folder.Path("measured.csv"), "--curves-out", folder.Path("fitted.txt"),
                                      "--setup-out", folder.Path("fitted.dat"), "--save-preset", "Fitted"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<double> printed = PrintedGains(result.output);
    ASSERT_EQ(printed.size(), 30u);

    std::array<CurveDb, kEffectChannels> curves{};
    std::string error;
    ASSERT_TRUE(ReadCurveFile(folder.Path("fitted.txt"), &curves, &error)) << error;
    SetupRecord setup;
    const std::vector<uint8_t> setupBytes = ReadBytes(folder.Path("fitted.dat"));
    ASSERT_TRUE(DecodeSetupFile(setupBytes.data(), setupBytes.size(), setup));
    // Opened from the same path the command was given, since the preset was saved through that
    // copy of the plug-in.
    PluginModule module;
    ASSERT_TRUE(module.Open(plugin, &error)) << error;
    PresetList list;
    ASSERT_TRUE(list.Load(module, &error)) << error;
    const int32_t slot = list.Find("Fitted");
    // Has to stop the test on failure: a negative slot cast to size_t in the loop below would
    // index far outside the entries.
    ASSERT_GE(slot, 0) << list.NamesText();

    // The tolerances follow from the rounding: two decimals are off by at most 0.005 and four by
    // at most 0.00005, so 0.006 covers table against curves file, and 1e-4 covers curves file
    // against setup file.
    for (size_t band = 0; band < 30; ++band) {
        // The table prints two decimals, the curves file four; the setup file
        // and the preset hold the gains themselves.
        EXPECT_NEAR(curves[0][band], printed[band], 0.006) << "band " << band + 1;
        EXPECT_NEAR(curves[5][band], printed[band], 0.006) << "every channel";
        EXPECT_NEAR(setup.channels[0].curve[band], curves[0][band], 1e-4) << "band " << band + 1;
        EXPECT_EQ(setup.channels[5].curve[band], setup.channels[0].curve[band]);
        EXPECT_EQ(list.Entries()[static_cast<size_t>(slot)].curveDb[band], setup.channels[0].curve[band]);
    }
}

TEST_F(FitCommand, ACurveExportedByShowComesBackThroughCurves)
{
    // Steps of 7 modulo 25 give the first 25 bands different values, so a shifted or swapped band
    // changes the text. Band 0 gives -12.25, band 1 -5.25 and band 7 12.25, the two extremes being
    // bands 0 and 7; the fraction is appended as text, so it moves negative gains further down.
    std::string curve;
    for (int band = 0; band < 30; ++band)
        curve += (band == 0 ? "" : ",") + std::to_string((band * 7) % 25 - 12) + ".25";
    for (const char* format : {"graphiceq", "csv"}) {
        SCOPED_TRACE(format);
        const CommandResult exported =
            RunHostCommand(RunShow, {"--curve-2", curve, "--export", format, "--channel", "2"}, plugin);
        ASSERT_EQ(exported.exitCode, 0) << exported.errors;
        WriteText(folder.Path("exported.txt"), exported.output);
        const CommandResult again =
            RunHostCommand(RunShow, {"--curves", folder.Path("exported.txt"), "--export", format}, plugin);
        ASSERT_EQ(again.exitCode, 0) << again.errors;
        // Text is compared with text, so no tolerance is needed: a band altered while being read
        // back through --curves shows as a different export.
        EXPECT_EQ(again.output, exported.output);
    }
}

TEST_F(FitCommand, ThePictureIsAPngOfThePlot)
{
    const CommandResult result = Fit({folder.Path("measured.csv"), "--png", folder.Path("fit.png")});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::vector<uint8_t> png = ReadBytes(folder.Path("fit.png"));
    // The checks below read up to byte 23: 8 bytes of signature, 4 of chunk length, 4 of chunk
    // type, then width and height.
    ASSERT_GT(png.size(), 24u);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), png.begin()));
    // IHDR: width and height, big-endian, from byte 16.
    const auto word = [&](size_t at) {
        // Each byte is widened to unsigned before its shift, as a plain int would reach its sign
        // bit for a top byte of 0x80 or more. A width of 640 is stored as 00 00 02 80 and comes
        // out as 2 * 256 + 128.
        return static_cast<uint32_t>(png[at]) << 24 | static_cast<uint32_t>(png[at + 1]) << 16 |
               static_cast<uint32_t>(png[at + 2]) << 8 | png[at + 3];
    };
    EXPECT_EQ(word(16), 640u);
    EXPECT_EQ(word(20), 360u);
}

}  // namespace
}  // namespace velmora::host::cli
