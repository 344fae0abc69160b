/*
 * Calls the response and analyse command functions directly with word lists and judges them by
 * exit code and by the CSV or PNG file they leave in the test's temporary folder. The CSV goes
 * through ReadCsv and is compared row by row; pictures are read back and checked for their size or
 * for the frequency of the analyser's peak. The fixture brackets each test with the start and stop
 * of the canvas system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "tests/host/host_command.h"
#include "tests/host/picture_checks.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/gallery/gallery.h"
#include "widgets/platform/canvas.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;

// Thirty gains in dB, one per band in order. Index 13, counted from zero, is the +12 peak that the
// staircase check below looks for.
constexpr const char* kStrongCurve = "6,6,3,0,-3,-6,-9,-6,-3,0,3,6,9,12,9,6,3,0,-3,-6,-9,-12,-9,-6,-3,0,3,6,3,0";

CommandResult RunCommand(int (*command)(Arguments&), std::vector<std::string> words)
{
    return velmora::testing::RunHostCommand(command, std::move(words), velmora::testing::PluginPath());
}

// One table row in the order of the CSV header: the staircase of band gains, the smooth target,
// and the response the filter really gives.
struct CsvRow {
    double hz;
    double band;
    double smooth;
    double measured;
};

// A file that cannot be opened fails the header check and gives no rows. That check does not stop
// the test, so callers compare row counts themselves.
std::vector<CsvRow> ReadCsv(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "frequency_hz,band_db,smooth_db,measured_db");
    std::vector<CsvRow> rows;
    while (std::getline(file, line)) {
        // Stream extraction would stop at a comma, so commas become spaces before the four numbers
        // are read.
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        CsvRow row{};
        fields >> row.hz >> row.band >> row.smooth >> row.measured;
        rows.push_back(row);
    }
    return rows;
}

class DisplayCommands : public ::testing::Test {
protected:
    void SetUp() override { token = platform::StartCanvasSystem(); }
    void TearDown() override { platform::StopCanvasSystem(token); }

    // The name is fixed, so a test can hold one sine file at a time.
    std::string SineFile(double hz, double seconds)
    {
        const std::string path = folder.Path("sine.wav");
        velmora::testing::WriteSineFile(path, hz, seconds);
        return path;
    }

    velmora::testing::TempFolder folder;
    std::uintptr_t token = 0;
};

TEST_F(DisplayCommands, ResponseTableFollowsTheGridAndTheSetting)
{
    struct Case {
        const char* name;
        std::vector<std::string> words;
        size_t rows;
    };
    // The counts fit a grid of 198 equal logarithmic steps from 22 Hz to 22 kHz, cut at half the
    // sample rate. At 32000 the limit of 16 kHz lies 188.9 steps up, which leaves points 0 to 188,
    // or 189 rows.
    const Case cases[] = {{"fir 44.1k", {}, 199},
                          {"biquad 32k", {"--algorithm", "biquad", "--rate", "32000"}, 189},
                          {"fir 256 22.05k", {"--fir-length", "256", "--rate", "22050"}, 179}};
    for (const Case& c : cases) {
        const std::string csv = folder.Path("flat.csv");
        std::vector<std::string> words = c.words;
        words.insert(words.end(), {"--csv", csv});
        const CommandResult result = RunCommand(RunResponse, words);
        ASSERT_EQ(result.exitCode, 0) << c.name << ": " << result.errors;
        const std::vector<CsvRow> rows = ReadCsv(csv);
        // This has to stop the test on a mismatch, because front() below needs at least one row.
        ASSERT_EQ(rows.size(), c.rows) << c.name;
        EXPECT_NEAR(rows.front().hz, 22.0, 1e-3);
        // A flat curve without cut filters: all three at 0 dB (the flat
        // kernel's rounding is far below the CSV's six decimals).
        for (const CsvRow& row : rows) {
            ASSERT_EQ(row.band, 0.0) << c.name << " " << row.hz;
            ASSERT_EQ(row.smooth, 0.0) << c.name << " " << row.hz;
            ASSERT_NEAR(row.measured, 0.0, 1e-6) << c.name << " " << row.hz;
        }
    }
}

TEST_F(DisplayCommands, ResponseOfACurveWithTheHighCut)
{
    const std::string plain = folder.Path("plain.csv");
    const std::string cut = folder.Path("cut.csv");
    // This run shows channel 3 and the next one the default channel. Their agreement within 0.01
    // dB below therefore also shows that --curve reaches channel 3.
    ASSERT_EQ(RunCommand(RunResponse, {"--curve", kStrongCurve, "--csv", plain, "--channel", "3"}).exitCode, 0);
    ASSERT_EQ(RunCommand(RunResponse, {"--curve", kStrongCurve, "--high-cut", "--csv", cut}).exitCode, 0);
    const std::vector<CsvRow> without = ReadCsv(plain);
    const std::vector<CsvRow> with = ReadCsv(cut);
    ASSERT_EQ(without.size(), with.size());
    for (size_t i = 0; i < with.size(); ++i) {
        // Between 100 Hz and 10 kHz the FIR follows its target to a dB or so and the high cut changes nothing.
        if (with[i].hz > 100.0 && with[i].hz < 10000.0) {
            EXPECT_NEAR(with[i].measured, with[i].smooth, 1.5) << with[i].hz;
            EXPECT_NEAR(with[i].measured, without[i].measured, 0.01) << with[i].hz;
        }
    }
    // The 20 kHz low-pass shows at the top of the axis.
    EXPECT_LT(with.back().measured, without.back().measured - 3.0);
    // Band 13 (500 Hz) is at +12 dB in the staircase.
    for (const CsvRow& row : with) {
        // The window lies inside one step of the staircase, so the gain can be compared exactly.
        // Grid points are about 3.5 % apart, so two rows fall between 480 and 520 Hz.
        if (row.hz > 480.0 && row.hz < 520.0) {
            EXPECT_EQ(row.band, 12.0) << row.hz;
        }
    }
}

TEST_F(DisplayCommands, ResponsePictureIsThePanel)
{
    const std::string png = folder.Path("curve.png");
    const CommandResult result = RunCommand(RunResponse, {"--curve", kStrongCurve, "--png", png});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    gallery::Picture picture;
    ASSERT_TRUE(gallery::ReadPngFile(png, &picture));
    // The size is that of the display panel alone, not of the editor's whole 513 by 340 face.
    EXPECT_EQ(picture.width, 490);
    EXPECT_EQ(picture.height, 160);
}

TEST_F(DisplayCommands, AnalysePictureShowsTheSineAtItsFrequency)
{
    const std::string input = SineFile(1000.0, 1.0);
    // The empty entry leaves --at out, so the command's own choice of moment must find the same
    // peak.
    for (const char* at : {"0.5", ""}) {
        const std::string png = folder.Path("spectrum.png");
        std::vector<std::string> words = {input, "--png", png};
        if (*at != '\0')
            words.insert(words.end(), {"--at", at});
        const CommandResult result = RunCommand(RunAnalyse, words);
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        gallery::Picture picture;
        ASSERT_TRUE(gallery::ReadPngFile(png, &picture));
        // A pixel column is 0.68 % of a decade: within 5 % of 1 kHz.
        EXPECT_NEAR(velmora::testing::AnalyserPeakHz(picture), 1000.0, 50.0) << "at " << at;
    }
}

TEST_F(DisplayCommands, UsageErrors)
{
    const std::string input = SineFile(440.0, 0.2);
    struct Case {
        int (*command)(Arguments&);
        std::vector<std::string> words;
    };
    // Exit code 2 means wrong usage: a missing --png, a missing input, a channel or rate out of
    // range, or a stray word.
    const Case cases[] = {{RunAnalyse, {input}},
                          {RunAnalyse, {input, "--png", folder.Path("x.png"), "--channel", "2"}},
                          {RunAnalyse, {"--png", folder.Path("x.png")}},
                          {RunResponse, {"--channel", "7"}},
                          {RunResponse, {"--rate", "100"}},
                          {RunResponse, {"extra-file"}}};
    for (const Case& c : cases)
        EXPECT_EQ(RunCommand(c.command, c.words).exitCode, 2) << c.words.back();
}

}  // namespace
}  // namespace velmora::host::cli
