#pragma once

// The effect's six channels outside any effect: their cut filters, band
// filters and FIR resources made, and every channel designed with the active
// algorithm, by the engine's own routines for a setting. No Process runs on
// them, so the bracket around their designs has nothing to exclude.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/equalizer_state.h"
#include "engine/exclusive.h"

namespace velmora {

struct EqualizerSetting {
    int32_t algorithm = algorithm::kFir;
    int32_t firLength = kFirLengthDefault;  // a power of two in 256..16384
    int32_t sampleRate = 48000;             // > 0
    bool highCut = false;
    bool lowCut = false;
};

using ChannelCurves = std::array<EqCurve, kChannelCount>;

class StandaloneEqualizer final : public ExclusiveBracket {
public:
    // The channels take the curves given, flat unless told.
    explicit StandaloneEqualizer(const EqualizerSetting& setting, const ChannelCurves& curvesDb = {});
    ~StandaloneEqualizer();
    StandaloneEqualizer(const StandaloneEqualizer&) = delete;
    StandaloneEqualizer& operator=(const StandaloneEqualizer&) = delete;

    EqualizerState& State() { return *state_; }
    void Enter() override {}
    void Leave() override {}

private:
    std::unique_ptr<EqualizerState> state_;  // large: six analyser histories
};

}  // namespace velmora
