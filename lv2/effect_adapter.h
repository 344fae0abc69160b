#pragma once

// One LV2 instance: the effect, made and driven through its own contract as
// velmora-host drives it (LoadEffect, the parameters through SetParameter,
// Start, one Process per block inside the host's exclusive section, Stop,
// UnLoadEffect), with the host side's callback, exclusive section and chunk
// store. The LV2 trampolines only forward to it.

#include <array>
#include <cstdint>
#include <vector>

#include <lv2/core/lv2.h>

#include "host/effect_runner.h"
#include "host/host.h"
#include "host/plugin_module.h"
#include "lv2/host_features.h"
#include "lv2/port_layout.h"

namespace velmora::lv2 {

class EffectAdapter {
public:
    // Null when the effect could not be made.
    static EffectAdapter* Create(const Variant& variant, double sampleRate, const HostFeatures& features);
    EffectAdapter(const EffectAdapter&) = delete;
    EffectAdapter& operator=(const EffectAdapter&) = delete;
    ~EffectAdapter();

    void ConnectPort(uint32_t port, void* data);
    void Activate();
    void Deactivate();
    // Settings changed on the control ports reach the effect first, inside
    // the exclusive section; then the frames run in pieces of at most the
    // effect's block length. Nothing else allocates, locks or logs here.
    void Run(uint32_t frames);

    // The effect's saved chunk; may run while run() does, which waits.
    std::vector<uint8_t> SaveChunk();
    // False, with the effect unchanged, for bytes that are not a chunk.
    bool RestoreChunk(const void* data, size_t size);

    const HostFeatures& Features() const { return features_; }

private:
    EffectAdapter(const Variant& variant, const HostFeatures& features);
    bool Make(double sampleRate);
    host::EffectSettings SettingsOnPorts() const;
    float PortValue(Control control, float fallback) const;
    void Apply(const host::EffectSettings& wanted);
    void ApplyCurves(const host::EffectSettings& wanted);
    void ReadHeldFromChunk(const std::vector<uint8_t>& bytes);
    void ReadHeldParameters();
    void RunPiece(uint32_t first, int32_t count);

    PortLayout layout_;
    HostFeatures features_;
    int32_t blockLength_;
    host::PluginModule module_;
    host::Host host_;
    void* effect_ = nullptr;
    bool running_ = false;
    // What the effect holds, as last set or read back.
    host::EffectSettings held_;
    int64_t latency_ = 0;
    std::vector<void*> ports_;
    std::array<PinBuffer, host::kEffectChannels> inputs_{};
    std::array<PinBuffer, host::kEffectChannels> outputs_{};
    std::array<PinBuffer*, host::kEffectChannels> inputPointers_{};
    std::array<PinBuffer*, host::kEffectChannels> outputPointers_{};
};

// The instance behind an LV2 handle, which every trampoline receives.
inline EffectAdapter& AdapterOf(LV2_Handle instance)
{
    return *static_cast<EffectAdapter*>(instance);
}

}  // namespace velmora::lv2
