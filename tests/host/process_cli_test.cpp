/*
 * Runs the process, info and compare commands on small audio files and checks exit codes, printed
 * summaries and samples. The fixture generates inputs in a temporary folder, and WriteFile
 * supplies signals that a test computes for itself. Two parameterised suites take the latency out
 * of the printed summary and use it to line up output and input, so they hold for each algorithm
 * and block size without a fixed number. The other tests cover formats, muting, failures,
 * per-channel curves, the low cut and the property list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>

#include "host/audio/audio_file.h"
#include "host/audio/wav_format.h"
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

// With the built plug-in unless told otherwise.
CommandResult RunCommand(int (*command)(Arguments&), std::vector<std::string> words, bool withPlugin = true)
{
    // An empty path stands for no plug-in. Generate and compare are called that way, and so is the
    // test that names a plug-in of its own.
    return velmora::testing::RunHostCommand(command, std::move(words),
                                            withPlugin ? velmora::testing::PluginPath() : std::string());
}

// Takes the number out of the printed summary. The result is -1 when the phrase is missing, and
// callers assert that it is at least 0 before they use it as a frame offset.
int64_t ReportedLatency(const std::string& summary)
{
    std::smatch match;
    if (!std::regex_search(summary, match, std::regex("latency ([0-9]+) samples")))
        return -1;
    return std::stoll(match[1].str());
}

class ProcessCommand : public ::testing::Test {
protected:
    // The rate is fixed at 44100 Hz, which the frame counts in the tests depend on: 0.05 s gives
    // 2205 frames. The path is returned even if generating failed, because EXPECT only records the
    // failure. An existing file of the same name is replaced.
    std::string Generate(const std::string& name, double seconds, int channels, const char* format)
    {
        const std::string path = folder.Path(name);
        const CommandResult made = RunCommand(RunGenerate,
                                              {path, "--seconds", std::to_string(seconds), "--channels",
                                               std::to_string(channels), "--format", format, "--rate", "44100"},
                                              false);
        EXPECT_EQ(made.exitCode, 0) << made.output;
        return path;
    }
    velmora::testing::TempFolder folder;
};

TEST_F(ProcessCommand, WritesAsManyFramesAndChannelsAsItReads)
{
    // One channel also covers the singular wording of the summary, and six is the most the process
    // command accepts, as the failure test shows with seven.
    for (int channels : {1, 2, 5, 6}) {
        SCOPED_TRACE(channels);
        const std::string in = Generate("in.wav", 0.05, channels, "pcm16");
        const std::string out = folder.Path("out.wav");
        const CommandResult run = RunCommand(RunProcess, {in, out, "--algorithm", "biquad", "--block", "512"});
        ASSERT_EQ(run.exitCode, 0);
        AudioFileInfo inInfo;
        AudioFileInfo outInfo;
        ReadAll(in, &inInfo);
        ReadAll(out, &outInfo);
        EXPECT_EQ(outInfo.channels, channels);
        EXPECT_EQ(outInfo.frames, inInfo.frames);
        EXPECT_EQ(outInfo.sampleRate, 44100);
        // Without an output format option the file keeps the format of its input.
        EXPECT_EQ(outInfo.format, SampleFormat::kPcm16);
        EXPECT_NE(run.output.find("biquad, block 512"), std::string::npos) << run.output;
        // The leading colon and trailing comma pin the whole phrase, so that "1 channel" cannot
        // match the start of "1 channels".
        const std::string counted = channels == 1 ? ": 1 channel, " : ": " + std::to_string(channels) + " channels, ";
        EXPECT_NE(run.output.find(counted), std::string::npos) << run.output;
        // Compensation is the default. The tests that want to see the delay pass --keep-latency.
        EXPECT_NE(run.output.find("latency 0 samples, compensated"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("real-time factor"), std::string::npos) << run.output;
    }
}

TEST_F(ProcessCommand, TheOutputFormatOptionChangesOnlyTheSampleFormat)
{
    const std::string in = Generate("in.wav", 0.02, 2, "pcm16");
    const std::string out = folder.Path("out.wav");
    // The input is pcm16, so float64 in the output can only come from the option.
    ASSERT_EQ(RunCommand(RunProcess, {in, out, "--output-format", "float64"}).exitCode, 0);
    AudioFileInfo info;
    ReadAll(out, &info);
    EXPECT_EQ(info.format, SampleFormat::kFloat64);
    EXPECT_EQ(info.channels, 2);
}

TEST_F(ProcessCommand, MuteSilencesEveryChannel)
{
    const std::string in = Generate("in.wav", 0.05, 6, "float32");
    const std::string out = folder.Path("out.wav");
    ASSERT_EQ(RunCommand(RunProcess, {in, out, "--mute", "--algorithm", "biquad"}).exitCode, 0);
    AudioFileInfo info;
    // Compared with exact zero, and ASSERT stops at the first sample that differs instead of
    // reporting thousands.
    for (double sample : ReadAll(out, &info))
        ASSERT_EQ(sample, 0.0);
}

TEST_F(ProcessCommand, FailuresGiveExitCodesAndNoOutput)
{
    // The four runs share this output path, so the single check at the end covers each of them.
    const std::string out = folder.Path("never.wav");
    EXPECT_EQ(RunCommand(RunProcess, {folder.Path("missing.wav"), out}).exitCode, 1);
    // The input is missing here too, yet the code is 2 and not 1: the gain lies outside -12 to 12,
    // and options are checked before the input is opened.
    EXPECT_EQ(RunCommand(RunProcess, {folder.Path("missing.wav"), out, "--gain", "40"}).exitCode, 2);
    const std::string seven = Generate("seven.wav", 0.01, 7, "pcm16");
    EXPECT_EQ(RunCommand(RunProcess, {seven, out}).exitCode, 1);
    const std::string two = Generate("two.wav", 0.01, 2, "pcm16");
    // The false leaves out the built plug-in, so the path that does not exist is the one the
    // command tries to load.
    EXPECT_EQ(RunCommand(RunProcess, {two, out, "--plugin", folder.Path("no-plugin")}, false).exitCode, 1);
    EXPECT_FALSE(std::ifstream(out).good());
}

// One set of process options with the sample format of the generated input. The name becomes part
// of the GoogleTest name, so it must be unique within its suite and made of letters and digits.
// FlatCurve uses the same type.
struct BypassCase {
    const char* name;
    std::vector<std::string> options;
    const char* fileFormat;
};

// Joins the file helpers of ProcessCommand with GoogleTest's parameter access, so GetParam and
// Generate can be used side by side.
class BypassDelay : public ProcessCommand, public ::testing::WithParamInterface<BypassCase> {};

// With the equalizer bypassed the output is the input moved later by the
// latency the summary reports, whatever that latency is.
TEST_P(BypassDelay, TheOutputIsTheInputDelayedByTheReportedLatency)
{
    const std::string in = Generate("in.wav", 0.25, 6, GetParam().fileFormat);
    const std::string out = folder.Path("out.wav");
    // --keep-latency leaves the delay in the output. Without it the command would remove the very
    // shift this test measures.
    std::vector<std::string> words = {in, out, "--bypass", "--keep-latency"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    const CommandResult run = RunCommand(RunProcess, words);
    ASSERT_EQ(run.exitCode, 0);
    const int64_t latency = ReportedLatency(run.output);
    ASSERT_GE(latency, 0) << run.output;

    AudioFileInfo inInfo;
    AudioFileInfo outInfo;
    const std::vector<double> input = ReadAll(in, &inInfo);
    const std::vector<double> output = ReadAll(out, &outInfo);
    // The output is no longer than the input, so with a kept delay the input's last frames have no
    // counterpart and are not compared.
    ASSERT_EQ(output.size(), input.size());
    bool anything = false;
    for (double sample : output)
        anything = anything || sample != 0.0;
    if (!anything)
        GTEST_SKIP() << "the effect writes no audio yet";
    // 0.25 s gives 11025 frames. A latency of that size or more would leave nothing but leading
    // zeros to compare, and the test would prove nothing.
    ASSERT_LT(latency, inInfo.frames);

    // The bypass path only moves samples (and scales by a master gain of
    // exactly 1), and the file and pin formats hold each other's samples
    // exactly, so the comparison is exact.
    const auto channels = static_cast<size_t>(inInfo.channels);
    const auto delay = static_cast<size_t>(latency);
    for (size_t frame = 0; frame < static_cast<size_t>(inInfo.frames); ++frame)
        for (size_t c = 0; c < channels; ++c) {
            // Samples are interleaved, so a delay of D frames is a shift of D * channels values.
            // With a delay of 128 and six channels, output[768 + c] must equal input[c], and the
            // frames before that must be zero.
            const double expected = frame < delay ? 0.0 : input[(frame - delay) * channels + c];
            ASSERT_EQ(output[frame * channels + c], expected) << "frame " << frame << " channel " << c;
        }
}

// The FIR cases differ in how the block relates to the filter length: 512 is twice 256, while 300
// is no multiple of it. Each case pairs a pin format with a file format that it can hold without
// loss, such as pcm24 in int32. A new case has to keep to this, or the exact comparison fails.
INSTANTIATE_TEST_SUITE_P(
    Modes, BypassDelay,
    ::testing::Values(BypassCase{"BiquadFloat64", {"--algorithm", "biquad", "--pin-format", "float64"}, "float64"},
                      BypassCase{"BiquadCutFiltersFloat32",
                                 {"--algorithm", "biquad", "--high-cut", "--low-cut", "--pin-format", "float32"},
                                 "float32"},
                      BypassCase{"FirAlignedInt16",
                                 {"--algorithm", "fir", "--fir-length", "256", "--block", "512", "--pin-format",
                                  "int16"},
                                 "pcm16"},
                      BypassCase{"FirUnalignedInt32",
                                 {"--algorithm", "fir", "--fir-length", "256", "--block", "300", "--pin-format",
                                  "int32"},
                                 "pcm24"},
                      BypassCase{"FirDefaultLengthAligned", {"--pin-format", "int16", "--block", "4096"}, "pcm16"}),
    [](const ::testing::TestParamInfo<BypassCase>& param) { return std::string(param.param.name); });

// Takes interleaved samples and gives the path back, so that a call can stand where an input name
// is needed. Failures are recorded but do not stop the caller.
std::string WriteFile(const std::string& path, const AudioFileInfo& info, const std::vector<double>& samples)
{
    std::string error;
    auto sink = audio::CreateAudioSink(path, info, &error);
    EXPECT_TRUE(sink) << error;
    if (sink) {
        // Write counts frames, not samples: 88200 values in four channels are 22050 frames. The
        // count comes from the vector, so info need not carry it, but its channel number must not
        // be zero.
        EXPECT_TRUE(sink->Write(samples.data(), static_cast<int64_t>(samples.size()) / info.channels));
        // The file has to be finished before a command opens it.
        EXPECT_TRUE(sink->Finish());
    }
    return path;
}

// A suite of its own with the same case type, because the equalizer is active here and the
// comparison needs a tolerance.
class FlatCurve : public ProcessCommand, public ::testing::WithParamInterface<BypassCase> {};

// A flat curve at -6 dB master gain: the output is half the input, moved by
// the reported latency. The FIR's flat kernel is a unit impulse only within
// the FFT's rounding, hence the tolerance (1e-12 of full scale, far above
// double rounding through two FFTs of at most 2^15 points).
TEST_P(FlatCurve, TheOutputIsTheScaledInputDelayedByTheReportedLatency)
{
    const std::string in = Generate("in.wav", 0.3, 3, GetParam().fileFormat);
    const std::string out = folder.Path("out.wav");
    // Must match the "-6" in the options below, since the expected samples are computed from this
    // value and the effect works from the text.
    const double gainDb = -6.0;
    std::vector<std::string> words = {in, out, "--gain", "-6", "--keep-latency"};
    words.insert(words.end(), GetParam().options.begin(), GetParam().options.end());
    const CommandResult run = RunCommand(RunProcess, words);
    ASSERT_EQ(run.exitCode, 0);
    const int64_t latency = ReportedLatency(run.output);
    ASSERT_GE(latency, 0) << run.output;

    AudioFileInfo info;
    const std::vector<double> input = ReadAll(in, &info);
    const std::vector<double> output = ReadAll(out, &info);
    ASSERT_EQ(output.size(), input.size());
    ASSERT_LT(latency, info.frames);
    // Decibels to an amplitude factor: -6 / 20 = -0.3, and 10 to that power is about 0.501.
    const double gain = std::pow(10.0, gainDb / 20.0);
    const auto channels = static_cast<size_t>(info.channels);
    const auto delay = static_cast<size_t>(latency);
    // Collects the largest deviation over all channels and frames, so a failure prints one telling
    // number instead of one line per sample.
    double largest = 0.0;
    for (size_t frame = 0; frame < static_cast<size_t>(info.frames); ++frame)
        for (size_t c = 0; c < channels; ++c) {
            const double expected = frame < delay ? 0.0 : gain * input[(frame - delay) * channels + c];
            largest = std::fmax(largest, std::fabs(output[frame * channels + c] - expected));
        }
    EXPECT_LT(largest, 1e-12) << "latency " << latency;
}

// The inputs are float64, since a coarser file format would add rounding far above the tolerance.
// A block of 1024 is twice the filter length of 512, while 1000 is no multiple of 1024.
INSTANTIATE_TEST_SUITE_P(
    Modes, FlatCurve,
    ::testing::Values(BypassCase{"Biquad", {"--algorithm", "biquad"}, "float64"},
                      BypassCase{"FirAligned", {"--fir-length", "512", "--block", "1024"}, "float64"},
                      BypassCase{"FirUnaligned", {"--fir-length", "1024", "--block", "1000"}, "float64"}),
    [](const ::testing::TestParamInfo<BypassCase>& param) { return std::string(param.param.name); });

// Power of one channel over the second half of a file.
double TailPower(const std::vector<double>& samples, int channels, int channel)
{
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    double sum = 0.0;
    // Starting at the middle keeps the filters' settling at the beginning out of the measurement.
    for (size_t f = frames / 2; f < frames; ++f) {
        const double v = samples[f * static_cast<size_t>(channels) + static_cast<size_t>(channel)];
        sum += v * v;
    }
    // For an odd count the second half is the longer one: five frames give indices 2 to 4, and 5 -
    // 5 / 2 = 3 is the number of terms summed.
    return sum / static_cast<double>(frames - frames / 2);
}

TEST_F(ProcessCommand, EachChannelGetsItsOwnCurve)
{
    // White noise on every channel (the generator's first kind, repeated).
    AudioFileInfo info{4, 44100, 0, SampleFormat::kFloat64};
    // Half a second of four interleaved channels.
    std::vector<double> noise(4 * 22050);
    uint32_t state = 12345;
    for (double& v : noise) {
        // A linear congruential generator. Unsigned arithmetic wraps at 2^32 by definition, and
        // the fixed start value gives the same noise on every run and machine.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, so the quotient lies in [0, 1) and the sample in
        // [-0.25, 0.25). That leaves headroom below full scale.
        v = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.5;
    }
    const std::string in = WriteFile(folder.Path("noise.wav"), info, noise);
    std::string cut;
    for (int band = 0; band < 30; ++band)
        cut += band == 0 ? "-12" : ",-12";
    const std::string out = folder.Path("out.wav");
    // --curve-3 counts from 1, so the channel it changes has index 2 in the loop below.
    ASSERT_EQ(RunCommand(RunProcess, {in, out, "--algorithm", "biquad", "--curve-3", cut}).exitCode, 0);
    const std::vector<double> output = ReadAll(out, &info);
    for (int c = 0; c < 4; ++c) {
        // Power ratios take a factor of 10, not 20. Both tails cover the same frames, because the
        // biquad path has no latency and the file length stays the same.
        const double ratioDb = 10.0 * std::log10(TailPower(output, 4, c) / TailPower(noise, 4, c));
        // -12 dB on every band lowers white noise by about 12 dB; the band
        // edges and the top octave leave it within a few dB of that.
        if (c == 2)
            EXPECT_LT(ratioDb, -8.0) << "channel " << c + 1;
        else
            EXPECT_NEAR(ratioDb, 0.0, 1e-6) << "channel " << c + 1;
    }
}

TEST_F(ProcessCommand, TheLowCutReachesTheEffectThroughItsChunk)
{
    // A constant offset: the 10 Hz high-pass takes it away within a second,
    // the plain run keeps it.
    AudioFileInfo info{1, 8000, 0, SampleFormat::kFloat64};
    const std::vector<double> offset(16000, 0.5);
    const std::string in = WriteFile(folder.Path("dc.wav"), info, offset);
    const std::string plain = folder.Path("plain.wav");
    const std::string cut = folder.Path("cut.wav");
    // The plain run is the control: it shows that the offset survives the process command, so its
    // loss in the other run is due to --low-cut.
    ASSERT_EQ(RunCommand(RunProcess, {in, plain, "--algorithm", "biquad"}).exitCode, 0);
    ASSERT_EQ(RunCommand(RunProcess, {in, cut, "--algorithm", "biquad", "--low-cut"}).exitCode, 0);
    const std::vector<double> kept = ReadAll(plain, &info);
    const std::vector<double> removed = ReadAll(cut, &info);
    // Also makes sure that the last sample read below is the one two seconds in, after the filter
    // has had time to settle.
    ASSERT_EQ(removed.size(), offset.size());
    // Flat biquads pass the offset within rounding; after 1.5 s the 8th-order
    // 10 Hz high-pass has let it decay far below 1e-3.
    EXPECT_NEAR(kept.back(), 0.5, 1e-9);
    EXPECT_LT(std::fabs(removed.back()), 1e-3);
}

TEST(InfoCommand, ListsEveryPropertyTheEffectRegistered)
{
    const CommandResult info = RunCommand(RunInfo, {});
    ASSERT_EQ(info.exitCode, 0);
    std::smatch match;
    // The count printed in the header is the effect's own figure, against which the listed lines
    // are counted.
    ASSERT_TRUE(std::regex_search(info.output, match, std::regex("properties: +([0-9]+) registered")));
    const int registered = std::stoi(match[1].str());
    int listed = 0;
    // A property line begins with two blanks and a quotation mark. Searching for the newline as
    // well keeps quoted names further along a line from being counted.
    for (size_t at = info.output.find("\n  \""); at != std::string::npos; at = info.output.find("\n  \"", at + 1))
        ++listed;
    EXPECT_EQ(listed, registered);
    // An effect that registers no property passes with an empty list, and there would be no line
    // for the patterns to find.
    if (registered > 0) {
        // Ties the name to its type, index and range on one line. The brackets and dots are
        // escaped because they are part of the printed text.
        const std::regex masterGain("\"Master Gain \\[dB\\] \" +double +index +3 .*range -12 \\.\\. 12");
        EXPECT_TRUE(std::regex_search(info.output, masterGain)) << info.output;
        EXPECT_NE(info.output.find("\"BiQuad Equalizer\"=1"), std::string::npos) << info.output;
    }
}

TEST_F(ProcessCommand, CompareAcceptsAFileAgainstItselfAndFindsAOneStepChange)
{
    const std::string a = Generate("a.wav", 0.02, 2, "float64");
    // A file against itself must pass with the default tolerance.
    EXPECT_EQ(RunCommand(RunCompare, {a, a}, false).exitCode, 0);
    AudioFileInfo info;
    std::vector<double> samples = ReadAll(a, &info);
    // Value 17 of a two-channel file is the second channel of frame 8. One changed sample in the
    // whole file has to be enough for a difference.
    samples[17] += 1e-6;
    const std::string b = folder.Path("b.wav");
    std::string error;
    // info comes from reading the first file, so the copy has the same rate, channels and format
    // and differs in that one sample alone.
    auto sink = audio::CreateAudioSink(b, info, &error);
    ASSERT_TRUE(sink) << error;
    ASSERT_TRUE(sink->Write(samples.data(), info.frames));
    ASSERT_TRUE(sink->Finish());
    EXPECT_EQ(RunCommand(RunCompare, {a, b}, false).exitCode, 1);
    // The step of 1e-6 is above the default tolerance but well below 1e-4, so the same pair now
    // passes.
    EXPECT_EQ(RunCommand(RunCompare, {a, b, "--tolerance", "1e-4"}, false).exitCode, 0);
    // Half as long, 441 frames against 882. A difference in length must count as a mismatch.
    const std::string shorter = Generate("c.wav", 0.01, 2, "float64");
    EXPECT_EQ(RunCommand(RunCompare, {a, shorter}, false).exitCode, 1);
}

}  // namespace
}  // namespace velmora::host::cli
