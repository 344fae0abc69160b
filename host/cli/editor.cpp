// velmora-host editor: the plug-in's whole editor for a setting, saved as a
// picture of its client area: the channel shown, the analyser after a file
// has run through the effect, a popup open.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/editor_gestures.h"
#include "editor/layout.h"
#include "host/audio/audio_file.h"
#include "host/cli/analyser_ticks.h"
#include "host/cli/commands.h"
#include "host/cli/effect_session.h"
#include "host/cli/host_sample_scale.h"
#include "host/cli/linked_effect.h"
#include "host/cli/process_options.h"
#include "host/cli/rate_option.h"
#include "host/cli/tool_module.h"
#include "host/files/safe_output.h"
#include "shell/plugin.h"
#include "widgets/base_wnd.h"
#include "widgets/module.h"
#include "widgets/platform/picture_file.h"

namespace velmora::host::cli {

namespace {

using namespace platform;


enum class Popup { kNone, kPresetList, kSaveMenu };

// The editor's own options after parsing. The channel is kept counted from 0, though the option
// and the effect's parameter count from 1.
struct EditorRequest {
    std::string png;
    std::optional<int> channel;  // 0..5; the setting's own when not given
    std::string analysed;        // --analyse IN
    std::optional<int32_t> rate;
    Popup popup = Popup::kNone;
};

StepFailure ParsePopup(const std::string& text, Popup* popup)
{
    if (text == "curve")
        *popup = Popup::kPresetList;
    else if (text == "save")
        *popup = Popup::kSaveMenu;
    else
        return UsageError("--open: \"" + text + "\" is neither curve (the preset list) nor save (the save menu)");
    return std::nullopt;
}

// Checks the editor's own options before any file is opened or the effect loaded, so a mistyped
// command ends without touching the output. Text that does not parse, or a number out of range, is
// a usage error.
StepFailure ParseRequest(Arguments& arguments, EditorRequest* request)
{
    request->png = arguments.Value("--png");
    request->analysed = arguments.Value("--analyse");
    std::string error;
    if (auto text = arguments.Optional("--channel")) {
        int64_t channel = 1;
        if (!ParseInteger("--channel", *text, 1, kEffectChannels, &channel, &error))
            return UsageError(error);
        // "--channel 3" is stored as 2; the range check above keeps the result within 0..5.
        request->channel = static_cast<int>(channel) - 1;
    }
    if (auto text = arguments.Optional("--rate")) {
        int64_t rate = kDefaultRateHz;
        if (!ParseInteger("--rate", *text, kRateMinHz, kRateMaxHz, &rate, &error))
            return UsageError(error);
        request->rate = static_cast<int32_t>(rate);
    }
    if (auto text = arguments.Optional("--open"))
        if (const StepFailure failure = ParsePopup(*text, &request->popup))
            return failure;
    if (request->png.empty())
        return UsageError("editor needs --png FILE");
    if (request->rate && !request->analysed.empty())
        return UsageError("--rate: with --analyse the effect runs at the file's own rate");
    return std::nullopt;
}

// The file the analyser is shown for, and the rate and channels the effect
// runs with.
struct AnalysedInput {
    std::unique_ptr<audio::AudioSource> source;
    int32_t sampleRate = kDefaultRateHz;
    int channels = kEffectChannels;
};

StepFailure OpenAnalysedInput(const EditorRequest& request, AnalysedInput* input)
{
    // Stands when no file is analysed. With a file it is replaced below by the file's own rate,
    // which is why ParseRequest refuses --rate together with --analyse.
    input->sampleRate = request.rate.value_or(kDefaultRateHz);
    if (request.analysed.empty())
        return std::nullopt;
    std::string error;
    input->source = audio::OpenAudioSource(request.analysed, &error);
    if (!input->source)
        return RunFailure("--analyse: " + error);
    const audio::AudioFileInfo& info = input->source->Info();
    // Checked here because the count becomes the number of channels the effect is started with.
    if (info.channels < 1 || info.channels > kEffectChannels)
        return RunFailure(request.analysed + ": " + std::to_string(info.channels) +
                          " channels; the equalizer takes 1 to 6");
    // The stored channel counts from 0, so for a stereo file 0 and 1 pass and 2, given as
    // "--channel 3", is refused.
    if (request.channel && *request.channel >= info.channels)
        return UsageError("--channel: " + request.analysed + " has " + std::to_string(info.channels) + " channels");
    input->sampleRate = info.sampleRate;
    input->channels = info.channels;
    return std::nullopt;
}

// The editor over the running effect, owned by a hidden window of the
// tool's as the host application's window owns it, shown at the screen's
// top-left corner.
class EditorOnScreen {
public:
    // The order matters: the module instance is set before the windows are made, and the owner
    // exists before the editor that takes its handle. The setting is put into the editor before it
    // is shown, so the window first appears with the right values.
    EditorOnScreen(PlugIn& effect, double sampleRate, bool withDisplaySwitches)
    {
        SetModuleInstance(ToolModule());
        owner_ = std::make_unique<BaseWnd>(0, MakeColorRef(0, 0, 0), ws::Popup, nullptr, 0, 0, 1, 1);
        const Rect place = editor_layout::kEditorWindow;
        editor_ = std::make_unique<DlgVelmora>(&effect, owner_->window, place.left, place.top, place.right,
                                               place.bottom, sampleRate);
        ShowEffectSetting(*editor_, withDisplaySwitches);
        ShowWindowAs(editor_->window, sw::Show);
        UpdateNow(editor_->window);
    }
    ~EditorOnScreen()
    {
        // The editor goes first, while the window that owns it still exists.
        editor_.reset();
        owner_.reset();
    }
    EditorOnScreen(const EditorOnScreen&) = delete;
    EditorOnScreen& operator=(const EditorOnScreen&) = delete;

    DlgVelmora& Editor() { return *editor_; }

private:
    std::unique_ptr<BaseWnd> owner_;
    std::unique_ptr<DlgVelmora> editor_;
};

// The file through the effect in whole host blocks (a part block at the end
// would be padded with silence, as a host plays on after the file, and the
// analyser would show the sound dying away), and the display's timer ticks
// that fell within each block, each seeing the history the block left.
StepFailure RunAnalysedFile(audio::AudioSource& source, EffectRunner& runner, const EffectSettings& settings,
                            DisplayVelmora& display)
{
    const int32_t blockLength = settings.blockLength;
    const double scale = HostSampleScale(settings.pinFormat);
    const audio::AudioFileInfo& info = source.Info();
    // At least 1, as the frames done are divided by it below.
    const auto tickFrames = std::max<int64_t>(1, std::llround(kAnalyserTickSeconds * info.sampleRate));
    const int64_t wholeBlocks = info.frames / blockLength;
    // With blocks of 4096, a file of 10,000 frames is run up to frame 8192 and the last 1808 are
    // left out. A file shorter than one block has no whole block, so it is run in full as a single
    // part block.
    const int64_t lastFrame = wholeBlocks > 0 ? wholeBlocks * blockLength : info.frames;
    std::vector<double> input(static_cast<size_t>(blockLength) * static_cast<size_t>(info.channels));
    std::vector<double> output(input.size());
    int64_t done = 0;
    int64_t ticksDone = 0;
    while (done < lastFrame) {
        // A read may give fewer frames than asked for, so the loop moves on by what came. Both the
        // end of the file and an error can stop it; ReadError after the loop tells them apart.
        const int64_t got = source.Read(input.data(), std::min<int64_t>(blockLength, lastFrame - done));
        if (got <= 0)
            break;
        // Scaled in place, and counted in samples: frames times channels.
        ScaleSamples(input.data(), static_cast<size_t>(got * info.channels), scale);
        runner.Run(input.data(), output.data(), static_cast<int>(got));
        done += got;
        // Worked out from all frames done, so part ticks carry over between blocks. With 2000
        // frames to a tick and blocks of 1024, the total reaches 0, 1, 1 and 2 ticks after the
        // first four blocks.
        const int64_t ticks = done / tickFrames;
        for (; ticksDone < ticks; ++ticksDone) {
            // Ticks within one block see the same history, so for a long block just the last few
            // are run, while ticksDone still counts the skipped ones. With 5 ticks due and a limit
            // of 3, the first two are passed over and three frames are drawn.
            if (ticks - ticksDone <= kAnalyserSettlingTicks)
                display.AnalyserFrame(true);
        }
    }
    if (!source.ReadError().empty())
        return RunFailure(source.ReadError());
    // The moment shown: the end of the last block.
    display.AnalyserFrame(true);
    return std::nullopt;
}

void OpenPopup(DlgVelmora& editor, Popup popup)
{
    if (popup == Popup::kPresetList)
        OpenPresetList(editor);
    else if (popup == Popup::kSaveMenu)
        OpenSaveMenu(editor);
}

// The screen is local, so the editor and its windows are gone when this returns, on failure too,
// and before the caller ends the effect they were made over.
StepFailure DrawEditor(const EditorRequest& request, const ProcessOptions& options, AnalysedInput& input,
                       EffectSession& session, const files::SafeOutput& picture)
{
    // True when a saved chunk or a setup file was named; presets alone do not count.
    const bool savedSwitches = !options.stateIn.empty() || !options.setupIn.empty();
    EditorOnScreen screen(LinkedPlugIn(session.runner.Effect()), input.sampleRate, savedSwitches);
    DlgVelmora& editor = screen.Editor();
    if (input.source) {
        ShowAnalyser(editor);
        // The file runs with the editor already open, since the analyser frames are drawn by that
        // editor's own display.
        if (const StepFailure failure =
                RunAnalysedFile(*input.source, session.runner, options.settings, *editor.display))
            return failure;
    }
    // Opened after the analyser has finished and right before the picture is taken, so that the
    // popup is in it.
    OpenPopup(editor, request.popup);
    // Written to the temporary path; the file the user named is left to the commit in RunEditor.
    // The message still gives the user's name for it.
    if (!SaveClientAreaPicture(editor.window, picture.TemporaryPath().c_str()))
        return RunFailure("cannot write " + request.png);
    return std::nullopt;
}

}  // namespace

int RunEditor(Arguments& arguments)
{
    EditorRequest request;
    if (const StepFailure failure = ParseRequest(arguments, &request))
        return *failure;
    ProcessOptions options;
    std::string error;
    if (!ParseProcessOptions(arguments, &options, &error, 0))
        return UsageError(error);
    // Opened before the effect is loaded, so an output that cannot be opened ends the command
    // before the longer work starts.
    files::SafeOutput picture;
    if (!picture.Open(request.png, &error))
        return RunFailure("--png: " + error);
    AnalysedInput input;
    if (const StepFailure failure = OpenAnalysedInput(request, &input))
        return *failure;

    // The linked effect is needed because DrawEditor asks LinkedPlugIn for the plug-in object
    // behind the running effect, to hand it to the editor.
    EffectSession session;
    if (const StepFailure failure = session.OpenLinked(options))
        return *failure;
    if (const StepFailure failure = session.Begin(options, input.sampleRate, input.channels))
        return *failure;
    // Set after Begin, because the preparation can load a saved setting and also sets the current
    // channel; done earlier, the choice could be overwritten. One is added back, as the parameter
    // counts from 1.
    if (request.channel) {
        int32_t current = *request.channel + 1;
        session.runner.Effect().SetParameter(parameter::kCurrentChannel, &current);
    }
    // The result is held until the runner has ended, so the effect is brought down after a failed
    // drawing as well as a good one.
    const StepFailure failure = DrawEditor(request, options, input, session, picture);
    session.runner.End();
    if (failure)
        return *failure;
    // Reached when the drawing has succeeded; each earlier failure returns without a commit.
    if (!picture.Commit(&error))
        return RunFailure(error);
    return 0;
}

}  // namespace velmora::host::cli
