#include <gtest/gtest.h>

#include "host/cli/commands.h"
#include "host/cli/help_texts.h"
#include "host/cli/lag_search.h"
#include "host/cli/progress.h"
#include "host/cli/suggestion.h"

namespace velmora::host::cli {
namespace {

struct SuggestionCase {
    const char* typed;
    const char* expected;  // empty: no suggestion
};

// Every command has a line of its own in the overview, with its synopsis
// and its whole summary, however long.
TEST(Overview, ListsEveryCommandOnALineOfItsOwn)
{
    const std::string overview = OverviewText();
    for (const CommandEntry& command : Commands()) {
        const size_t start = overview.find(std::string("\n  ") + command.synopsis);
        ASSERT_NE(start, std::string::npos) << command.name;
        const size_t end = overview.find('\n', start + 1);
        const std::string line = overview.substr(start + 1, end - start - 1);
        const std::string summary = command.summary;
        EXPECT_EQ(line.substr(line.size() - summary.size()), summary) << command.name;
    }
}

TEST(ClosestName, NamesTheOptionASlipOfTheKeyboardMeant)
{
    const std::vector<std::string> names = {"--quiet",      "--curve", "--curves", "--curve-1",
                                            "--fir-length", "--block", "--bypass", "--output-format"};
    const SuggestionCase cases[] = {
        {"--qiuet", "--quiet"},            // two letters swapped
        {"--quit", "--quiet"},             // one left out
        {"--blocks", "--block"},           // one too many
        {"--fir-lenght", "--fir-length"},  // a swap in a long name
        {"--firlength", "--fir-length"},
        {"--output", "--output-format"},  // the start of a longer name
        {"--bpyass", "--bypass"},
        {"--gain", ""},  // nothing like it on offer
        {"--x", ""},
        {"--volume", ""},
    };
    for (const SuggestionCase& c : cases)
        EXPECT_EQ(ClosestName(c.typed, names), c.expected) << c.typed;
}

Arguments Parse(std::vector<std::string>& words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size());
    for (std::string& word : words)
        pointers.push_back(word.data());
    return Arguments(static_cast<int>(pointers.size()), pointers.data());
}

TEST(Arguments, ShortFormsStandForTheirLongOptions)
{
    std::vector<std::string> words = {"-q", "-h", "-V", "-", "in.wav"};
    Arguments arguments = Parse(words);
    EXPECT_TRUE(arguments.Flag("--quiet"));
    EXPECT_TRUE(arguments.Flag("--help"));
    EXPECT_TRUE(arguments.Flag("--version"));
    EXPECT_EQ(arguments.Positional(), (std::vector<std::string>{"-", "in.wav"}));
}

TEST(Arguments, AnOptionGivenTwiceCountsWithItsLastValueAndIsWarnedAbout)
{
    std::vector<std::string> words = {"--gain", "1", "--quiet", "--gain", "2", "--quiet", "--block", "64"};
    Arguments arguments = Parse(words);
    EXPECT_EQ(arguments.Value("--gain"), "2");
    EXPECT_TRUE(arguments.Flag("--quiet"));
    EXPECT_EQ(arguments.Value("--block"), "64");
    EXPECT_TRUE(arguments.Unused().empty());
    EXPECT_TRUE(arguments.Positional().empty());
    EXPECT_EQ(arguments.Warnings(), (std::vector<std::string>{"--gain is given 2 times; the last one counts",
                                                              "--quiet is given 2 times; the last one counts"}));
}

TEST(Arguments, AnUnknownOptionIsReportedWithTheNearestKnownOne)
{
    std::vector<std::string> words = {"a.wav", "b.wav", "--tolerence", "1e-3"};
    Arguments arguments = Parse(words);
    arguments.Optional("--tolerance");
    EXPECT_EQ(LeftoverError(arguments, 2), "unknown option --tolerence (did you mean --tolerance?)");
}

struct ProgressCase {
    int64_t done;
    int64_t total;
    double elapsedSeconds;
    const char* expectedTail;  // what follows the bar
    int filled;                // '=' in the 40-character bar
};

// The time left is the elapsed time scaled by what is still to do; whole
// seconds are shown, cut, never rounded up.
TEST(ProgressLine, ShowsThePercentageTheElapsedAndTheRemainingTime)
{
    const ProgressCase cases[] = {
        {0, 1000, 0.4, "]   0%  0:00 elapsed", 0},
        {250, 1000, 3.0, "]  25%  0:03 elapsed, 0:09 left", 10},
        {500, 1000, 61.9, "]  50%  1:01 elapsed, 1:01 left", 20},
        {999, 1000, 10.0, "]  99%  0:10 elapsed, 0:00 left", 39},
        {1000, 1000, 7.0, "] 100%  0:07 elapsed, 0:00 left", 40},
        {1500, 1000, 7.0, "] 100%  0:07 elapsed, 0:00 left", 40},
        {100, 1000, 400.0, "]  10%  6:40 elapsed, 1:00:00 left", 4},
    };
    for (const ProgressCase& c : cases) {
        const std::string line = ProgressLine(c.done, c.total, c.elapsedSeconds);
        SCOPED_TRACE(line);
        ASSERT_GT(line.size(), 41u);
        EXPECT_EQ(line.substr(41), c.expectedTail);
        EXPECT_EQ(std::count(line.begin(), line.end(), '='), c.filled);
    }
}

// Noise on two channels, and the same noise moved by each lag: the search
// finds the lag exactly, early or late, and keeps to its reach.
TEST(FindLag, FindsTheLagBetweenTwoCopiesOfASignal)
{
    constexpr int kChannels = 2;
    constexpr int64_t kFrames = 20000;
    std::vector<double> noise(static_cast<size_t>(kFrames * kChannels));
    uint32_t state = 99;
    for (double& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
    }
    for (int64_t lag : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{777}, int64_t{-2048}, int64_t{6144}}) {
        std::vector<double> moved(noise.size(), 0.0);
        for (int64_t f = 0; f < kFrames; ++f)
            if (f - lag >= 0 && f - lag < kFrames)
                for (int c = 0; c < kChannels; ++c)
                    moved[static_cast<size_t>(f * kChannels + c)] =
                        noise[static_cast<size_t>((f - lag) * kChannels + c)];
        EXPECT_EQ(FindLag(noise, moved, kChannels, 10000), lag) << lag;
    }
    EXPECT_EQ(FindLag(noise, std::vector<double>(noise.size(), 0.0), kChannels, 10000), 0) << "silence";
}

}  // namespace
}  // namespace velmora::host::cli
