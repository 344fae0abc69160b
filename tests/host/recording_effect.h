#pragma once

// A stand-in effect for driving tests: it derives from the host's effect base
// class like the equalizer, records what the host passes to each operation,
// asks the host what the equalizer asks, and copies every input pin to its
// output pin unchanged in the pin's own representation.

#include <array>
#include <cstdint>
#include <vector>

#include "host/effect_runner.h"
#include "shell/qv_effect.h"

namespace velmora::testing {

struct RecordedParameter {
    int32_t index;
    std::vector<uint8_t> value;  // as many bytes as the index's representation holds
};

struct RecordedBlock {
    std::array<bool, 6> inputHasData;
    std::array<bool, 6> outputHasData;
    std::array<int32_t, 6> inputFormat;
    int32_t count;
    int exclusiveDepth;  // how deep the host held its exclusive section during Process
    std::vector<uint8_t> lastPinBytes;  // the last used input pin's bytes
};

class RecordingEffect final : public QVEffect {
public:
    RecordingEffect(HostCallback callback, intptr_t hostArg, NativeWindow parent);

    QVEffect* DeletingDestructor(int32_t flags) override;
    void Start() override;
    void Stop() override;
    int32_t Process(PinBuffer** inputs, PinBuffer** outputs, int32_t unused) override;
    void SetParameter(int32_t index, void* value, int32_t unused) override;
    int32_t GetParameter(int32_t index, void* out) override;
    void SaveState() override;
    void LoadState() override;
    void RegisterProperties() override;

    // What construction learned from the host.
    int32_t askedPinValue = -1;
    int32_t askedSampleRate = -1;
    int32_t askedSampleType = -1;
    // What Start learned through opcode 8.
    int32_t startFormat = -1;
    int32_t startBlockLength = -1;

    std::vector<const char*> operations;
    std::vector<RecordedParameter> parameters;
    std::vector<RecordedBlock> blocks;
    std::vector<uint8_t> loadedChunk;
    bool running = false;

    // The FIR resolution GetParameter(9) reports; 0 for "not served".
    static int32_t reportedFirLength;
    // The host whose exclusive section Process checks.
    static host::Host* observedHost;
    // The last effect made, and the operations of the last one destroyed.
    static RecordingEffect* last;
    static std::vector<const char*> lastOperations;

private:
    ~RecordingEffect() = default;
};

// A module whose LoadEffect makes a RecordingEffect.
void UseRecordingEffect(host::PluginModule* module);

// The display-switch word the stand-in's own chunk carries, so that tests see
// whether the host kept it.
inline constexpr int32_t kRecordedSwitchValue = 1;

}  // namespace velmora::testing
