#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/equalizer_state.h"
#include "engine/exclusive.h"
#include "engine/pin_buffer.h"

namespace velmora::testing {

// Records the host bracket as "(" for Enter and ")" for Leave.
class RecordingBracket final : public ExclusiveBracket {
public:
    void Enter() override
    {
        events += '(';
        ++depth;
    }
    void Leave() override
    {
        events += ')';
        --depth;
    }
    std::string events;
    int depth = 0;
};

struct EqualizerOptions {
    int32_t sampleRate = 44100;
    int32_t firLength = 4096;
    int32_t algorithm = algorithm::kFir;
    int32_t blockLength = 4096;  // 0: no work buffers
};

// An equalizer built as the effect builds it (cut filters, band filters, FIR
// resources with a design of every channel, then work buffers as at Start),
// torn down in the effect's order.
class TestEqualizer {
public:
    explicit TestEqualizer(const EqualizerOptions& options);
    ~TestEqualizer();
    TestEqualizer(const TestEqualizer&) = delete;
    TestEqualizer& operator=(const TestEqualizer&) = delete;

    EqualizerState& state() { return *state_; }
    ChannelState& channel(int c) { return state_->channels[c]; }

    // Stores the curve, marks the channel dirty and designs it with the active algorithm.
    void SetCurve(int channel, const EqCurve& curve);
    // Sends `input` through one channel (every other input pin carries no
    // data) in host blocks of blockLength doubles and returns that channel's output.
    std::vector<double> Run(const std::vector<double>& input, int32_t blockLength, int channel = 0);

    int32_t sampleRate;
    RecordingBracket bracket;

private:
    std::unique_ptr<EqualizerState> state_;
};

// Six pins of one format over caller-owned data.
struct PinSet {
    PinBuffer pins[kChannelCount] = {};
    PinBuffer* pointers[kChannelCount] = {};
    PinSet();
};

std::vector<double> Impulse(size_t length, size_t at = 0);
std::vector<double> Noise(size_t length, unsigned seed = 1);
EqCurve FlatCurve(double gainDb = 0.0);
// Magnitude response in dB of an impulse response at `hz`, from a 2^20-point
// FFT with linear interpolation between the two nearest bins.
double MagnitudeDbAt(const std::vector<double>& impulseResponse, double sampleRate, double hz);

}  // namespace velmora::testing
