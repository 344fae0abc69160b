#pragma once

// One channel's equalizer outside any effect: filters made and designed by
// the engine's own routines for a setting, and measured by the display's own
// response meter. What it reports for a curve is what the plug-in's "real"
// curve shows for it.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/equalizer_state.h"
#include "engine/response_meter.h"

namespace velmora {

struct MeasuredSetting {
    int32_t algorithm = algorithm::kFir;
    int32_t firLength = kFirLengthDefault;  // a power of two in 256..16384
    int32_t sampleRate = 48000;             // > 0
    bool highCut = false;
    bool lowCut = false;
};

class MeasuredEqualizer {
public:
    explicit MeasuredEqualizer(const MeasuredSetting& setting);
    ~MeasuredEqualizer();
    MeasuredEqualizer(const MeasuredEqualizer&) = delete;
    MeasuredEqualizer& operator=(const MeasuredEqualizer&) = delete;

    // False when a filter or buffer could not be made; nothing is measured then.
    bool Ready() const { return ready_; }

    // The response in dB at each frequency for the curve, interpolated
    // linearly between the measurement's bins as the display does.
    void LevelsAt(const EqCurve& curveDb, const std::vector<double>& frequencyHz, std::vector<double>& levelsDb);
    // The mean response in dB over each span between consecutive edges
    // (edgesHz ascending, one more than the spans): the integral of the
    // curve that LevelsAt samples, divided by the span's width.
    void MeanLevelsOver(const EqCurve& curveDb, const std::vector<double>& edgesHz, std::vector<double>& levelsDb);

private:
    // Measures the curve; the levels of `half` bins, or 0 bins when nothing
    // could be measured.
    int32_t MeasureBins(const EqCurve& curveDb);
    double BinOf(double hz, int32_t half) const;

    MeasuredSetting setting_;
    std::unique_ptr<EqualizerState> state_;  // large: six analyser histories
    ResponseMeter meter_;
    bool ready_ = false;
};

}  // namespace velmora
