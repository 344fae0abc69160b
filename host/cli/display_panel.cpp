#include "host/cli/display_panel.h"

#include "engine/design.h"
#include "engine/filter_resources.h"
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
    setting->settings = runner.Reported();
    setting->sampleRate = sampleRate;
    for (int c = 0; c < kEffectChannels; ++c)
        setting->curvesDb[static_cast<size_t>(c)] = chunk.Curve(c);
    setting->settings.highCut = chunk.HighCut() != 0;
    setting->settings.lowCut = chunk.LowCut() != 0;
    return true;
}

ReplicaEqualizer::ReplicaEqualizer(const ReportedSetting& setting) : state_(std::make_unique<EqualizerState>())
{
    EqualizerState& s = *state_;
    s.bandFrequency = kBandCentreHz;
    s.algorithm = setting.settings.algorithm == algorithm::kBiquad ? algorithm::kBiquad : algorithm::kFir;
    s.firLength = EffectiveFirLength(setting.settings.firLength);
    s.firBlock = 2 * s.firLength;
    s.highCut = setting.settings.highCut ? 1 : 0;
    s.lowCut = setting.settings.lowCut ? 1 : 0;
    for (int c = 0; c < kChannelCount; ++c) {
        for (int band = 0; band < kBandCount; ++band)
            s.channels[c].curve[static_cast<size_t>(band)] =
                setting.curvesDb[static_cast<size_t>(c)][static_cast<size_t>(band)];
    }
    CreateCutFilters(s, setting.sampleRate);
    CreateBandFilters(s);
    // Marks every channel dirty and designs it with the active algorithm.
    CreateFirResources(s, setting.sampleRate, *this);
}

ReplicaEqualizer::~ReplicaEqualizer()
{
    FreeFirResources(*state_);
    FreeBandFilters(*state_);
    FreeCutFilters(*state_);
}

DisplayPanel::DisplayPanel(ReplicaEqualizer& equalizer, int channel, double sampleRate, int32_t viewBars)
    : equalizer_(equalizer), channel_(channel), viewBars_(viewBars)
{
    SetModuleInstance(ToolModule());
    canvasToken_ = platform::StartCanvasSystem();
    window_ = std::make_unique<BaseWnd>(0, platform::MakeColorRef(0, 0, 0), kPanelStyle, nullptr, kPanelRect.left,
                                        kPanelRect.top, kPanelRect.right, kPanelRect.bottom);
    display_ = std::make_unique<DisplayVelmora>(*this, window_->window, kPanelRect, sampleRate);
    display_->ShowBandValues(equalizer_.State().channels[channel_].curve);
}

DisplayPanel::~DisplayPanel()
{
    display_.reset();
    window_.reset();
    platform::StopCanvasSystem(canvasToken_);
}

bool DisplayPanel::SavePicture(const std::string& path)
{
    return platform::SaveWindowPicture(display_->window, path.c_str());
}

}  // namespace velmora::host::cli
