#pragma once

// The effect's response display drawn by the tool: the equalizer rebuilt on
// the host's side from the setting the loaded effect reports (same designs,
// same filters), shown by the effect's own display code in a window of the
// tool's, and saved as a picture of the panel.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "display/display_host.h"
#include "display/display_velmora.h"
#include "engine/standalone_equalizer.h"
#include "host/effect_runner.h"
#include "widgets/base_wnd.h"

namespace velmora::host::cli {

// What the effect reports of its setting once it runs: the equalizer's
// switches from its settings, every channel's curve from its saved chunk.
struct ReportedSetting {
    EffectSettings settings;
    std::array<CurveDb, kEffectChannels> curvesDb{};
    int32_t sampleRate = 0;
};

// Reads the setting back from a running effect; false with a reason when its
// chunk is not the host's layout.
bool ReadReportedSetting(EffectRunner& runner, int32_t sampleRate, ReportedSetting* setting, std::string* error);

// The equalizer's switches of the reported setting, for a replica of the
// effect's channels: StandaloneEqualizer(ReplicaSetting(s), s.curvesDb)
// builds and designs them as the effect does.
EqualizerSetting ReplicaSetting(const ReportedSetting& setting);

// The display over the replica in a plain top-level window at the screen's
// top-left corner, showing `channel` (0..5).
class DisplayPanel final : public DisplayHost {
public:
    DisplayPanel(StandaloneEqualizer& equalizer, int channel, double sampleRate, int32_t viewBars);
    ~DisplayPanel();
    DisplayPanel(const DisplayPanel&) = delete;
    DisplayPanel& operator=(const DisplayPanel&) = delete;

    DisplayVelmora& Display() { return *display_; }
    bool SavePicture(const std::string& path);

    EqualizerState& Equalizer() override { return equalizer_.State(); }
    ExclusiveBracket& Bracket() override { return equalizer_; }
    int32_t CurrentIndex() override { return channel_; }
    bool Running() override { return running; }
    int32_t FftFloorDb() override { return fftFloorDb; }
    int32_t ViewBars() override { return viewBars_; }
    double MasterGainDb() override { return masterGainDb; }
    void SetMasterGain(double gainDb) override { masterGainDb = gainDb; }

    bool running = false;
    int32_t fftFloorDb = -80;
    double masterGainDb = 0.0;

private:
    StandaloneEqualizer& equalizer_;
    int channel_;
    int32_t viewBars_;
    std::uintptr_t canvasToken_ = 0;
    std::unique_ptr<BaseWnd> window_;
    std::unique_ptr<DisplayVelmora> display_;
};

}  // namespace velmora::host::cli
