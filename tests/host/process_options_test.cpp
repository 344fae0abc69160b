/*
 * Drives the command-line parser and the curve-file reader with made-up words and small temporary
 * files, then checks the settings they fill in or the reason they give for refusing. Parse turns a
 * list of words into the argument form the parser takes, and Gains builds the comma-separated gain
 * lists that options and curve files share. The curve-file tests use a fixture whose Write stores
 * the text and returns the path to read. Refusals are matched by a fragment of the reason, so the
 * wording around it is free to change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <fstream>

#include "host/cli/process_options.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

// The comma goes in front of every gain but the first, so Gains(3) is "1.5,1.5,1.5" with no empty
// item at the end. A count of 0 gives an empty string.
std::string Gains(int count, const std::string& value = "1.5")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i == 0 ? "" : ",") + value;
    return text;
}

// Parses the words after "process"; error is empty on success.
bool Parse(std::vector<std::string> words, ProcessOptions* options, std::string* error)
{
    // The pointers lead into the by-value copies in words, so words must not grow or be reassigned
    // while they are in use. Unlike main's argv the list has no closing null pointer; the count
    // alone bounds it.
    std::vector<char*> pointers;
    for (std::string& word : words)
        pointers.push_back(word.data());
    Arguments arguments(static_cast<int>(pointers.size()), pointers.data());
    return ParseProcessOptions(arguments, options, error);
}

// The values differ from the defaults (3000 against 4096, 480 against 16384, 3 jobs against 0), so
// an option that was accepted but not stored shows up. The two file names stand at opposite ends
// to show that options may come between them.
TEST(ProcessOptions, ReadsEverySettingIntoTheEffectSettings)
{
    ProcessOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"in.wav",          "--algorithm", "biquad",         "--fir-length", "3000",
                       "--block",         "480",         "--gain",         "-6.5",         "--curve",
                       Gains(30),         "--curve-3",   Gains(30, "-18"), "--pin-format", "int32",
                       "--output-format", "pcm24",       "--mute",         "--bypass",     "--high-cut",
                       "--low-cut",       "--plugin",    "p.so",           "--jobs",       "3",
                       "out.wav"},
                      &options, &error))
        << error;
    const EffectSettings& s = options.settings;
    EXPECT_EQ(options.input, "in.wav");
    EXPECT_EQ(options.output, "out.wav");
    EXPECT_EQ(options.plugin, "p.so");
    EXPECT_EQ(s.algorithm, algorithm::kBiquad);
    EXPECT_EQ(s.firLength, 3000);
    EXPECT_EQ(s.blockLength, 480);
    EXPECT_TRUE(options.blockGiven);
    EXPECT_EQ(options.jobs, 3);
    EXPECT_EQ(s.masterGainDb, -6.5);
    // Options count channels from 1 and the array from 0, so --curve-3 lands in curvesDb[2]. The
    // last band of channel 0 and a band of channel 5 show that --curve reached the others and that
    // --curve-3 left them alone.
    EXPECT_EQ(s.curvesDb[0][29], 1.5);
    EXPECT_EQ(s.curvesDb[2][0], -18.0);
    EXPECT_EQ(s.curvesDb[5][7], 1.5);
    EXPECT_EQ(s.pinFormat, PinSampleFormat::kInt32);
    // This has to be an ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(options.outputFormat.has_value());
    EXPECT_EQ(*options.outputFormat, audio::SampleFormat::kPcm24);
    EXPECT_TRUE(s.mute && s.bypass && s.highCut && s.lowCut);
}

TEST(ProcessOptions, DefaultsAreAFlatFirRunOnFloat64Pins)
{
    ProcessOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"a.wav", "b.wav"}, &options, &error)) << error;
    EXPECT_EQ(options.settings.algorithm, algorithm::kFir);
    EXPECT_EQ(options.settings.firLength, 4096);
    // The tool's block is a multiple of every FIR resolution (256..16384).
    EXPECT_EQ(options.settings.blockLength, 16384);
    // blockLength holds a number either way; this flag is what tells a default from a length the
    // user typed.
    EXPECT_FALSE(options.blockGiven);
    // 0 stands for "not given". It cannot come from the command line, since --jobs 0 is refused.
    EXPECT_EQ(options.jobs, 0);
    EXPECT_EQ(options.settings.pinFormat, PinSampleFormat::kFloat64);
    for (const CurveDb& curve : options.settings.curvesDb)
        EXPECT_EQ(curve, CurveDb{});
    EXPECT_FALSE(options.outputFormat.has_value());
}

struct BadCase {
    std::vector<std::string> words;
    const char* mentions;  // a piece of the reason
};

// Apart from the first two cases, which have the wrong number of file names, each case starts with
// two good names, so what follows them is the cause of the refusal.
TEST(ProcessOptions, RejectsBadArgumentsWithAReason)
{
    // Several cases sit next to a limit or slip past a simple check. "4k" begins with a valid
    // number, and nan compares false with both ends of a range. "1,," plus 28 gains makes 1 + 1 +
    // 28 = 30 items, so the count is right and the empty second item is what must be reported, as
    // band 2. Bands in messages count from 1.
    const BadCase cases[] = {
        {{"a.wav"}, "2 file names"},
        {{"a.wav", "b.wav", "c.wav"}, "2 file names"},
        {{"a.wav", "b.wav", "--frobnicate"}, "--frobnicate"},
        {{"a.wav", "b.wav", "--algorithm", "iir"}, "--algorithm"},
        {{"a.wav", "b.wav", "--fir-length", "100"}, "--fir-length"},
        {{"a.wav", "b.wav", "--fir-length", "20000"}, "--fir-length"},
        {{"a.wav", "b.wav", "--fir-length", "4k"}, "--fir-length"},
        {{"a.wav", "b.wav", "--block", "0"}, "--block"},
        {{"a.wav", "b.wav", "--jobs", "0"}, "--jobs"},
        {{"a.wav", "b.wav", "--jobs", "7"}, "--jobs"},
        {{"a.wav", "b.wav", "--gain", "12.5"}, "--gain"},
        {{"a.wav", "b.wav", "--gain", "loud"}, "--gain"},
        {{"a.wav", "b.wav", "--gain", "nan"}, "--gain"},
        {{"a.wav", "b.wav", "--curve", Gains(29)}, "29"},
        {{"a.wav", "b.wav", "--curve", Gains(31)}, "31"},
        {{"a.wav", "b.wav", "--curve", Gains(30, "18.5")}, "band 1"},
        {{"a.wav", "b.wav", "--curve", "1,," + Gains(28)}, "band 2"},
        {{"a.wav", "b.wav", "--curve-4", Gains(30, "x")}, "--curve-4"},
        {{"a.wav", "b.wav", "--pin-format", "int24"}, "--pin-format"},
        {{"a.wav", "b.wav", "--output-format", "pcm8"}, "--output-format"},
        {{"a.wav", "b.wav", "--gain"}, "--gain needs a value"},
        {{"a.wav", "b.wav", "--curves", "no-such-file.txt"}, "no-such-file.txt"},
    };
    for (const BadCase& c : cases) {
        // Fresh objects for each case, so that a reason left by an earlier case cannot satisfy the
        // search below.
        ProcessOptions options;
        std::string error;
        EXPECT_FALSE(Parse(c.words, &options, &error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "'" << error << "' lacks '" << c.mentions << "'";
    }
}

// GoogleTest builds a new fixture object for each test, so each test has its own folder.
class CurveFile : public ::testing::Test {
protected:
    // The file name is the same each time, so a second call in one test replaces the first text;
    // read a file before writing the next.
    std::string Write(const std::string& text)
    {
        const std::string path = folder.Path("curves.txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path) << text;
        return path;
    }
    velmora::testing::TempFolder folder;
};

TEST_F(CurveFile, OneLineIsEveryChannelsCurve)
{
    std::array<CurveDb, kEffectChannels> curves{};
    std::string error;
    ASSERT_TRUE(ReadCurveFile(Write("# all channels\n" + Gains(30, "-2") + "\n"), &curves, &error)) << error;
    for (const CurveDb& curve : curves)
        EXPECT_EQ(curve[17], -2.0);
}

// Three curves for channels 0 to 2. The empty line after the first must not use up a channel, or
// the second curve would land in curves[2].
TEST_F(CurveFile, LinesAreChannelsInOrderWithBlanksAsSeparatorsAndTheRestFlat)
{
    std::string blankSeparated;
    // Band i gets i % 5, so band 4 is 4 and band 5 is 0 again. The blanks on both sides give
    // doubled separators inside the line and stray ones at its ends, where a carriage return
    // follows as well.
    for (int i = 0; i < 30; ++i)
        blankSeparated += " " + std::to_string(i % 5) + " ";
    std::array<CurveDb, kEffectChannels> curves{};
    std::string error;
    ASSERT_TRUE(ReadCurveFile(Write(Gains(30, "1") + "\n\n" + blankSeparated + "\r\n" + Gains(30, "3") + "\n"), &curves,
                              &error))
        << error;
    EXPECT_EQ(curves[0][0], 1.0);
    EXPECT_EQ(curves[1][4], 4.0);
    EXPECT_EQ(curves[1][5], 0.0);
    EXPECT_EQ(curves[2][29], 3.0);
    EXPECT_EQ(curves[3], CurveDb{});
    EXPECT_EQ(curves[5], CurveDb{});
}

TEST_F(CurveFile, RejectsSevenCurvesAndNamesTheLineOfABadGain)
{
    std::array<CurveDb, kEffectChannels> curves{};
    std::string error;
    // Every gain here is valid, so the number of curves is the only ground for refusal.
    std::string seven;
    for (int i = 0; i < 7; ++i)
        seven += Gains(30) + "\n";
    EXPECT_FALSE(ReadCurveFile(Write(seven), &curves, &error));
    EXPECT_FALSE(ReadCurveFile(Write("\n# x\n" + Gains(30, "40") + "\n"), &curves, &error));
    EXPECT_NE(error.find(":3:"), std::string::npos) << error;
    // A file without any curve is an error, not a flat setting.
    EXPECT_FALSE(ReadCurveFile(Write("# only a comment\n"), &curves, &error));
}

TEST_F(CurveFile, OtherToolsFormatsGiveOneCurveReadAtTheBandCentres)
{
    // The same four points in three layouts. The header row and the third column must not be taken
    // for gains.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"GraphicEQ line", "# exported\nGraphicEQ: 20 -3; 1000 -3; 2000 6; 20000 6\n"},
        {"table with a header", "Frequency,Gain\n20,-3\n1000,-3\n2000,6\n20000,6\n"},
        {"blank-separated with a phase column", "20 -3 0\n1000 -3 10\n2000 6 20\n20000 6 30\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<CurveDb, kEffectChannels> curves{};
        std::string error;
        // Receives the number of curves found in the file. It is 1 here, although the checks below
        // find that curve in channels 0, 2 and 5.
        size_t read = 0;
        ASSERT_TRUE(ReadCurveFile(Write(c.text), &curves, &error, &read)) << error;
        EXPECT_EQ(read, 1u);
        // Band 16 is 1 kHz, band 19 2 kHz; between them the line runs straight
        // on a log axis.
        EXPECT_EQ(curves[0][16], -3.0);
        EXPECT_EQ(curves[5][19], 6.0);
        // The gain rises by 9 dB over the octave from 1000 to 2000. 1259.9 Hz is almost exactly a
        // third of the way on a log axis, so the result is close to -3 + 3 = 0 dB; a linear axis
        // would give about -0.66.
        EXPECT_NEAR(curves[2][17], -3.0 + 9.0 * std::log(1259.9 / 1000.0) / std::log(2.0), 1e-9);
    }
}

// A line of 29 numbers must be reported as a short gain list, not read as frequency and gain
// pairs. A gain of 25 is refused rather than clamped to 18.
TEST_F(CurveFile, ALineOfTooFewGainsIsNoTableAndAForeignGainBeyondTheRangeIsRefused)
{
    std::array<CurveDb, kEffectChannels> curves{};
    std::string error;
    EXPECT_FALSE(ReadCurveFile(Write(Gains(29, "1") + "\n"), &curves, &error));
    EXPECT_NE(error.find("30 gains"), std::string::npos) << error;
    EXPECT_FALSE(ReadCurveFile(Write("GraphicEQ: 20 0; 1000 25\n"), &curves, &error));
    EXPECT_NE(error.find("outside -18..18"), std::string::npos) << error;
    EXPECT_FALSE(ReadCurveFile(Write("GraphicEQ: 20 zero\n"), &curves, &error));
}

TEST_F(CurveFile, PerChannelOptionsOverrideTheFile)
{
    // The text has no line end, so this also shows that an unfinished last line is read.
    const std::string path = Write(Gains(30, "2"));
    ProcessOptions options;
    std::string error;
    // The file fills all channels and --curve-6 then replaces index 5. Only this order of the two
    // options is tested.
    ASSERT_TRUE(Parse({"a.wav", "b.wav", "--curves", path, "--curve-6", Gains(30, "-1")}, &options, &error)) << error;
    EXPECT_EQ(options.settings.curvesDb[0][0], 2.0);
    EXPECT_EQ(options.settings.curvesDb[5][0], -1.0);
}

}  // namespace
}  // namespace velmora::host::cli
