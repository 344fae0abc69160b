#pragma once

// A fixed effect for the fuzz targets that go through the effect itself: made
// fresh for every input with a host that answers like ours, then checked.

#include <cstddef>
#include <cstdint>

#include "shell/plugin.h"

namespace velmora::fuzzing {

class EffectHarness {
public:
    EffectHarness();
    ~EffectHarness();
    EffectHarness(const EffectHarness&) = delete;
    EffectHarness& operator=(const EffectHarness&) = delete;

    PlugIn& Effect() { return *effect_; }
    // What opcode 14 hands out, in order.
    void SetChunk(const uint8_t* data, size_t size);

    // Gains finite and within ±18 dB, indices harmless, filters designed;
    // then one block through Start/Process/Stop with finite output.
    void CheckInvariants();
    void CheckProcessing();

private:
    PlugIn* effect_ = nullptr;
};

}  // namespace velmora::fuzzing
