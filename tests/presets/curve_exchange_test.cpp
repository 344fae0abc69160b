/*
 * Checks the path from curve text to band gains and back. Text is parsed into frequency and gain
 * points, the points are interpolated onto the band centres and clamped, and a curve is formatted
 * as text again. Tables of ParseCase drive the parser through RunCases; the other tests call
 * detection, interpolation and formatting directly.
 */
#include "presets/curve_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace velmora {
namespace {

// One text and the points it must yield, listed by rising frequency with equal frequencies already
// merged.
struct ParseCase {
    const char* name;
    std::string text;
    std::vector<ResponsePoint> expected;  // empty: the text is refused
};

void ExpectPoints(const std::vector<ResponsePoint>& expected, const std::vector<ResponsePoint>& actual)
{
    // The size check must stop here, since the loop indexes both vectors. ASSERT leaves only this
    // helper; the caller carries on with its next case.
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Decimal texts parse to the nearest double: exact equality holds.
        EXPECT_EQ(expected[i].frequencyHz, actual[i].frequencyHz) << "point " << i;
        EXPECT_EQ(expected[i].gainDb, actual[i].gainDb) << "point " << i;
    }
}

void RunCases(const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker point that no case expects: a refusal must leave it in place, and a successful
        // parse must replace it rather than append to it.
        std::vector<ResponsePoint> points = {{1.0, 99.0}};
        std::string error;
        const bool ok = ParseCurveText(c.text, &points, &error);
        if (c.expected.empty()) {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            ASSERT_EQ(points.size(), 1u) << "a refused text leaves the points as they were";
            EXPECT_EQ(points[0].gainDb, 99.0);
        } else {
            // A failure here returns from RunCases, so the cases after it do not run.
            ASSERT_TRUE(ok) << error;
            ExpectPoints(c.expected, points);
        }
    }
}

TEST(CurveExchange, TablesInTheirCommonShapes)
{
    // A header is allowed only before the first pair, so the same kind of text after 20,1 is
    // refused. With semicolons between columns a comma is a decimal sign: 1000,5;-3,25 reads as
    // 1000.5 Hz and -3.25 dB. Equal frequencies merge to their mean, here (1 + 3) / 2 = 2 dB.
    RunCases({
        {"commas with a header", "frequency,gain\n20,1.5\n1000,-3\n", {{20, 1.5}, {1000, -3}}},
        {"semicolons with decimal commas", "Freq;dB\n20;1,5\n1000,5;-3,25\n", {{20, 1.5}, {1000.5, -3.25}}},
        {"blanks and tabs, third column ignored", "20 1.5 45\n1000\t-3\t-10\n", {{20, 1.5}, {1000, -3}}},
        {"comments of measurement tools", "* note\n# note\n\n20, 2\n", {{20, 2}}},
        {"any order, sorted", "1000,1\n20,2\n500,3\n", {{20, 2}, {500, 3}, {1000, 1}}},
        {"equal frequencies averaged", "100,1\n100,3\n", {{100, 2}}},
        {"CRLF and a plus sign", "100,+1\r\n200,2\r\n", {{100, 1}, {200, 2}}},
        {"text after the first pair", "20,1\nabc,def\n", {}},
        {"no pairs at all", "frequency,gain\n", {}},
        {"zero frequency", "0,1\n100,2\n", {}},
        {"negative frequency", "-20,1\n", {}},
        {"non-finite gain", "20,nan\n", {}},
        {"infinite frequency", "inf,1\n", {}},
        {"number with trailing junk", "20,1.5dB\n", {}},
    });
}

// The text must hold a single GraphicEQ line and each entry exactly two numbers; one bad entry
// refuses the whole text, not just itself.
TEST(CurveExchange, GraphicEqLines)
{
    RunCases({
        {"one line", "GraphicEQ: 20 -1.5; 1000 2; 20000 0", {{20, -1.5}, {1000, 2}, {20000, 0}}},
        {"any case, comments, trailing semicolon", "# AutoEq\ngraphiceq: 100 1;200 2;\n", {{100, 1}, {200, 2}}},
        {"unsorted", "GraphicEQ: 200 2; 100 1", {{100, 1}, {200, 2}}},
        {"a preamp line is refused", "Preamp: -6 dB\nGraphicEQ: 100 1", {}},
        {"two lines", "GraphicEQ: 100 1\nGraphicEQ: 200 1", {}},
        {"an entry of three numbers", "GraphicEQ: 100 1 2; 200 1", {}},
        {"an entry of one number", "GraphicEQ: 100; 200 1", {}},
        {"empty", "GraphicEQ:", {}},
    });
}

// The first line that is neither blank nor a comment decides, with leading blanks skipped. A
// GraphicEQ line below a table header therefore changes nothing, and empty text counts as a table.
TEST(CurveExchange, FormatDetection)
{
    EXPECT_EQ(DetectCurveTextFormat("# c\n\n  GraphicEQ: 1 1"), CurveTextFormat::kGraphicEq);
    EXPECT_EQ(DetectCurveTextFormat("frequency,gain\nGraphicEQ: 1 1"), CurveTextFormat::kTable);
    EXPECT_EQ(DetectCurveTextFormat(""), CurveTextFormat::kTable);
}

TEST(CurveExchange, OversizedTextIsRefusedBeforeParsing)
{
    const std::string text(kCurveTextMaxBytes + 1, ' ');
    std::vector<ResponsePoint> points;
    std::string error;
    EXPECT_FALSE(ParseResponseTable(text, &points, &error));
    // Text made only of blanks holds no pairs and would fail anyway, so the message has to show
    // that the size was the reason.
    EXPECT_NE(error.find("MiB"), std::string::npos);
    EXPECT_FALSE(ParseGraphicEq(text, &points, &error));
}

// Linear interpolation in plain frequency would give 2 dB at 200 Hz, a third of the way from 100
// to 400, instead of 3.
TEST(CurveExchange, InterpolationIsLinearInLogFrequencyAndHeldAtTheEnds)
{
    const std::vector<ResponsePoint> points = {{100, 0}, {400, 6}};
    // 200 Hz is half-way between 100 and 400 Hz on a log axis.
    EXPECT_NEAR(InterpolateLogFrequency(points, 200), 3.0, 1e-12);
    EXPECT_EQ(InterpolateLogFrequency(points, 10), 0.0);
    EXPECT_EQ(InterpolateLogFrequency(points, 100), 0.0);
    EXPECT_EQ(InterpolateLogFrequency(points, 400), 6.0);
    EXPECT_EQ(InterpolateLogFrequency(points, 30000), 6.0);
}

TEST(CurveExchange, CurveFromPointsClampsToTheBandRange)
{
    const std::vector<ResponsePoint> points = {{20, -40}, {1000, 0}, {20000, 40}};
    const EqCurve curve = CurveFromPoints(points, kBandCentreHz);
    // Band 0 lies at 24.803 Hz, where interpolation gives about -37.8 dB, so the limit of -18
    // takes effect.
    EXPECT_EQ(curve[0], -18.0);
    EXPECT_EQ(curve[16], 0.0);  // the 1 kHz band sits on the point
    EXPECT_EQ(curve[29], 18.0);
}

TEST(CurveExchange, ExportedCurvesReadBackExactlyInBothFormats)
{
    std::mt19937 random(7);
    // The gains stay within the band range, so clamping on the way back cannot hide or cause a
    // difference.
    std::uniform_real_distribution<double> gain(-18.0, 18.0);
    EqCurve curve{};
    for (double& g : curve)
        g = gain(random);
    for (const std::string& text : {FormatGraphicEq(curve, kBandCentreHz), FormatCurveTable(curve, kBandCentreHz)}) {
        std::vector<ResponsePoint> points;
        std::string error;
        ASSERT_TRUE(ParseCurveText(text, &points, &error)) << error << "\n" << text;
        ASSERT_EQ(points.size(), curve.size());
        const EqCurve back = CurveFromPoints(points, kBandCentreHz);
        // Exact equality requires the text to carry enough digits for each double, and each
        // written frequency to land on its band centre again.
        for (size_t band = 0; band < curve.size(); ++band)
            EXPECT_EQ(back[band], curve[band]) << "band " << band;
    }
}

TEST(CurveExchange, GraphicEqTextHasTheUsualShape)
{
    EqCurve curve{};
    curve[1] = 1.5;
    const std::string text = FormatGraphicEq(curve, kBandCentreHz);
    // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
    // later bands open.
    EXPECT_EQ(text.rfind("GraphicEQ: 24.803 0; 31.25 1.5; 39.373 0;", 0), 0u) << text;
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(FormatCurveTable(curve, kBandCentreHz).rfind("frequency_hz,gain_db\n24.803,0\n31.25,1.5\n", 0), 0u);
}

}  // namespace
}  // namespace velmora
