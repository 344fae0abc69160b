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

// The channels, their filters and FIR kernels as the effect builds and
// designs them for the setting. No Process runs on them, so the host
// bracket has nothing to exclude.
class ReplicaEqualizer final : public ExclusiveBracket {
public:
    explicit ReplicaEqualizer(const ReportedSetting& setting);
    ~ReplicaEqualizer();
    ReplicaEqualizer(const ReplicaEqualizer&) = delete;
    ReplicaEqualizer& operator=(const ReplicaEqualizer&) = delete;

    EqualizerState& State() { return *state_; }
    void Enter() override {}
    void Leave() override {}

private:
    std::unique_ptr<EqualizerState> state_;
};

// The display over the replica in a plain top-level window at the screen's
// top-left corner, showing `channel` (0..5).
class DisplayPanel final : public DisplayHost {
public:
    DisplayPanel(ReplicaEqualizer& equalizer, int channel, double sampleRate, int32_t viewBars);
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
    ReplicaEqualizer& equalizer_;
    int channel_;
    int32_t viewBars_;
    std::uintptr_t canvasToken_ = 0;
    std::unique_ptr<BaseWnd> window_;
    std::unique_ptr<DisplayVelmora> display_;
};

}  // namespace velmora::host::cli
