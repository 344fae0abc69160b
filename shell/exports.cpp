// The library's three exports, found by name by the host.

#include <cstring>
#include <new>

#include "shell/exports.h"
#include "shell/plugin.h"

using velmora::PlugIn;
using velmora::QVEffect;

namespace {
constexpr int32_t kEffectKind = 75;
constexpr int32_t kPinCount = 6;
}  // namespace

extern "C" {

VELMORA_EXPORT QVEffect* LoadEffect(velmora::HostCallback callback, intptr_t hostArg,
                                    velmora::NativeWindow parentWindow)
{
    // A failed allocation of the object gives the host a null pointer instead of an exception.
    return new (std::nothrow) PlugIn(callback, hostArg, parentWindow);
}

VELMORA_EXPORT int32_t UnLoadEffect(QVEffect* effect)
{
    // Flag 1 makes the effect delete itself, so the host's pointer is dead afterwards. Null is
    // accepted and also returns 1.
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    return 1;
}

VELMORA_EXPORT void QVZENTDefProps(char* name, int32_t* kind, int32_t* props)
{
    velmora::CopyEffectName(name);
    *kind = kEffectKind;
    // Only props may be null: name and kind are written unconditionally, and name must have room
    // for 12 bytes.
    if (props != nullptr) {
        props[velmora::def_props::kInputPins] = kPinCount;
        props[velmora::def_props::kOutputPins] = kPinCount;
        props[velmora::def_props::kWord3] = velmora::def_props::kWord3Value;
        props[velmora::def_props::kWord4] = velmora::def_props::kWord4Value;
    }
}

}  // extern "C"
