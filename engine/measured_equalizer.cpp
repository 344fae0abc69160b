/*
 * Finds the response a gain curve really gives: the curve goes into one channel of a private
 * equalizer, is designed there, measured by the meter and read off between the meter's bins. Both
 * public queries go through MeasureBins first, because it leaves the levels they read in the
 * meter. They share that equalizer and meter, so calls on one object must not overlap.
 */
#include "engine/measured_equalizer.h"

#include <algorithm>
#include <cmath>

#include "engine/design.h"

namespace velmora {
namespace {

constexpr int kMeasuredChannel = 0;

}  // namespace

MeasuredEqualizer::MeasuredEqualizer(const EqualizerSetting& setting) : setting_(setting), equalizer_(setting)
{
    // A rate of 0 or less skips the trial measurement and keeps BinOf from ever dividing by it.
    ready_ = setting.sampleRate > 0 && meter_.Measure(equalizer_.State(), kMeasuredChannel, equalizer_) > 0;
}

int32_t MeasuredEqualizer::MeasureBins(const EqCurve& curveDb)
{
    if (!ready_)
        return 0;
    EqualizerState& state = equalizer_.State();
    ChannelState& channel = state.channels[kMeasuredChannel];
    channel.curve = curveDb;
    // The design skips a channel whose flag is not 1, and the meter would then show the previous
    // curve.
    channel.dirty = 1;
    DesignActive(state, setting_.sampleRate, kMeasuredChannel, equalizer_);
    const int32_t half = meter_.Measure(state, kMeasuredChannel, equalizer_);
    // Interpolation needs two neighbouring bins, so a single bin counts as nothing measured.
    return half >= 2 ? half : 0;
}

double MeasuredEqualizer::BinOf(double hz, int32_t half) const
{
    // At 48000 Hz with 4096 bins, 1000 Hz falls at bin 170.67.
    return std::clamp(hz * 2.0 * half / setting_.sampleRate, 0.0, static_cast<double>(half - 1));
}

// Linear between the bins around each frequency, as the display's grid reads
// the same levels.
void MeasuredEqualizer::LevelsAt(const EqCurve& curveDb, const std::vector<double>& frequencyHz,
                                 std::vector<double>& levelsDb)
{
    levelsDb.assign(frequencyHz.size(), 0.0);
    const int32_t half = MeasureBins(curveDb);
    if (half == 0)
        return;
    const double* levels = meter_.LevelsDb();
    for (size_t j = 0; j < frequencyHz.size(); ++j) {
        const double bin = BinOf(frequencyHz[j], half);
        // Capped so that low + 1 exists: on the last bin the fraction becomes 1.
        const auto low = std::min(static_cast<size_t>(bin), static_cast<size_t>(half - 2));
        const double fraction = bin - static_cast<double>(low);
        levelsDb[j] = levels[low] + fraction * (levels[low + 1] - levels[low]);
    }
}

void MeasuredEqualizer::MeanLevelsOver(const EqCurve& curveDb, const std::vector<double>& edgesHz,
                                       std::vector<double>& levelsDb)
{
    levelsDb.assign(edgesHz.empty() ? 0 : edgesHz.size() - 1, 0.0);
    const int32_t half = MeasureBins(curveDb);
    if (half == 0)
        return;
    const double* levels = meter_.LevelsDb();
    const auto at = [&](double bin) {
        const auto low = std::min(static_cast<size_t>(bin), static_cast<size_t>(half - 2));
        return levels[low] + (bin - static_cast<double>(low)) * (levels[low + 1] - levels[low]);
    };
    for (size_t span = 0; span < levelsDb.size(); ++span) {
        const double from = BinOf(edgesHz[span], half);
        const double to = BinOf(edgesHz[span + 1], half);
        // Equal edges, or edges clamped to the same end, would divide by zero below.
        if (to - from < 1e-9) {
            levelsDb[span] = at(from);
            continue;
        }
        // The straight pieces between the bins inside the span, by trapezoids.
        double area = 0.0;
        double x = from;
        while (x < to) {
            // Stops at every whole bin, where the slope changes: 2.5 to 4.2 splits at 3 and 4.
            const double next = std::min(std::floor(x) + 1.0, to);
            area += 0.5 * (at(x) + at(next)) * (next - x);
            x = next;
        }
        levelsDb[span] = area / (to - from);
    }
}

}  // namespace velmora
