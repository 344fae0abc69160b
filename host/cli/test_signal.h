#pragma once

// The demo and benchmark signal: a different kind of material on each
// channel, the same bits on every target for the same arguments.

#include <cstdint>
#include <vector>

namespace velmora::host::cli {

// The six kinds, repeated for channel counts above six.
enum class SignalKind { kWhiteNoise, kRisingSweep, kTones, kBrownNoise, kFallingSweep, kLowHighPair };

inline constexpr double kSignalAmplitude = 0.25;

SignalKind SignalForChannel(int channel);
const char* SignalName(SignalKind kind);

class TestSignal {
public:
    TestSignal(int channels, int32_t sampleRate, int64_t totalFrames);
    // The next frames, interleaved.
    void Next(double* out, int64_t frames);

private:
    double Sample(int channel);

    int channels_;
    double sampleRate_;
    int64_t totalFrames_;
    int64_t frame_ = 0;
    std::vector<uint64_t> noiseState_;
    std::vector<double> brownState_;
    std::vector<double> sweepPhase_;
};

}  // namespace velmora::host::cli
