/*
 * Runs the generate and process commands on six-channel files and checks how the number of jobs
 * affects the outcome. The ChannelJobs fixture first makes an input, a setup file and a saved
 * chunk, which the parameterized cases may load again. Each case then runs the same options with
 * one job as the reference and with six and four jobs, and compares the resulting files byte for
 * byte. DefaultJobs looks only at the job count in the printed text, with and without an explicit
 * --jobs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "host/cli/commands.h"
#include "tests/host/host_command.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;

// The tests here pass withPlugin as false for RunGenerate and keep the default for RunProcess.
CommandResult RunCommand(int (*command)(Arguments&), std::vector<std::string> words, bool withPlugin = true)
{
    return velmora::testing::RunHostCommand(command, std::move(words),
                                            withPlugin ? velmora::testing::PluginPath() : std::string());
}

// A file that cannot be opened comes back as an empty vector, not as an error.
std::vector<char> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct JobsCase {
    const char* name;
    // The words SETUP and CHUNK stand for files in the fixture's folder. The case lists are built
    // before any fixture exists, so RunWithJobs puts the real paths in.
    std::vector<std::string> options;
};

class ChannelJobs : public ::testing::TestWithParam<JobsCase> {
protected:
    // GoogleTest builds a new fixture for each case, so the input and the saved files are made
    // afresh every time. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        // Longer than one chunk of the pipeline (16384 frames), so that a
        // hand-over between chunks is crossed.
        input = folder.Path("in.wav");
        // 0.8 s at 44100 Hz is 35280 frames: two full chunks of 16384 and a last one of 2512.
        ASSERT_EQ(RunCommand(RunGenerate,
                             {input, "--seconds", "0.8", "--channels", "6", "--rate", "44100", "--format", "float32"},
                             false)
                      .exitCode,
                  0);
        // A saved setting to load, made by a run of its own.
        const CommandResult made =
            RunCommand(RunProcess, {input, folder.Path("made.wav"), "--preset-2", "Low Boost", "--preset-6", "Mid Cut",
                                    "--curve-3", "9,-6,3,0,12,-12,0,0,4,4,4,4,-8,2,2,2,2,2,0,0,0,0,6,6,-6,0,0,0,1,18",
                                    "--algorithm", "biquad", "--gain", "-2.5", "--high-cut", "--save-setup",
                                    folder.Path("made.dat"), "--state-out", folder.Path("made.chunk"), "--quiet"});
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    // The run's output, saved setup file and saved chunk with this many jobs.
    struct Outcome {
        // RunWithJobs fills these by position, and the three vectors share a type, so a changed
        // order would compile and mix up the files.
        std::vector<char> audio, setup, chunk;
        std::string summary;
    };
    Outcome RunWithJobs(const std::string& jobs)
    {
        // The job count goes into the file names, such as jobs4.wav, so that a later run does not
        // overwrite the reference.
        const std::string tag = "jobs" + jobs;
        std::vector<std::string> words = {
            input,          folder.Path(tag + ".wav"), "--jobs",      jobs,
            "--save-setup", folder.Path(tag + ".dat"), "--state-out", folder.Path(tag + ".chunk")};
        for (const std::string& option : GetParam().options)
            words.push_back(option == "SETUP"   ? folder.Path("made.dat")
                            : option == "CHUNK" ? folder.Path("made.chunk")
                                                : option);
        const CommandResult run = RunCommand(RunProcess, words);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning Outcome cannot do.
        EXPECT_EQ(run.exitCode, 0) << run.errors;
        return {Bytes(folder.Path(tag + ".wav")), Bytes(folder.Path(tag + ".dat")), Bytes(folder.Path(tag + ".chunk")),
                run.output};
    }

    velmora::testing::TempFolder folder;
    std::string input;
};

// One instance per group of channels writes what one instance for all of
// them writes, bit for bit: six groups of one, and four uneven groups.
TEST_P(ChannelJobs, GiveTheOneInstanceOutputBitForBit)
{
    const Outcome one = RunWithJobs("1");
    // Two empty vectors would compare equal, so the reference must have content. 35280 frames of
    // six channels are 211680 samples, above the bound even at one byte each.
    ASSERT_GT(one.audio.size(), 100000u);
    EXPECT_NE(one.summary.find("jobs 1"), std::string::npos) << one.summary;
    for (const char* jobs : {"6", "4"}) {
        SCOPED_TRACE(jobs);
        const Outcome parallel = RunWithJobs(jobs);
        EXPECT_NE(parallel.summary.find(std::string("jobs ") + jobs), std::string::npos) << parallel.summary;
        // Comparing inside EXPECT_TRUE keeps the bytes themselves out of the failure message.
        EXPECT_TRUE(parallel.audio == one.audio);
        EXPECT_TRUE(parallel.setup == one.setup);
        EXPECT_TRUE(parallel.chunk == one.chunk);
    }
}

// Blocks of 1000 and 777 do not divide the 16384-frame chunk: 16 blocks of 1000 leave 384 frames,
// 21 of 777 leave 67.
INSTANTIATE_TEST_SUITE_P(
    Settings, ChannelJobs,
    ::testing::Values(
        JobsCase{
            "FirDefaultBlockCurves",
            {"--algorithm", "fir", "--curve-1",
             "6,6,6,6,6,3,0,-3,-6,-9,-12,-12,-9,-6,-3,0,3,6,9,12,12,9,6,3,0,0,0,0,0,0", "--curve-4",
             "-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12,-12,12",
             "--gain", "3"}},
        JobsCase{"FirUnalignedBlockPresets",
                 {"--algorithm", "fir", "--fir-length", "2048", "--block", "1000", "--preset-1", "Comb Curve",
                  "--preset-5", "High Boost", "--low-cut"}},
        JobsCase{"BiquadSetupFile", {"--setup", "SETUP", "--block", "777"}},
        JobsCase{"BiquadSavedChunk", {"--state-in", "CHUNK", "--algorithm", "biquad"}},
        JobsCase{"FirSavedChunkInt16Pins", {"--state-in", "CHUNK", "--algorithm", "fir", "--pin-format", "int16"}}),
    [](const ::testing::TestParamInfo<JobsCase>& param) { return std::string(param.param.name); });

// Without --jobs, a run whose effect copies or silences its input (bypass or
// mute, given as an option or by a setup file) takes one instance; one that
// equalizes takes one per two channels while there are cores. --jobs holds.
TEST(DefaultJobs, OneInstanceWhileTheEffectOnlyCopiesOrSilences)
{
    velmora::testing::TempFolder folder;
    const std::string input = folder.Path("in.wav");
    ASSERT_EQ(
        RunCommand(RunGenerate, {input, "--seconds", "0.2", "--channels", "6", "--format", "float32"}, false).exitCode,
        0);
    ASSERT_EQ(RunCommand(RunProcess, {input, folder.Path("made.wav"), "--bypass", "--save-setup",
                                      folder.Path("bypass.dat"), "--quiet"})
                  .exitCode,
              0);
    // Six channels in pairs give three jobs, fewer with fewer cores: two cores give 2.
    // hardware_concurrency may return 0 when the count is unknown, hence the lower limit of 1.
    const int equalizing = std::min(3, std::max(1, static_cast<int>(std::thread::hardware_concurrency())));
    struct Case {
        std::vector<std::string> options;
        int jobs;
    };
    // The trailing comments keep one case a line.
    const std::vector<Case> cases = {
        {{}, equalizing},                             //
        {{"--algorithm", "biquad"}, equalizing},      //
        {{"--bypass"}, 1},                            //
        {{"--mute"}, 1},                              //
        {{"--setup", folder.Path("bypass.dat")}, 1},  //
        {{"--bypass", "--jobs", "3"}, 3},             //
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {input, folder.Path("out.wav")};
        words.insert(words.end(), c.options.begin(), c.options.end());
        const CommandResult run = RunCommand(RunProcess, words);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        // The semicolon ends the number, so that "jobs 1;" is not found in "jobs 16;".
        EXPECT_NE(run.output.find("jobs " + std::to_string(c.jobs) + ";"), std::string::npos)
            << words.back() << ": " << run.output;
    }
}

}  // namespace
}  // namespace velmora::host::cli
