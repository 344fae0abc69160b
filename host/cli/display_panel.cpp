/*
 * Reads the setting back from a running effect, turns it into the switches for a replica of the
 * equalizer, and draws that replica's curve in a window that can be saved as a picture. The
 * reported setting is merged from two places, the runner's settings and the effect's saved chunk.
 * The panel keeps a reference to the equalizer it is given, so the equalizer must outlive it.
 */
#include "host/cli/display_panel.h"

#include "host/cli/tool_module.h"
#include "host/state_chunk.h"
#include "widgets/module.h"
#include "widgets/platform/picture_file.h"

namespace velmora::host::cli {

namespace {

constexpr std::uint32_t kPanelStyle = platform::ws::Popup | platform::ws::Visible | platform::ws::ClipChildren;
constexpr platform::Rect kPanelRect{0, 0, 490, 160};

}  // namespace

bool ReadReportedSetting(EffectRunner& runner, int32_t sampleRate, ReportedSetting* setting, std::string* error)
{
    StateChunk chunk;
    if (!StateChunk::FromBytes(SaveEffectState(runner.HostSide(), runner.Effect()), &chunk)) {
        *error = "the effect's saved chunk is not " + std::to_string(chunk::kSize) + " bytes";
        return false;
    }
    // The whole settings struct is copied first, since the two cut switches are then overwritten
    // with the chunk's values; in the other order the copy would undo them.
    setting->settings = runner.Reported();
    setting->sampleRate = sampleRate;
    for (int c = 0; c < kEffectChannels; ++c)
        setting->curvesDb[static_cast<size_t>(c)] = chunk.Curve(c);
    setting->settings.highCut = chunk.HighCut() != 0;
    setting->settings.lowCut = chunk.LowCut() != 0;
    return true;
}

EqualizerSetting ReplicaSetting(const ReportedSetting& setting)
{
    EqualizerSetting equalizer;
    // Any algorithm value other than biquad ends up as FIR.
    equalizer.algorithm = setting.settings.algorithm == algorithm::kBiquad ? algorithm::kBiquad : algorithm::kFir;
    equalizer.firLength = EffectiveFirLength(setting.settings.firLength);
    equalizer.sampleRate = setting.sampleRate;
    equalizer.highCut = setting.settings.highCut;
    equalizer.lowCut = setting.settings.lowCut;
    return equalizer;
}

DisplayPanel::DisplayPanel(StandaloneEqualizer& equalizer, int channel, double sampleRate, int32_t viewBars)
    : equalizer_(equalizer), channel_(channel), viewBars_(viewBars)
{
    SetModuleInstance(ToolModule());
    canvasToken_ = platform::StartCanvasSystem();
    window_ = std::make_unique<BaseWnd>(0, platform::MakeColorRef(0, 0, 0), kPanelStyle, nullptr, kPanelRect.left,
                                        kPanelRect.top, kPanelRect.right, kPanelRect.bottom);
    // Made after the window because it is given the window's handle.
    display_ = std::make_unique<DisplayVelmora>(*this, window_->window, kPanelRect, sampleRate);
    display_->ShowBandValues(equalizer_.State().channels[channel_].curve);
}

DisplayPanel::~DisplayPanel()
{
    // Released by hand, display before window, because members are otherwise destroyed after the
    // destructor's body, which would be after the canvas system has stopped.
    display_.reset();
    window_.reset();
    platform::StopCanvasSystem(canvasToken_);
}

bool DisplayPanel::SavePicture(const std::string& path)
{
    return platform::SaveWindowPicture(display_->window, path.c_str());
}

}  // namespace velmora::host::cli
