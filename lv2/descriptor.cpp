// The LV2 entry point: one descriptor per variant, each function a
// trampoline into the instance's adapter.

#include <cstring>
#include <string>

#include <lv2/core/lv2.h>

#include "lv2/effect_adapter.h"
#include "lv2/port_layout.h"
#include "lv2/state_interface.h"

namespace velmora::lv2 {

namespace {

LV2_Handle Instantiate(const LV2_Descriptor* descriptor, double sampleRate, const char*,
                       const LV2_Feature* const* features)
{
    // The host passes back the descriptor it chose, and its URI selects the variant. An unknown
    // URI and a failed Create both give null, which tells an LV2 host that instantiation failed.
    const Variant* variant = FindVariant(descriptor->URI);
    if (variant == nullptr)
        return nullptr;
    return EffectAdapter::Create(*variant, sampleRate, ReadHostFeatures(features));
}

void ConnectPort(LV2_Handle instance, uint32_t port, void* data)
{
    AdapterOf(instance).ConnectPort(port, data);
}

void Activate(LV2_Handle instance)
{
    AdapterOf(instance).Activate();
}

void Run(LV2_Handle instance, uint32_t frames)
{
    AdapterOf(instance).Run(frames);
}

void Deactivate(LV2_Handle instance)
{
    AdapterOf(instance).Deactivate();
}

void Cleanup(LV2_Handle instance)
{
    // The destructor stops an effect that is still running before it is destroyed, so a missing
    // Deactivate is tolerated.
    delete static_cast<EffectAdapter*>(instance);
}

const void* ExtensionData(const char* uri)
{
    if (uri != nullptr && std::strcmp(uri, LV2_STATE__interface) == 0)
        return StateInterface();
    return nullptr;
}

// The descriptors point into the strings in uris, so both live in one object. Copying or moving
// the table would leave those pointers aimed at the old strings.
struct DescriptorTable {
    std::string uris[kVariantCount];
    LV2_Descriptor descriptors[kVariantCount];

    DescriptorTable()
    {
        for (int i = 0; i < kVariantCount; ++i) {
            uris[i] = VariantUri(kVariants[i]);
            descriptors[i] = {uris[i].c_str(), Instantiate, ConnectPort,  Activate, Run,
                              Deactivate,      Cleanup,     ExtensionData};
        }
    }
};

}  // namespace

}  // namespace velmora::lv2

extern "C" __attribute__((visibility("default"))) const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    // Built once, on the first call, and kept in static storage, so the returned pointers outlast
    // the call. The null at index kVariantCount ends the host's enumeration.
    static const velmora::lv2::DescriptorTable table;
    return index < velmora::lv2::kVariantCount ? &table.descriptors[index] : nullptr;
}
