#pragma once

// The effect as the response display sees it: the equalizer state, the
// host's exclusive section and the few fields the display shows.

#include "display/display_host.h"

namespace velmora {

class PlugIn;
class DisplayVelmora;

class EffectDisplayHost final : public DisplayHost {
public:
    explicit EffectDisplayHost(PlugIn& effect) : effect_(effect) {}
    EffectDisplayHost(const EffectDisplayHost&) = delete;
    EffectDisplayHost& operator=(const EffectDisplayHost&) = delete;
    ~EffectDisplayHost() = default;

    EqualizerState& Equalizer() override;
    EqCurve CurveOf(int channel) override;
    ExclusiveBracket& Bracket() override;
    int32_t CurrentIndex() override;
    bool Running() override;
    int32_t FftFloorDb() override;
    int32_t ViewBars() override;
    double MasterGainDb() override;
    // The effect's master-gain routine, then the read-out shows what it stored.
    void SetMasterGain(double gainDb) override;
    // The effect's editor-side state keeps what the switches show.
    void SwitchesChanged() override;

    DisplayVelmora* display = nullptr;

private:
    PlugIn& effect_;
};

}  // namespace velmora
