/*
 * Declares the C entry points through which a host creates an effect, destroys it and reads its
 * name, kind and pin properties, plus the name writer shared with the effect.
 */
#pragma once

#include <cstdint>

#include "shell/qv_types.h"

#ifdef _WIN32
#define VELMORA_EXPORT
#else
#define VELMORA_EXPORT __attribute__((visibility("default")))
#endif

namespace velmora {
// Writes "KORALIN-6" zero-padded into a 12-byte name field.
void CopyEffectName(char* out);
}  // namespace velmora

extern "C" {
VELMORA_EXPORT velmora::QVEffect* LoadEffect(velmora::HostCallback callback, intptr_t hostArg,
                                             velmora::NativeWindow parentWindow);
VELMORA_EXPORT int32_t UnLoadEffect(velmora::QVEffect* effect);
VELMORA_EXPORT void QVZENTDefProps(char* name, int32_t* kind, int32_t* props);
}
