#pragma once

// What the display reads of the live filters: the measured response of a
// channel and a copy of its analyser history. Both read states a running
// Process uses, so each runs inside one host bracket; the measurement
// restores every delay line it touched before leaving it.

#include <cstdint>

#include "engine/equalizer_state.h"
#include "engine/exclusive.h"

namespace velmora {

// The response FFT of the biquad algorithm has 2·8192 points; the FIR's has
// firBlock points.
inline constexpr int32_t kBiquadResponseHalf = 8192;
// The most delay-line values a measured channel holds: 30 order-2 band
// filters and two 4-section cut cascades, with room to spare.
inline constexpr int32_t kMeasuredDelayCapacity = 128;

class ResponseMeter {
public:
    ResponseMeter();
    ~ResponseMeter();
    ResponseMeter(const ResponseMeter&) = delete;
    ResponseMeter& operator=(const ResponseMeter&) = delete;

    // The levels in dB of bins 0 .. half - 1 of the channel's filters as they
    // run now (the active algorithm and the switched-on cut filters), and
    // that half: 8192 for the biquad algorithm, firLength for the FIR. The
    // algorithm and the lengths are read inside the bracket. Returns 0 when
    // the channel has nothing to measure (no FIR kernel yet, or a channel
    // whose delay lines do not fit).
    int32_t Measure(EqualizerState& state, int channel, ExclusiveBracket& bracket);
    const double* LevelsDb() const { return buffer_; }

private:
    int32_t MeasureBiquad(EqualizerState& state, ChannelState& target);
    int32_t MeasureFir(EqualizerState& state, ChannelState& target);
    int32_t CollectCuts(const EqualizerState& state, const ChannelState& target, IirState** states) const;

    double* buffer_ = nullptr;  // large enough for either algorithm at any resolution
    double saved_[kMeasuredDelayCapacity] = {};
    FftSpec* responseSpec_ = nullptr;
    uint8_t* responseBuffer_ = nullptr;
};

// dst (kAnalyserLength values) = the channel's analyser history, copied
// inside the host bracket so that it cannot meet a Process writing it.
void CopyAnalyserHistory(const EqualizerState& state, int channel, double* dst, ExclusiveBracket& bracket);

}  // namespace velmora
