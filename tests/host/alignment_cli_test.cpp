#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "tests/host/host_command.h"
#include "tests/host/read_samples.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

using audio::AudioFileInfo;
using audio::SampleFormat;
using velmora::testing::CommandResult;
using velmora::testing::ReadAll;

constexpr int kRate = 44100;
constexpr int64_t kSignalFrames = 40000;
constexpr int64_t kImpulseFrame = 20000;
constexpr double kImpulse = 0.5;
// A floor under the impulse keeps every block of the input audible, so that
// what is checked here does not depend on how the effect treats silence.
constexpr double kFloor = 0.01;

std::vector<double> ImpulseOnFloor(int channels)
{
    std::vector<double> samples(static_cast<size_t>(kSignalFrames * channels), kFloor);
    for (int c = 0; c < channels; ++c)
        samples[static_cast<size_t>(kImpulseFrame * channels + c)] += kImpulse;
    return samples;
}

void WriteFile(const std::string& path, int channels, const std::vector<double>& samples)
{
    std::string error;
    auto sink = audio::CreateAudioSink(path, AudioFileInfo{channels, kRate, 0, SampleFormat::kFloat64}, &error);
    ASSERT_TRUE(sink) << error;
    ASSERT_TRUE(sink->Write(samples.data(), static_cast<int64_t>(samples.size()) / channels));
    ASSERT_TRUE(sink->Finish());
}

int64_t ReportedCompensatedLatency(const std::string& summary)
{
    std::smatch match;
    if (!std::regex_search(summary, match, std::regex("latency ([0-9]+) samples, compensated")))
        return -1;
    return std::stoll(match[1].str());
}

struct AlignmentCase {
    const char* name;
    std::vector<std::string> options;
    int64_t latency;  // what the effect reports for these options
};

class Alignment : public ::testing::TestWithParam<AlignmentCase> {
protected:
    // Runs the case on a two-channel impulse file; the output's samples.
    std::vector<double> Run(std::vector<std::string> extra, CommandResult* run)
    {
        const std::string in = folder.Path("in.wav");
        const std::string out = folder.Path("out.wav");
        WriteFile(in, 2, ImpulseOnFloor(2));
        std::vector<std::string> words = {in, out};
        words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
        words.insert(words.end(), extra.begin(), extra.end());
        *run = velmora::testing::RunHostCommand(RunProcess, words, velmora::testing::PluginPath());
        AudioFileInfo info;
        if (run->exitCode != 0)
            return {};
        std::vector<double> output = ReadAll(out, &info);
        EXPECT_EQ(info.frames, kSignalFrames) << "the output has the input's length";
        return output;
    }
    velmora::testing::TempFolder folder;
};

// A flat curve passes the input unchanged, so the compensated output must be
// the input itself, sample for sample. The FIR's flat kernel is a unit
// impulse only within the FFT's rounding, hence 1e-12 of full scale (far
// above double rounding through two FFTs of at most 2^15 points); the
// biquad's identity sections and the bypass delays are exact. The last
// latency's worth of frames come out of the silence fed after the input: the
// tail still held in the effect.
TEST_P(Alignment, AFlatCurveGivesTheInputBackInPlace)
{
    CommandResult run;
    const std::vector<double> output = Run({}, &run);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_EQ(ReportedCompensatedLatency(run.output), GetParam().latency) << run.output;
    const std::vector<double> input = ImpulseOnFloor(2);
    ASSERT_EQ(output.size(), input.size());
    double largest = 0.0;
    for (size_t i = 0; i < output.size(); ++i)
        largest = std::fmax(largest, std::fabs(output[i] - input[i]));
    EXPECT_LE(largest, 1e-12);
    EXPECT_NEAR(output[static_cast<size_t>(kImpulseFrame * 2)], kFloor + kImpulse, 1e-12);
}

// The raw stream is the same output later by the reported latency.
TEST_P(Alignment, KeepLatencyGivesTheHostsStream)
{
    CommandResult run;
    const std::vector<double> output = Run({"--keep-latency"}, &run);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("samples, kept"), std::string::npos) << run.output;
    const auto delayed = static_cast<size_t>((kImpulseFrame + GetParam().latency) * 2);
    ASSERT_LT(delayed, output.size());
    EXPECT_NEAR(output[delayed], kFloor + kImpulse, 1e-12);
    if (GetParam().latency > 0) {
        EXPECT_NEAR(output[static_cast<size_t>(kImpulseFrame * 2)], kFloor, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Alignment,
    ::testing::Values(AlignmentCase{"Fir256Block512", {"--fir-length", "256", "--block", "512"}, 128},
                      AlignmentCase{"Fir256Block300", {"--fir-length", "256", "--block", "300"}, 384},
                      AlignmentCase{"Fir1024Block1024", {"--fir-length", "1024", "--block", "1024"}, 512},
                      AlignmentCase{"Fir1024Block1000", {"--fir-length", "1024", "--block", "1000"}, 1536},
                      AlignmentCase{"Fir4096Block8192", {"--fir-length", "4096", "--block", "8192"}, 2048},
                      AlignmentCase{"Fir4096Block1024", {"--fir-length", "4096", "--block", "1024"}, 6144},
                      AlignmentCase{"FirBypassBlock777", {"--fir-length", "512", "--block", "777", "--bypass"}, 768},
                      AlignmentCase{"Biquad", {"--algorithm", "biquad", "--block", "512"}, 0},
                      AlignmentCase{"BiquadBypass", {"--algorithm", "biquad", "--bypass", "--block", "100"}, 60},
                      AlignmentCase{"BiquadBypassCuts",
                                    {"--algorithm", "biquad", "--bypass", "--high-cut", "--low-cut", "--block", "4096"},
                                    76}),
    [](const ::testing::TestParamInfo<AlignmentCase>& param) { return std::string(param.param.name); });

// An impulse in digital silence, 100 frames before the end: it reaches the
// output only through the tail run out after the input, and lands on its
// own frame (exact: the flat FIR's rounding stays below 1e-12).
TEST(TailRunOut, AnImpulseJustBeforeTheEndComesOutInPlace)
{
    velmora::testing::TempFolder folder;
    const std::string in = folder.Path("in.wav");
    const std::string out = folder.Path("out.wav");
    std::vector<double> samples(static_cast<size_t>(kSignalFrames), 0.0);
    const auto impulseFrame = static_cast<size_t>(kSignalFrames - 100);
    samples[impulseFrame] = kImpulse;
    WriteFile(in, 1, samples);
    for (const char* block : {"1000", "4096", "333"}) {
        SCOPED_TRACE(block);
        const CommandResult run =
            velmora::testing::RunHostCommand(RunProcess, {in, out, "--block", block}, velmora::testing::PluginPath());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        AudioFileInfo info;
        const std::vector<double> output = ReadAll(out, &info);
        ASSERT_EQ(output.size(), samples.size());
        for (size_t f = 0; f < output.size(); ++f)
            ASSERT_NEAR(output[f], samples[f], 1e-12) << "frame " << f;
    }
}

std::string CurveOf(double lowDb, double highDb)
{
    std::string text;
    for (int band = 0; band < 30; ++band)
        text += (band == 0 ? "" : ",") + std::to_string(band < 15 ? lowDb : highDb);
    return text;
}

struct CurvedCase {
    const char* name;
    const char* firLength;
    const char* block;
};

class CurvedFir : public ::testing::TestWithParam<CurvedCase> {};

// A linear-phase FIR's impulse response is symmetric about its centre, so
// after compensation the response to the impulse must be symmetric about
// the impulse's own frame: one sample of misalignment breaks the symmetry by
// the difference of neighbouring taps. Rounding of the FFT path stays below
// 1e-12 of full scale; 1e-9 leaves room for the kernel's own design.
TEST_P(CurvedFir, TheImpulseResponseIsCentredOnTheImpulse)
{
    velmora::testing::TempFolder folder;
    const std::string in = folder.Path("in.wav");
    const std::string out = folder.Path("out.wav");
    WriteFile(in, 1, ImpulseOnFloor(1));
    const CommandResult run = velmora::testing::RunHostCommand(
        RunProcess,
        {in, out, "--fir-length", GetParam().firLength, "--block", GetParam().block, "--curve", CurveOf(9.0, -9.0)},
        velmora::testing::PluginPath());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    AudioFileInfo info;
    const std::vector<double> output = ReadAll(out, &info);
    ASSERT_EQ(info.frames, kSignalFrames);
    const auto centre = static_cast<size_t>(kImpulseFrame);
    const size_t half = static_cast<size_t>(std::stoi(GetParam().firLength)) / 2;
    double largestAsymmetry = 0.0;
    for (size_t k = 1; k < half; ++k)
        largestAsymmetry = std::fmax(largestAsymmetry, std::fabs(output[centre - k] - output[centre + k]));
    EXPECT_LE(largestAsymmetry, 1e-9);
    // The response is not trivially symmetric: the centre stands out.
    EXPECT_GT(std::fabs(output[centre] - output[centre - half / 2]), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, CurvedFir,
                         ::testing::Values(CurvedCase{"Fir256Aligned", "256", "1024"},
                                           CurvedCase{"Fir2048Unaligned", "2048", "1000"},
                                           CurvedCase{"Fir8192Unaligned", "8192", "4000"}),
                         [](const ::testing::TestParamInfo<CurvedCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace velmora::host::cli
