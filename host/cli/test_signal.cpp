/*
 * Fills interleaved frames with test material, one kind of signal per channel. Next asks Sample
 * for each channel in turn and advances the shared frame counter after the whole frame, so all
 * channels see the same time. The tones follow from the frame number alone, while noise and sweeps
 * carry state per channel. Sample must therefore be called once per channel and frame, in order.
 */
#include "host/cli/test_signal.h"

#include <cmath>

namespace velmora::host::cli {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSweepLowHz = 20.0;
constexpr double kSweepHighHz = 20000.0;
constexpr double kTonesHz[3] = {110.0, 1000.0, 6300.0};
constexpr double kPairHz[2] = {50.0, 15000.0};
// A leaky integrator of white noise: a 1/f^2 spectrum without a DC drift.
constexpr double kBrownLeak = 0.995;
constexpr double kBrownGain = 0.1;

// SplitMix64: a well-mixed stream from any seed, identical on every target.
double UniformNoise(uint64_t* state)
{
    uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 53 bits, divided by 2 to the 53rd and doubled, give a value from -1 up to but not
    // including 1.
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

}  // namespace

SignalKind SignalForChannel(int channel)
{
    // The result depends on the order of the enum's values: channel 7 gives 1, the rising sweep.
    return static_cast<SignalKind>(channel % 6);
}

const char* SignalName(SignalKind kind)
{
    switch (kind) {
    case SignalKind::kWhiteNoise: return "white noise";
    case SignalKind::kRisingSweep: return "sweep 20 Hz to 20 kHz";
    case SignalKind::kTones: return "tones 110, 1000, 6300 Hz";
    case SignalKind::kBrownNoise: return "brown noise";
    case SignalKind::kFallingSweep: return "sweep 20 kHz to 20 Hz";
    case SignalKind::kLowHighPair: return "tones 50 and 15000 Hz";
    }
    return "?";
}

// The total is kept at 1 or more because Sample divides by it.
TestSignal::TestSignal(int channels, int32_t sampleRate, int64_t totalFrames)
    : channels_(channels),
      sampleRate_(sampleRate),
      totalFrames_(totalFrames > 1 ? totalFrames : 1),
      noiseState_(static_cast<size_t>(channels)),
      brownState_(static_cast<size_t>(channels), 0.0),
      sweepPhase_(static_cast<size_t>(channels), 0.0)
{
    // Each channel starts from its own seed, so channels 0 and 6, both white noise, do not carry
    // the same samples.
    for (size_t c = 0; c < noiseState_.size(); ++c)
        noiseState_[c] = 0x5EED0000ULL + c;
}

double TestSignal::Sample(int channel)
{
    const auto c = static_cast<size_t>(channel);
    const double t = static_cast<double>(frame_) / sampleRate_;
    const double progress = static_cast<double>(frame_) / static_cast<double>(totalFrames_);
    // Keeps the material below half the sample rate, where it would alias. At 8000 Hz the bound is
    // 3600 Hz, so the 6300 Hz tone is left out and the sweeps span 20 to 3600 Hz.
    const double nyquistBound = 0.45 * sampleRate_;
    switch (SignalForChannel(channel)) {
    case SignalKind::kWhiteNoise: return kSignalAmplitude * UniformNoise(&noiseState_[c]);
    case SignalKind::kBrownNoise:
        brownState_[c] = kBrownLeak * brownState_[c] + kBrownGain * UniformNoise(&noiseState_[c]);
        // The integrator could reach 0.1 / (1 - 0.995) = 20 in the extreme, so the output is
        // limited while the state runs on unlimited.
        return kSignalAmplitude * std::fmax(-1.0, std::fmin(1.0, brownState_[c]));
    case SignalKind::kRisingSweep:
    case SignalKind::kFallingSweep: {
        const bool rising = SignalForChannel(channel) == SignalKind::kRisingSweep;
        const double high = std::fmin(kSweepHighHz, nyquistBound);
        const double position = rising ? progress : 1.0 - progress;
        // The pitch moves by equal ratios in equal times: halfway between 20 and 20000 Hz it is
        // about 632 Hz.
        const double hz = kSweepLowHz * std::pow(high / kSweepLowHz, position);
        // The phase is summed step by step because the frequency changes with each sample; the
        // remainder keeps it small, and so precise, in long runs.
        sweepPhase_[c] = std::fmod(sweepPhase_[c] + kTwoPi * hz / sampleRate_, kTwoPi);
        return kSignalAmplitude * std::sin(sweepPhase_[c]);
    }
    case SignalKind::kTones: {
        double sum = 0.0;
        for (double hz : kTonesHz)
            if (hz < nyquistBound)
                sum += std::sin(kTwoPi * hz * t);
        // Divides by three even when a tone was left out, so the remaining ones keep their level.
        return kSignalAmplitude * sum / 3.0;
    }
    case SignalKind::kLowHighPair: {
        double sum = 0.0;
        for (double hz : kPairHz)
            if (hz < nyquistBound)
                sum += std::sin(kTwoPi * hz * t);
        return kSignalAmplitude * sum / 2.0;
    }
    }
    return 0.0;
}

void TestSignal::Next(double* out, int64_t frames)
{
    for (int64_t f = 0; f < frames; ++f, ++frame_)
        for (int c = 0; c < channels_; ++c)
            *out++ = Sample(c);
}

}  // namespace velmora::host::cli
