#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <ostream>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "host/cli/process_options.h"
#include "host/effect_runner.h"
#include "host/plugin_module.h"
#include "tests/host/host_command.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

ProcessOptions ParsedOptions(std::vector<std::string> words)
{
    std::vector<char*> pointers;
    pointers.reserve(words.size());
    for (std::string& word : words)
        pointers.push_back(word.data());
    Arguments arguments(static_cast<int>(pointers.size()), pointers.data());
    ProcessOptions options;
    std::string error;
    EXPECT_TRUE(ParseProcessOptions(arguments, &options, &error)) << error;
    return options;
}

// What the plainest host loop writes: the whole input block by block through
// one instance on separate input and output pins, the latency's worth of
// frames dropped from the front of the output and as much silence fed after
// the input; written through the interleaved file calls.
struct Reference {
    std::vector<char> audio;
    int64_t clippedSamples = 0;
};

Reference BlockByBlock(const std::string& input, const std::string& output, const std::vector<std::string>& options)
{
    std::vector<std::string> words = {input, output};
    words.insert(words.end(), options.begin(), options.end());
    const ProcessOptions parsed = ParsedOptions(words);
    std::string error;
    std::unique_ptr<audio::AudioSource> source = audio::OpenAudioSource(input, &error);
    EXPECT_TRUE(source) << error;
    if (!source)
        return {};
    const audio::AudioFileInfo info = source->Info();
    PluginModule module;
    EXPECT_TRUE(module.Open(velmora::testing::PluginPath(), &error)) << error;
    EffectRunner runner;
    EXPECT_TRUE(runner.Begin(module, parsed.settings, info.sampleRate, info.channels, &error)) << error;

    const auto width = static_cast<size_t>(info.channels);
    const int64_t latency = runner.Latency();
    std::vector<double> in(static_cast<size_t>(info.frames + latency) * width, 0.0);
    EXPECT_EQ(source->Read(in.data(), info.frames), info.frames);
    std::vector<double> out(in.size());
    const int64_t total = info.frames + latency;
    const int64_t block = parsed.settings.blockLength;
    for (int64_t first = 0; first < total; first += block)
        runner.Run(in.data() + static_cast<size_t>(first) * width, out.data() + static_cast<size_t>(first) * width,
                   static_cast<int>(std::min(block, total - first)));
    runner.End();

    audio::AudioFileInfo written = info;
    written.format = parsed.outputFormat.value_or(info.format);
    std::unique_ptr<audio::AudioSink> sink = audio::CreateAudioSink(output, written, &error);
    EXPECT_TRUE(sink) << error;
    if (!sink)
        return {};
    EXPECT_TRUE(sink->Write(out.data() + static_cast<size_t>(latency) * width, info.frames));
    EXPECT_TRUE(sink->Finish());
    return {FileBytes(output), sink->ClippedSamples()};
}

struct LoopCase {
    const char* name;
    std::vector<std::string> options;
    bool clips;  // the case is made to clip its integer output
    // Longer than two chunks of the file loop unless shorter is the point.
    double seconds = 0.8;
};

void PrintTo(const LoopCase& loopCase, std::ostream* stream)
{
    *stream << loopCase.name;
}

class FileLoop : public ::testing::TestWithParam<LoopCase> {};

// The tool's file loop (chunks of many host blocks on a ring of in-place
// pins, reading and writing threads or one thread, channel groups on their
// own instances, decoding and encoding straight between the file and the
// pins) writes what the plainest loop writes, bit for bit, and counts the
// same clipped samples.
TEST_P(FileLoop, WritesWhatTheBlockByBlockLoopWrites)
{
    velmora::testing::TempFolder folder;
    const std::string input = folder.Path("in.wav");
    ASSERT_EQ(velmora::testing::RunHostCommand(RunGenerate,
                                               {input, "--seconds", std::to_string(GetParam().seconds), "--channels",
                                                "6", "--rate", "44100", "--format", "float32"},
                                               "")
                  .exitCode,
              0);
    const Reference reference = BlockByBlock(input, folder.Path("reference.wav"), GetParam().options);
    const auto frames = static_cast<size_t>(std::lround(GetParam().seconds * 44100.0));
    ASSERT_GT(reference.audio.size(), frames * 6u * 2u);
    EXPECT_EQ(reference.clippedSamples > 0, GetParam().clips);

    std::vector<std::string> words = {input, folder.Path("tool.wav")};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    const velmora::testing::CommandResult run =
        velmora::testing::RunHostCommand(RunProcess, words, velmora::testing::PluginPath());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(FileBytes(folder.Path("tool.wav")) == reference.audio);
    if (reference.clippedSamples > 0)
        EXPECT_NE(run.output.find(std::to_string(reference.clippedSamples) + " samples clipped"), std::string::npos)
            << run.output;
    else
        EXPECT_EQ(run.output.find("clipped"), std::string::npos) << run.output;
}

const std::string kCurve = "6,6,6,6,6,3,0,-3,-6,-9,-12,-12,-9,-6,-3,0,3,6,9,12,12,9,6,3,0,0,0,0,0,0";

INSTANTIATE_TEST_SUITE_P(
    Settings, FileLoop,
    ::testing::Values(
        LoopCase{"FirDefaultBlock", {"--algorithm", "fir", "--curve", kCurve}, false},
        LoopCase{"FirUnalignedBlockTwoJobs",
                 {"--algorithm", "fir", "--fir-length", "2048", "--block", "1000", "--curve", kCurve, "--jobs", "2"},
                 false},
        LoopCase{"BiquadOddBlock", {"--algorithm", "biquad", "--block", "777", "--curve", kCurve}, false},
        LoopCase{"BypassOnOneThread", {"--bypass", "--curve", kCurve}, false},
        LoopCase{"BypassInt16PinsBlock1024", {"--bypass", "--block", "1024", "--pin-format", "int16"}, false},
        LoopCase{"MuteBiquadThreeJobs", {"--mute", "--algorithm", "biquad", "--jobs", "3"}, false},
        LoopCase{"FirFloat32PinsClippingPcm16",
                 {"--algorithm", "fir", "--pin-format", "float32", "--output-format", "pcm16", "--gain", "12",
                  "--curve", kCurve},
                 true},
        // Shorter than one chunk; ends inside a batch of the ring; one
        // instance and one a channel.
        LoopCase{"FirShorterThanOneChunk", {"--algorithm", "fir", "--curve", kCurve}, false, 0.1},
        LoopCase{"FirOneJobEndInsideABatch", {"--algorithm", "fir", "--curve", kCurve, "--jobs", "1"}, false, 1.5},
        LoopCase{"BiquadSixJobsBlock1024",
                 {"--algorithm", "biquad", "--block", "1024", "--curve", kCurve, "--jobs", "6"},
                 false,
                 1.5}),
    [](const ::testing::TestParamInfo<LoopCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::host::cli
