// velmora-host against what a careless user or an attacker gives it: no
// command line may destroy a file the user had, every failure has a
// non-zero exit, and what the tool did to the samples is said.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <regex>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "host/cli/run_outputs.h"
#include "presets/curve_file.h"
#include "presets/preset_folder.h"
#include "tests/host/host_command.h"
#include "tests/host/read_samples.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>
#endif

namespace velmora::host::cli {
namespace {

using audio::AudioFileInfo;
using audio::SampleFormat;
using velmora::testing::CommandResult;
using velmora::testing::ReadAll;
using velmora::testing::ReadBytes;
using velmora::testing::WriteBytes;

// A file that still holds exactly these seven bytes was neither replaced nor cut short nor added
// to.
const std::vector<uint8_t> kOldBytes = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

// Gives names only, one level deep: changed contents, or something new inside a subfolder, do not
// show here. Sorted because directory_iterator promises no order and the tests compare whole
// vectors.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test starts with a valid in.wav and with an out.wav that already exists and holds
// kOldBytes, so a run that touches its output too soon is noticed. gtest builds a new fixture
// object, and with it a new TempFolder object, for every test.
class SafeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        input = folder.Path("in.wav");
        // 0.05 s at the 44100 Hz that Generate passes is 2205 frames, the count the successful run
        // is checked against.
        Generate(input, "0.05", "2", "pcm16");
        inputBytes = ReadBytes(input);
        output = folder.Path("out.wav");
        WriteBytes(output, kOldBytes);
    }

    // The ASSERT needs a void method and, when it fails, returns from here only. After such a
    // failure in SetUp gtest skips the test body, but a test that calls this itself goes on to its
    // next statement.
    void Generate(const std::string& path, const char* seconds, const char* channels, const char* format)
    {
        const CommandResult made = velmora::testing::RunHostCommand(
            RunGenerate, {path, "--seconds", seconds, "--channels", channels, "--format", format, "--rate", "44100"},
            "");
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    CommandResult Process(std::vector<std::string> words)
    {
        return velmora::testing::RunHostCommand(RunProcess, std::move(words), velmora::testing::PluginPath());
    }

    // The files the user had are as they were, and nothing was added.
    void ExpectUntouched(const std::vector<std::string>& entriesBefore)
    {
        EXPECT_EQ(ReadBytes(input), inputBytes);
        EXPECT_EQ(ReadBytes(output), kOldBytes);
        EXPECT_EQ(Entries(folder.Folder()), entriesBefore);
    }

    velmora::testing::TempFolder folder;
    std::string input;
    std::string output;
    std::vector<uint8_t> inputBytes;
};

// One command line that must fail. The phrase is looked for anywhere in the error text and ties
// the failure to its intended reason, since many cases share an exit code.
struct RefusedCase {
    const char* name;
    std::vector<std::string> words;  // "{in}", "{out}" and "{dir}" stand for the fixture's paths
    int exitCode;
    const char* phrase;
};

// Replaces every occurrence of each key: with the folder /tmp/t, "{dir}/./in.wav" becomes
// "/tmp/t/./in.wav". The search starts at the front again after each replacement, so a path must
// not contain the key it stands for, or the loop would not end.
std::string Expand(std::string word, const std::string& in, const std::string& out, const std::string& dir)
{
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"{in}", in}, {"{out}", out}, {"{dir}", dir}})
        for (size_t at = word.find(key); at != std::string::npos; at = word.find(key))
            word.replace(at, key.size(), value);
    return word;
}

// Each of these is refused before anything is written: the input, the
// old output and the folder stay exactly as they were.
TEST_F(SafeRun, CommandLinesThatWouldLoseAFileAreRefusedBeforeAnythingIsWritten)
{
    std::filesystem::create_directory(folder.Path("sub"));
    // 1592 bytes is the size of the saved chunk a successful run writes, so the length of this
    // file gives no reason to refuse it.
    WriteBytes(folder.Path("state.bin"), std::vector<uint8_t>(1592, 0));
    WriteBytes(folder.Path("huge.bin"), std::vector<uint8_t>(static_cast<size_t>(kStateFileMaxBytes) + 1, 0));
    std::vector<RefusedCase> cases = {
        {"output is the input", {"{in}", "{in}"}, 1, "is the same file as the input"},
        {"output is the input spelt otherwise", {"{in}", "{dir}/./in.wav"}, 1, "is the same file as the input"},
        {"saved chunk over its own source",
         {"{in}", "{out}", "--state-in", "{dir}/state.bin", "--state-out", "{dir}/state.bin"},
         1,
         "is the same file as the --state-in"},
        {"setup file over the input", {"{in}", "{out}", "--save-setup", "{in}"}, 1, "is the same file as the input"},
        {"two outputs in one file",
         {"{in}", "{out}", "--save-setup", "{dir}/x.dat", "--state-out", "{dir}/x.dat"},
         1,
         "name the same file"},
        {"setup file in a missing folder",
         {"{in}", "{out}", "--save-setup", "{dir}/missing/s.dat"},
         1,
         "cannot create"},
        {"saved chunk in a missing folder",
         {"{in}", "{out}", "--state-out", "{dir}/missing/s.bin"},
         1,
         "cannot create"},
        {"output is a folder", {"{in}", "{dir}/sub"}, 1, "is a folder"},
        {"input is a folder", {"{dir}/sub", "{out}"}, 1, "is a folder"},
        {"saved chunk is a folder", {"{in}", "{out}", "--state-in", "{dir}/sub"}, 1, "is a folder"},
        {"setup file is a folder", {"{in}", "{out}", "--setup", "{dir}/sub"}, 1, "is a folder"},
        {"curve file is a folder", {"{in}", "{out}", "--curves", "{dir}/sub"}, 2, "is a folder"},
        {"saved chunk too large", {"{in}", "{out}", "--state-in", "{dir}/huge.bin"}, 1, "more than"},
        {"missing saved chunk", {"{in}", "{out}", "--state-in", "{dir}/none.bin"}, 1, "no such file"},
    };
#ifndef _WIN32
    // Both links give the input a second name that a comparison of path texts would not reveal;
    // only the identity of the file shows it.
    ASSERT_EQ(link(input.c_str(), folder.Path("hard.wav").c_str()), 0);
    ASSERT_EQ(symlink(input.c_str(), folder.Path("soft.wav").c_str()), 0);
    // Opening a FIFO for reading blocks while it has no writer, so a run that opened it before
    // checking its type would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    cases.push_back({"output is a hard link of the input", {"{in}", "{dir}/hard.wav"}, 1, "same file"});
    cases.push_back({"input through a symbolic link", {"{dir}/soft.wav", "{in}"}, 1, "same file"});
    // /dev/zero never comes to an end, so a size check made after reading the whole file would
    // never be reached.
    cases.push_back({"endless saved chunk", {"{in}", "{out}", "--state-in", "/dev/zero"}, 1, "pipe or a device"});
    cases.push_back({"endless curve file", {"{in}", "{out}", "--curves", "/dev/zero"}, 2, "pipe or a device"});
    cases.push_back({"setup file from a pipe", {"{in}", "{out}", "--setup", "{dir}/pipe"}, 1, "pipe or a device"});
    cases.push_back({"input from a pipe", {"{dir}/pipe", "{out}"}, 1, "pipe or a device"});
    cases.push_back({"output into a device", {"{in}", "/dev/null"}, 1, "pipe or a device"});
#endif
    // Taken once the links, the pipe and the subfolder exist; taken earlier, the comparison would
    // fail for every case.
    const std::vector<std::string> before = Entries(folder.Folder());
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words;
        for (const std::string& word : c.words)
            words.push_back(Expand(word, input, output, folder.Folder()));
        const CommandResult run = Process(words);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
        EXPECT_NE(run.errors.find(c.phrase), std::string::npos) << run.errors;
        ExpectUntouched(before);
    }
}

TEST_F(SafeRun, ASuccessfulRunReplacesEveryOutputAndLeavesNoTemporary)
{
    // s.dat exists beforehand and s.bin does not, so one run covers both replacing an output and
    // creating one.
    WriteBytes(folder.Path("s.dat"), kOldBytes);
    const CommandResult run =
        Process({input, output, "--save-setup", folder.Path("s.dat"), "--state-out", folder.Path("s.bin")});
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadBytes(folder.Path("s.dat")).size(), 1640u);
    EXPECT_EQ(ReadBytes(folder.Path("s.bin")).size(), 1592u);
    AudioFileInfo info;
    EXPECT_EQ(ReadAll(output, &info).size(), 2u * 2205u);
    EXPECT_EQ(info.frames, 2205);
    EXPECT_EQ(Entries(folder.Folder()), (std::vector<std::string>{"in.wav", "out.wav", "s.bin", "s.dat"}));
}

#ifdef VELMORA_HAVE_SNDFILE
TEST_F(SafeRun, AnInputThatEndsEarlyFailsTheRunAndWritesNothing)
{
    const std::string cut = folder.Path("cut.flac");
    Generate(cut, "1", "2", "pcm16");
    // Losing the back half leaves the header at the front intact, so the file can still be opened
    // and the shortage shows only while samples are read.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const std::vector<std::string> before = Entries(folder.Folder());
    const CommandResult run = Process({cut, output, "--state-out", folder.Path("s.bin")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("cut.flac"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
    ExpectUntouched(before);
}
#endif

// Integer output clips where the gain lifts the signal beyond full scale;
// the count is checked against the same run written as float64, rounded
// here as a 16-bit file rounds (to nearest, -32768 .. 32767).
TEST_F(SafeRun, ClippedSamplesAreCountedWithThePeak)
{
    std::string boost = "18";
    for (int band = 1; band < 30; ++band)
        boost += ",18";
    const std::vector<std::string> loud = {"--gain", "12", "--curve", boost, "--algorithm", "biquad"};
    // Both loud runs share their filter options and differ in file name and format. float64 keeps
    // levels above 1.0, so this file shows what the 16-bit encoder is given.
    std::vector<std::string> asFloat = {input, folder.Path("loud64.wav"), "--output-format", "float64"};
    asFloat.insert(asFloat.end(), loud.begin(), loud.end());
    ASSERT_EQ(Process(asFloat).exitCode, 0);
    AudioFileInfo info;
    int64_t expected = 0;
    double peak = 0.0;
    for (double sample : ReadAll(folder.Path("loud64.wav"), &info)) {
        // A sample of 0.99999 scales to 32767.67 and rounds to 32768, one above the top code, so
        // it counts; -1.0 scales to -32768 and fits. The peak is taken from the sample before this
        // rounding.
        const double rounded = std::nearbyint(sample * 32768.0);
        expected += rounded > 32767.0 || rounded < -32768.0 ? 1 : 0;
        peak = std::max(peak, std::fabs(sample));
    }
    ASSERT_GT(expected, 0) << "the fixture does not clip";

    std::vector<std::string> as16 = {input, folder.Path("loud16.wav"), "--output-format", "pcm16"};
    as16.insert(as16.end(), loud.begin(), loud.end());
    const CommandResult run = Process(as16);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string phrase = std::to_string(expected) + " samples clipped";
    EXPECT_NE(run.output.find(phrase), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("warning: " + folder.Path("loud16.wav") + ": " + phrase), std::string::npos)
        << run.errors;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(run.output, match, std::regex("peak ([-+][0-9.]+) dBFS")));
    // Printed to 0.01 dB.
    EXPECT_NEAR(std::stod(match[1].str()), 20.0 * std::log10(peak), 0.006);

    const CommandResult quiet = Process({input, folder.Path("quiet16.wav"), "--algorithm", "biquad"});
    ASSERT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.output.find("clipped"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.errors, "");
}

TEST_F(SafeRun, NonFiniteInputSamplesAreCountedAndNeverReachTheOutput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> samples(2 * 3000, 0.25);
    // Indices count interleaved samples, so the odd ones lie in the second channel. 100 and 2500
    // become NaN, 101 minus infinity, 7 and 5999 plus infinity, which covers two neighbours and
    // the very last sample.
    for (size_t i : {7u, 100u, 101u, 2500u, 5999u})
        samples[i] = i % 2 == 0 ? nan : (i == 101u ? -inf : inf);
    const std::string odd = folder.Path("odd.wav");
    std::string error;
    {
        // float32, because integer PCM has no code for NaN or infinity. The inner scope destroys
        // the sink before the command opens the file.
        auto sink = audio::CreateAudioSink(odd, {2, 44100, 0, SampleFormat::kFloat32}, &error);
        ASSERT_TRUE(sink) << error;
        ASSERT_TRUE(sink->Write(samples.data(), 3000));
        ASSERT_TRUE(sink->Finish());
    }
    // Both filters are tried because they carry a bad sample differently: in a recursive filter
    // such as a biquad one NaN stays in the feedback and spoils all later output, while an FIR
    // filter drops it after its own length.
    for (const char* algorithm : {"fir", "biquad"}) {
        SCOPED_TRACE(algorithm);
        const CommandResult run = Process({odd, folder.Path("clean.wav"), "--algorithm", algorithm});
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_NE(run.output.find("5 non-finite input samples"), std::string::npos) << run.output;
        EXPECT_NE(run.errors.find("warning: " + odd + ": 5 non-finite input samples"), std::string::npos) << run.errors;
        AudioFileInfo info;
        for (double sample : ReadAll(folder.Path("clean.wav"), &info))
            ASSERT_TRUE(std::isfinite(sample));
    }
}

#ifndef _WIN32
// A child runs the command in-process with a file-size limit, which makes
// the output's writes fail as on a full disk.
TEST_F(SafeRun, AFullDiskFailsTheRunAndKeepsTheOldOutput)
{
    const std::string longer = folder.Path("long.wav");
    // Two seconds of stereo float32 take 2 x 44100 x 2 x 4 = 705600 bytes, far beyond the 65536
    // the child may write to one file.
    Generate(longer, "2", "2", "float32");
    const std::vector<std::string> before = Entries(folder.Folder());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process. With it ignored, a write past the limit fails with
        // EFBIG instead, and the command has to deal with that error itself.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        // Set after the fork, so the limit binds the child alone and the parent can go on writing
        // files.
        setrlimit(RLIMIT_FSIZE, &limit);
        std::vector<std::string> words = {longer, output, "--quiet", "--plugin", velmora::testing::PluginPath()};
        std::vector<char*> pointers;
        for (std::string& word : words)
            pointers.push_back(word.data());
        Arguments arguments(static_cast<int>(pointers.size()), pointers.data());
        // _exit ends the child here without destructors or exit handlers. A normal return would
        // run the rest of the test program a second time in the child, fixture teardown included.
        _exit(RunProcess(arguments));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells an orderly exit with code 1 from death by a signal, for which WEXITSTATUS has no
    // meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(ReadBytes(output), kOldBytes);
    EXPECT_EQ(Entries(folder.Folder()), before);
}

// One host block a sample keeps the run going long enough to stop it half
// way; the wait below is for the temporaries to appear, not a timing.
TEST_F(SafeRun, SigtermDuringARunRemovesEveryTemporaryAndKeepsTheOldOutputs)
{
    const std::string longer = folder.Path("long.wav");
    // 60 s at 44100 Hz is 2646000 frames, and with --block 1 as many host blocks.
    Generate(longer, "60", "1", "pcm16");
    WriteBytes(folder.Path("s.dat"), kOldBytes);
    const std::vector<std::string> before = Entries(folder.Folder());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::vector<std::string> words = {longer,    output,         "--block",
                                          "1",       "--save-setup", folder.Path("s.dat"),
                                          "--quiet", "--plugin",     velmora::testing::PluginPath()};
        std::vector<char*> pointers;
        for (std::string& word : words)
            pointers.push_back(word.data());
        Arguments arguments(static_cast<int>(pointers.size()), pointers.data());
        _exit(RunProcess(arguments));
    }
    // Counts the names that carry the temporaries' mark. Two are expected, one for the output and
    // one for the setup file.
    auto temporaries = [&] {
        int count = 0;
        for (const std::string& name : Entries(folder.Folder()))
            count += name.find(".tmp-") != std::string::npos ? 1 : 0;
        return count;
    };
    // Waits until both temporaries exist, for about 3000 x 10 ms = 30 s at the least before giving
    // up. A signal sent sooner could find nothing to remove, and the test would prove nothing.
    for (int wait = 0; wait < 3000 && temporaries() < 2; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(temporaries(), 2) << "the run never opened its outputs";
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must be seen to die of SIGTERM. Removing the temporaries and then exiting with a
    // code would fail here, as the parent could not tell from the status that the run was stopped.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal; exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(ReadBytes(output), kOldBytes);
    EXPECT_EQ(ReadBytes(folder.Path("s.dat")), kOldBytes);
    EXPECT_EQ(Entries(folder.Folder()), before);
}
#endif

// A copy of the plug-in with a preset folder of its own that holds more
// curve files than the 46 user slots.
class FullPresetTable : public ::testing::Test {
protected:
    // Three more than the 46 user slots, which is where the three files left out below come from.
    static constexpr int kUserFiles = 49;

    void SetUp() override
    {
        // Working on a copy gives the test a preset folder of its own, so neither the 49 files nor
        // --save touch the presets of the plug-in that other tests use.
        plugin = velmora::testing::CopyPluginInto(folder);
        presets = folder.Path(kPresetFolderName);
        std::filesystem::create_directory(presets);
        EqCurve curve{};
        uint8_t bytes[kCurveFileSize];
        EncodeCurveFile(curve, bytes);
        for (int i = 0; i < kUserFiles; ++i)
            WriteBytes(presets + "/user" + std::to_string(i) + ".prs",
                       std::vector<uint8_t>(bytes, bytes + sizeof bytes));
    }

    CommandResult Run(int (*command)(Arguments&), std::vector<std::string> words)
    {
        return velmora::testing::RunHostCommand(command, std::move(words), plugin);
    }

    // The file names the table lists, from the presets command.
    std::vector<std::string> ListedFiles(const std::string& listing)
    {
        std::vector<std::string> files;
        // The files left out are named in the listing too, but not as table rows. Matching the
        // whole line as a number, one word and a file name tells them apart: "  5  user7
        // user7.prs" yields user7.prs.
        const std::regex row(R"(^\s*[0-9]+\s+\S+\s+(user[0-9]+\.prs)\s*$)");
        std::istringstream lines(listing);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_match(line, match, row))
                files.push_back(match[1].str());
        }
        return files;
    }

    velmora::testing::TempFolder folder;
    std::string plugin;
    std::string presets;
};

TEST_F(FullPresetTable, TheFilesLeftOutAreNamedWhereverAPresetIsAskedFor)
{
    const CommandResult listing = Run(RunPresets, {});
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    const std::vector<std::string> listed = ListedFiles(listing.output);
    ASSERT_EQ(listed.size(), 46u) << listing.output;
    // Found by difference, so the test does not assume which files lose their place. The numbers
    // are not padded, and user10 sorts before user2 as text.
    std::vector<std::string> left;
    for (int i = 0; i < kUserFiles; ++i) {
        const std::string name = "user" + std::to_string(i) + ".prs";
        if (std::find(listed.begin(), listed.end(), name) == listed.end())
            left.push_back(name);
    }
    ASSERT_EQ(left.size(), 3u);
    for (const std::string& name : left) {
        SCOPED_TRACE(name);
        EXPECT_NE(listing.output.find(name), std::string::npos) << listing.output;
        EXPECT_NE(listing.errors.find(name), std::string::npos) << listing.errors;
    }
    EXPECT_NE(listing.errors.find("3 curve files were not loaded"), std::string::npos) << listing.errors;

    ASSERT_EQ(velmora::testing::RunHostCommand(RunGenerate, {folder.Path("in.wav"), "--seconds", "0.02"}, "").exitCode,
              0);
    const std::string leftName = left[0].substr(0, left[0].size() - 4);
    const CommandResult asked =
        Run(RunProcess, {folder.Path("in.wav"), folder.Path("out.wav"), "--preset", leftName, "--quiet"});
    EXPECT_EQ(asked.exitCode, 2);
    EXPECT_NE(asked.errors.find("\"" + leftName + "\" (" + left[0] + ") was not loaded"), std::string::npos)
        << asked.errors;
    EXPECT_EQ(asked.errors.find("no preset named"), std::string::npos) << asked.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("out.wav")));

    std::string flat = "0";
    for (int band = 1; band < 30; ++band)
        flat += ",0";
    // With every slot taken, a new curve file would be one more that cannot be loaded, so the save
    // must fail and leave no One More.prs in the folder.
    const CommandResult saved = Run(RunPresets, {"--save", "One More", "--curve", flat});
    EXPECT_EQ(saved.exitCode, 1);
    EXPECT_NE(saved.errors.find("the preset table is full"), std::string::npos) << saved.errors;
    EXPECT_FALSE(std::filesystem::exists(presets + "/One More.prs"));
}

}  // namespace
}  // namespace velmora::host::cli
