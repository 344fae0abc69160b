#pragma once

// One channel's equalizer outside any effect, designed for each curve asked
// about and measured by the display's own response meter. What it reports
// for a curve is what the plug-in's "real" curve shows for it.

#include <cstdint>
#include <vector>

#include "engine/response_meter.h"
#include "engine/standalone_equalizer.h"

namespace velmora {

class MeasuredEqualizer {
public:
    explicit MeasuredEqualizer(const EqualizerSetting& setting);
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

    EqualizerSetting setting_;
    StandaloneEqualizer equalizer_;
    ResponseMeter meter_;
    bool ready_ = false;
};

}  // namespace velmora
