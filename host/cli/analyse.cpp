// velmora-host analyse: a file run through the effect, and the display's
// picture with the analyser curve of a channel as it stands at a moment of
// the file: one frame every 120 ms of the file's time, smoothed over time as
// the display's timer does while the effect runs.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp/primitives.h"
#include "host/audio/audio_file.h"
#include "host/cli/analyser_ticks.h"
#include "host/cli/commands.h"
#include "host/cli/display_panel.h"
#include "host/cli/effect_session.h"
#include "host/cli/process_options.h"

namespace velmora::host::cli {

namespace {

// Keeps atSeconds times the sample rate well inside int64_t: even at the largest int32_t rate the
// product stays near 2e16.
constexpr double kLongestFileSeconds = 1e7;

// The last kAnalyserLength output samples of one channel, oldest first.
class OutputHistory {
public:
    void Append(const double* interleaved, int64_t frames, int channels, int channel)
    {
        for (int64_t i = 0; i < frames; ++i) {
            samples_[static_cast<size_t>(next_)] = interleaved[i * channels + channel];
            next_ = (next_ + 1) % kAnalyserLength;
        }
    }
    void CopyTo(double* dst) const
    {
        // next_ is both the next slot to overwrite and the oldest sample, so the ring is unrolled
        // in two copies: with a length of 8 and next_ at 3, slots 3 to 7 go first, then 0 to 2.
        const int32_t tail = kAnalyserLength - next_;
        VecCopy(samples_.data() + next_, dst, tail);
        VecCopy(samples_.data(), dst + tail, next_);
    }

private:
    // Zeros stand for silence before the file, so a history copied before the ring has filled is
    // still complete.
    std::vector<double> samples_ = std::vector<double>(kAnalyserLength, 0.0);
    int32_t next_ = 0;
};

struct AnalyseRequest {
    std::string png;
    int channel = 0;
    // Empty means the end of the file.
    std::optional<double> atSeconds;
};

StepFailure ParseRequest(Arguments& arguments, AnalyseRequest* request)
{
    request->png = arguments.Value("--png");
    std::string error;
    int64_t channel = 1;
    if (auto text = arguments.Optional("--channel");
        text && !ParseInteger("--channel", *text, 1, kEffectChannels, &channel, &error))
        return UsageError(error);
    request->channel = static_cast<int>(channel) - 1;
    double at = 0.0;
    if (auto text = arguments.Optional("--at")) {
        if (!ParseNumber("--at", *text, 0.0, kLongestFileSeconds, &at, &error))
            return UsageError(error);
        request->atSeconds = at;
    }
    if (request->png.empty())
        return UsageError("analyse needs --png FILE");
    return std::nullopt;
}

// Runs the file through the effect up to the moment asked for, one
// analyser frame on the panel at every tick of file time.
StepFailure RunFile(audio::AudioSource& source, EffectRunner& runner, const AnalyseRequest& request,
                    int32_t blockLength, StandaloneEqualizer& replica, DisplayPanel& panel)
{
    const audio::AudioFileInfo& info = source.Info();
    const auto tickFrames = static_cast<int64_t>(std::llround(kAnalyserTickSeconds * info.sampleRate));
    // A moment past the end falls back to the last frame; 2.5 s at 48000 Hz is frame 120000.
    const int64_t lastFrame = request.atSeconds
                                  ? std::min(info.frames, static_cast<int64_t>(*request.atSeconds * info.sampleRate))
                                  : info.frames;
    std::vector<double> input(static_cast<size_t>(blockLength) * static_cast<size_t>(info.channels));
    std::vector<double> output(input.size());
    OutputHistory history;
    double* analyserHistory = replica.State().channels[request.channel].analyserHistory;
    int64_t done = 0;
    int64_t nextTick = tickFrames;
    while (done < lastFrame) {
        // A block never crosses a tick or the last frame, so done lands on them exactly and the
        // equality test below can be used. At 48000 Hz a tick is 5760 frames: blocks of 4096 give
        // 4096, then 1664.
        const int64_t wanted = std::min<int64_t>(blockLength, std::min(lastFrame - done, nextTick - done));
        const int64_t got = source.Read(input.data(), wanted);
        if (got <= 0)
            break;
        runner.Run(input.data(), output.data(), static_cast<int>(got));
        history.Append(output.data(), got, info.channels, request.channel);
        done += got;
        if (done == nextTick || done == lastFrame) {
            // Ticks too far back are run through the effect but not drawn: at 48000 Hz the window
            // is 80 * 5760 = 460800 frames, 9.6 s. The last frame gets its analyser frame even
            // when it falls between two ticks.
            if (done + kAnalyserSettlingTicks * tickFrames >= lastFrame) {
                history.CopyTo(analyserHistory);
                panel.Display().AnalyserFrame(true);
            }
            nextTick += tickFrames;
        }
    }
    // The loop ends the same way on a failed read as at the end of the file; only the source's
    // error text tells them apart.
    if (!source.ReadError().empty())
        return RunFailure(source.ReadError());
    return std::nullopt;
}

}  // namespace

int RunAnalyse(Arguments& arguments)
{
    AnalyseRequest request;
    if (const StepFailure failure = ParseRequest(arguments, &request))
        return *failure;
    ProcessOptions options;
    std::string error;
    if (!ParseProcessOptions(arguments, &options, &error, 1))
        return UsageError(error);
    std::unique_ptr<audio::AudioSource> source = audio::OpenAudioSource(options.input, &error);
    if (!source)
        return RunFailure(error);
    const audio::AudioFileInfo info = source->Info();
    if (info.channels < 1 || info.channels > kEffectChannels)
        return RunFailure(options.input + ": " + std::to_string(info.channels) + " channels; the equalizer takes 1 to 6");
    // ParseRequest could check only against the effect's limit; the file's own count is known from
    // here on.
    if (request.channel >= info.channels)
        return UsageError("--channel: the file has " + std::to_string(info.channels) + " channels");

    EffectSession session;
    if (const StepFailure failure = session.Open(options))
        return *failure;
    if (const StepFailure failure = session.Begin(options, info.sampleRate, info.channels))
        return *failure;
    ReportedSetting setting;
    if (!ReadReportedSetting(session.runner, info.sampleRate, &setting, &error)) {
        // Once Begin has succeeded, the runner has to be ended on each way out, this one included.
        session.runner.End();
        return RunFailure(error);
    }
    // The picture comes from a separate equalizer given the setting the running effect reports;
    // the effect itself adds only its output samples to it.
    StandaloneEqualizer replica(ReplicaSetting(setting), setting.curvesDb);
    DisplayPanel panel(replica, request.channel, info.sampleRate, 0);
    panel.running = true;
    panel.Display().SetSwitches(1, 1, 0, 1);
    const StepFailure failure =
        RunFile(*source, session.runner, request, options.settings.blockLength, replica, panel);
    session.runner.End();
    if (failure)
        return *failure;
    // Reached only after the run has succeeded, so a failure before it writes no picture.
    if (!panel.SavePicture(request.png))
        return RunFailure("cannot write " + request.png);
    return 0;
}

}  // namespace velmora::host::cli
