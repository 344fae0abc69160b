#pragma once

// One effect under validation, driven through the contract alone by our
// host: made with LoadEffect, its properties registered, blocks run through
// Process inside the host's exclusive section with six input and six output
// pins the session owns, and destroyed with UnLoadEffect (with or without a
// Stop first, as the check decides).

#include <array>
#include <cstdint>
#include <vector>

#include "host/effect_runner.h"
#include "host/host.h"
#include "host/pin_samples.h"
#include "host/state_chunk.h"

namespace velmora::host::validate {

inline constexpr int kChannels = kEffectChannels;

// Samples of all six channels, channel after channel, each frames long, at
// full scale 1.0.
struct ChannelBlock {
    int frames = 0;
    std::vector<double> samples;
    double* Channel(int c) { return samples.data() + static_cast<size_t>(c) * static_cast<size_t>(frames); }
    const double* Channel(int c) const { return samples.data() + static_cast<size_t>(c) * static_cast<size_t>(frames); }
    void Resize(int frameCount)
    {
        frames = frameCount;
        samples.assign(static_cast<size_t>(kChannels) * static_cast<size_t>(frameCount), 0.0);
    }
};

struct BlockFaults {
    bool inputChanged = false;  // a pin the effect only reads came back altered
    bool nonFinite = false;     // a floating-point output pin holds NaN or infinity
};

class ValidationEffect {
public:
    ValidationEffect(const PluginModule& module, const HostConfig& config);
    ValidationEffect(const ValidationEffect&) = delete;
    ValidationEffect& operator=(const ValidationEffect&) = delete;
    ~ValidationEffect();

    bool Made() const { return effect_ != nullptr; }
    EffectSlots Slots() const { return EffectSlots(effect_); }
    Host& HostSide() { return host_; }
    PinSampleFormat Format() const { return format_; }

    void Start();
    void Stop();
    // The host's record for the next Start or pin change: format and block.
    void SetHostBlock(int32_t blockLength);
    // One block through Process. Channels whose bit is set in inPlaceMask
    // get one buffer for input and output, as a host may give them.
    BlockFaults Run(const ChannelBlock& input, ChannelBlock* output, unsigned inPlaceMask = 0);

    void SetInt(int32_t index, int32_t value);
    void SetDouble(int32_t index, double value);
    void SetCurve(const CurveDb& curveDb);
    // GetParameter's result; *value holds what it wrote.
    int32_t GetInt(int32_t index, int32_t* value) const;
    int32_t GetDouble(int32_t index, double* value) const;
    int32_t GetCurve(CurveDb* curveDb) const;

private:
    void EnsurePins(size_t frames);

    const PluginModule& module_;
    Host host_;
    void* effect_ = nullptr;
    PinSampleFormat format_;
    size_t sampleBytes_;
    std::array<std::vector<uint8_t>, kChannels> inputPins_;
    std::array<std::vector<uint8_t>, kChannels> outputPins_;
    std::vector<uint8_t> inputCopy_;
};

// The pin format of a host configuration.
PinSampleFormat PinFormatOfBits(int32_t bits);

}  // namespace velmora::host::validate
