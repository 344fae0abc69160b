/*
 * Writes a generated test signal to an audio file or to standard output. Options are checked
 * before the output is opened; then blocks pass from the signal to the sink on a temporary path.
 * Finish, Commit and Deliver must follow in that order, and a failure at one step stops the later
 * ones.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/cli/counted.h"
#include "host/cli/process_options.h"
#include "host/cli/standard_streams.h"
#include "host/cli/test_signal.h"
#include "host/files/safe_output.h"

namespace velmora::host::cli {

namespace {
constexpr int64_t kGenerateBlock = 4096;
constexpr double kMaxSeconds = 3600.0;
}  // namespace

int RunGenerate(Arguments& arguments)
{
    std::string error;
    double seconds = 5.0;
    int64_t rate = 48000;
    int64_t channels = 6;
    audio::SampleFormat format = audio::SampleFormat::kFloat32;
    if (auto text = arguments.Optional("--seconds");
        text && !ParseNumber("--seconds", *text, 0.0, kMaxSeconds, &seconds, &error))
        return UsageError(error);
    if (auto text = arguments.Optional("--rate"); text && !ParseInteger("--rate", *text, 1000, 768000, &rate, &error))
        return UsageError(error);
    if (auto text = arguments.Optional("--channels");
        text && !ParseInteger("--channels", *text, 1, audio::kMaxFileChannels, &channels, &error))
        return UsageError(error);
    if (auto text = arguments.Optional("--format"); text && !audio::ParseSampleFormat(*text, &format))
        return UsageError("--format: '" + *text + "' is not pcm16, pcm24, pcm32, float32 or float64");
    StandardStreams streams;
    if (auto type = arguments.Optional("--type"); type && !streams.SetType(*type, &error))
        return UsageError(error);
    error = LeftoverError(arguments, 1);
    if (!error.empty())
        return UsageError(error);
    std::string path = arguments.Positional()[0];
    // Takes the path by pointer and may change it, so later messages name the output through
    // Shown.
    streams.StageOutput(&path);

    audio::AudioFileInfo info;
    info.channels = static_cast<int>(channels);
    info.sampleRate = static_cast<int32_t>(rate);
    info.format = format;
    // Rounds to the nearest frame. The largest request, 3600 s at 768000 Hz, is 2764800000 frames,
    // more than 32 signed bits hold.
    const auto total = static_cast<int64_t>(seconds * static_cast<double>(rate) + 0.5);
    files::SafeOutput output;
    if (!output.Open(path, &error))
        return RunFailure(error);
    std::unique_ptr<audio::AudioSink> sink = audio::CreateAudioSink(output.TemporaryPath(), info, &error, path);
    if (!sink)
        return RunFailure(error);
    TestSignal signal(info.channels, info.sampleRate, total);
    std::vector<double> block(static_cast<size_t>(kGenerateBlock * channels));
    bool ok = true;
    for (int64_t done = 0; done < total && ok;) {
        // The last block may be short: 48000 frames are eleven blocks of 4096 and one of 2944.
        // With a total of 0 the loop does not run.
        const int64_t now = std::min(kGenerateBlock, total - done);
        signal.Next(block.data(), now);
        ok = sink->Write(block.data(), now);
        done += now;
    }
    // Finish stands first so that it runs even after a failed write; the other way round, && would
    // skip it.
    ok = sink->Finish() && ok;
    if (!ok)
        return RunFailure("cannot write " + streams.Shown(path));
    if (!output.Commit(&error) || !streams.Deliver(&error))
        return RunFailure(error);
    // When the audio itself goes to standard output, the report moves to standard error so the two
    // do not mix.
    std::FILE* report = streams.WritesStandardOutput() ? stderr : stdout;
    std::fprintf(report, "%s: %s, %s, %d Hz, %s\n", streams.Shown(path).c_str(), Counted(total, "frame").c_str(),
                 Counted(info.channels, "channel").c_str(), info.sampleRate, audio::SampleFormatName(format));
    for (int c = 0; c < info.channels; ++c)
        std::fprintf(report, "  channel %d: %s\n", c + 1, SignalName(SignalForChannel(c)));
    return 0;
}

}  // namespace velmora::host::cli
