// velmora-host.exe gui: the plug-in's editor in a window of the host's own,
// as the host application shows it: an owner window, the shipped library
// loaded with that window as its parent, the editor window the effect
// reports shown, and a message loop. With IN and OUT an audio thread plays
// IN through Process at real-time pace, inside the host's exclusive section,
// so that the analyser moves; closing the window (the frame, or the editor,
// which hides itself) or WM_QUIT stops the audio, writes OUT and unloads.

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/audio/finite_source.h"
#include "host/cli/commands.h"
#include "host/cli/effect_session.h"
#include "host/cli/host_sample_scale.h"
#include "host/cli/latency_compensation.h"
#include "host/cli/process_options.h"
#include "host/cli/run_outputs.h"

namespace velmora::host::cli {

namespace {

constexpr char kFrameClass[] = "VelmoraHostFrame";
constexpr char kFrameTitle[] = "velmora-host: KORALIN-6";
constexpr UINT_PTR kQuitTimer = 1;
constexpr UINT_PTR kEditorWatchTimer = 2;
constexpr UINT kEditorWatchMs = 100;
constexpr double kLongestWaitSeconds = 1e6;
constexpr int32_t kWindowRateWithoutFile = 44100;

struct GuiRequest {
    std::optional<double> quitAfterSeconds;
    bool playsFile = false;
};

StepFailure ParseRequest(Arguments& arguments, GuiRequest* request)
{
    std::string error;
    if (auto text = arguments.Optional("--quit-after")) {
        double seconds = 0.0;
        if (!ParseNumber("--quit-after", *text, 0.0, kLongestWaitSeconds, &seconds, &error))
            return UsageError(error);
        request->quitAfterSeconds = seconds;
    }
    return std::nullopt;
}

// The setting options, then the files: none, or IN and OUT.
StepFailure ParseSettingAndFiles(Arguments& arguments, ProcessOptions* options, GuiRequest* request)
{
    std::string error;
    if (!ParseSettingOptions(arguments, options, &error))
        return UsageError(error);
    const std::vector<std::string> files = arguments.Positional();
    if (const std::string leftover = LeftoverError(arguments, files.size()); !leftover.empty())
        return UsageError(leftover);
    if (files.size() != 0 && files.size() != 2)
        return UsageError("gui takes no file or two (IN OUT), not " + std::to_string(files.size()));
    request->playsFile = files.size() == 2;
    if (request->playsFile) {
        options->input = files[0];
        options->output = files[1];
    }
    return std::nullopt;
}

// The frame closes the session instead of going away: the effect still
// owns the editor window that the frame owns, and tears it down first. It
// also closes when the editor's own close button has hidden the editor.
LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_TIMER: {
        const auto editor = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA));
        const bool editorClosed = editor != nullptr && !IsWindowVisible(editor) && !IsIconic(window);
        if (wparam == kQuitTimer || (wparam == kEditorWatchTimer && editorClosed))
            PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// The host's own window: the parent the effect is made with.
class FrameWindow {
public:
    FrameWindow()
    {
        instance_ = GetModuleHandleA(nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &FrameProcedure;
        windowClass.hInstance = instance_;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kFrameClass;
        registered_ = RegisterClassA(&windowClass) != 0;
        window = CreateWindowExA(0, kFrameClass, kFrameTitle, WS_OVERLAPPEDWINDOW, 0, 380, 360, 120, nullptr, nullptr,
                                 instance_, nullptr);
    }
    ~FrameWindow()
    {
        if (window != nullptr)
            DestroyWindow(window);
        if (registered_)
            UnregisterClassA(kFrameClass, instance_);
    }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    void Watch(HWND editor, std::optional<double> quitAfterSeconds)
    {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
        SetTimer(window, kEditorWatchTimer, kEditorWatchMs, nullptr);
        if (quitAfterSeconds)
            SetTimer(window, kQuitTimer, static_cast<UINT>(*quitAfterSeconds * 1000.0), nullptr);
    }

    HWND window = nullptr;

private:
    HINSTANCE instance_ = nullptr;
    bool registered_ = false;
};

// IN and OUT of a session that plays a file, lined up as process lines
// them up.
struct Playback {
    RunOutputs outputs;
    std::unique_ptr<audio::FiniteSource> source;
    std::unique_ptr<audio::AudioSink> sink;
    audio::AudioFileInfo info;
};

StepFailure OpenPlayback(const ProcessOptions& options, Playback* playback)
{
    std::string error;
    if (!OpenRunOutputs(options, &playback->outputs, &error))
        return RunFailure(error);
    std::unique_ptr<audio::AudioSource> opened = audio::OpenAudioSource(options.input, &error);
    if (!opened)
        return RunFailure(error);
    playback->source = std::make_unique<audio::FiniteSource>(std::move(opened));
    playback->info = playback->source->Info();
    if (playback->info.channels > kEffectChannels)
        return RunFailure(options.input + ": " + std::to_string(playback->info.channels) +
                          " channels; the equalizer takes 1 to 6");
    audio::AudioFileInfo outputInfo = playback->info;
    outputInfo.format = options.outputFormat.value_or(playback->info.format);
    playback->sink =
        audio::CreateAudioSink(playback->outputs.audio.TemporaryPath(), outputInfo, &error, options.output);
    if (!playback->sink)
        return RunFailure(error);
    return std::nullopt;
}

// The audio thread: one host block at a time, each no earlier than its
// moment in the file, until the file and the effect's tail have played or
// the session stops.
class AudioThread {
public:
    AudioThread(Playback& playback, EffectRunner& runner, const ProcessOptions& options)
        : playback_(playback),
          runner_(runner),
          blockLength_(options.settings.blockLength),
          scale_(HostSampleScale(options.settings.pinFormat)),
          compensation_(options.keepLatency ? 0 : runner.Latency())
    {
        thread_ = std::thread([this] { Play(); });
    }
    ~AudioThread() { Stop(); }
    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    void Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    bool Written() const { return written_; }
    int64_t FramesPlayed() const { return played_; }

private:
    void Play()
    {
        const int channels = playback_.info.channels;
        SilenceTailSource source(*playback_.source, compensation_);
        LeadTrimmingSink sink(*playback_.sink, channels, compensation_);
        std::vector<double> input(static_cast<size_t>(blockLength_) * static_cast<size_t>(channels));
        std::vector<double> output(input.size());
        const auto started = std::chrono::steady_clock::now();
        int64_t frames = 0;
        while (!stop_) {
            const int64_t got = source.Read(input.data(), blockLength_);
            if (got <= 0)
                break;
            const auto samples = static_cast<size_t>(got) * static_cast<size_t>(channels);
            ScaleSamples(input.data(), samples, scale_);
            runner_.Run(input.data(), output.data(), static_cast<int>(got));
            ScaleSamples(output.data(), samples, 1.0 / scale_);
            written_ = sink.Write(output.data(), got) && written_;
            frames += got;
            played_ = sink.FramesKept();
            std::this_thread::sleep_until(
                started + std::chrono::duration<double>(static_cast<double>(frames) / playback_.info.sampleRate));
        }
    }

    Playback& playback_;
    EffectRunner& runner_;
    int32_t blockLength_;
    double scale_;
    int64_t compensation_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> written_{true};
    std::atomic<int64_t> played_{0};
    std::thread thread_;
};

void RunMessageLoop()
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The effect's editor shown over the frame until the session closes.
StepFailure ShowEditor(EffectSession& session, FrameWindow& frame, const GuiRequest& request)
{
    const auto editor = static_cast<HWND>(session.runner.Effect().GetEditorWindow());
    if (editor == nullptr)
        return RunFailure("the plug-in reports no editor window");
    ShowWindow(frame.window, SW_SHOWNOACTIVATE);
    ShowWindow(editor, SW_SHOW);
    frame.Watch(editor, request.quitAfterSeconds);
    RunMessageLoop();
    return std::nullopt;
}

StepFailure FinishPlayback(const ProcessOptions& options, Playback& playback, AudioThread& audio)
{
    audio.Stop();
    std::string error;
    const bool written = playback.sink->Finish() && audio.Written();
    if (!playback.source->ReadError().empty())
        return RunFailure(options.input + ": " + playback.source->ReadError() + "; nothing was written");
    if (!written)
        return RunFailure("cannot write " + options.output + "; nothing was written");
    if (!CommitRunOutputs(playback.outputs, &error))
        return RunFailure(error);
    if (!options.quiet)
        std::printf("%s -> %s: %lld frames played (%.3f s)\n", options.input.c_str(), options.output.c_str(),
                    static_cast<long long>(audio.FramesPlayed()),
                    static_cast<double>(audio.FramesPlayed()) / playback.info.sampleRate);
    return std::nullopt;
}

}  // namespace

int RunGui(Arguments& arguments)
{
    GuiRequest request;
    if (const StepFailure failure = ParseRequest(arguments, &request))
        return *failure;
    ProcessOptions options;
    if (const StepFailure failure = ParseSettingAndFiles(arguments, &options, &request))
        return *failure;
    if (!options.setupOut.empty() || !options.stateOut.empty())
        return UsageError("gui writes no setup file or saved chunk: save them with the editor's save menu");
    Playback playback;
    if (request.playsFile)
        if (const StepFailure failure = OpenPlayback(options, &playback))
            return *failure;

    FrameWindow frame;
    if (frame.window == nullptr)
        return RunFailure("cannot make the host's window");
    EffectSession session;
    if (const StepFailure failure = session.Open(options))
        return *failure;
    session.runner.SetParentWindow(frame.window);
    const int32_t rate = request.playsFile ? playback.info.sampleRate : kWindowRateWithoutFile;
    const int channels = request.playsFile ? playback.info.channels : kEffectChannels;
    if (const StepFailure failure = session.Begin(options, rate, channels))
        return *failure;
    // A session may run for hours: the host keeps no log of its callbacks.
    session.runner.HostSide().Config().keepLog = false;

    std::unique_ptr<AudioThread> audio;
    if (request.playsFile)
        audio = std::make_unique<AudioThread>(playback, session.runner, options);
    StepFailure failure = ShowEditor(session, frame, request);
    if (audio && !failure)
        failure = FinishPlayback(options, playback, *audio);
    audio.reset();
    session.runner.End();
    return failure ? *failure : 0;
}

}  // namespace velmora::host::cli
