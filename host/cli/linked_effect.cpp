/*
 * Puts the effect linked into the tool behind the load and unload pointers of a PluginModule, and
 * gives the tool direct access to the effect object.
 */
#include "host/cli/linked_effect.h"

#include <cstdio>
#include <new>

#include "presets/preset_store.h"
#include "shell/plugin.h"

namespace velmora::host::cli {

namespace {

QVEffect* LoadLinkedEffect(HostCallback callback, intptr_t hostArg, NativeWindow parentWindow)
{
    return new (std::nothrow) PlugIn(callback, hostArg, parentWindow);
}

int32_t UnLoadLinkedEffect(QVEffect* effect)
{
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    return 1;
}

}  // namespace

void UseLinkedEffect(PluginModule* module)
{
    module->Close();
    module->loadEffect = &LoadLinkedEffect;
    module->unloadEffect = &UnLoadLinkedEffect;
}

PlugIn& LinkedPlugIn(const EffectSlots& effect)
{
    // The casts check nothing at run time, so the slots must belong to an effect made by
    // LoadLinkedEffect, not by a loaded library.
    return *static_cast<PlugIn*>(static_cast<QVEffect*>(effect.Raw()));
}

void UsePresetFolder(PlugIn& effect, const std::string& folder)
{
    std::snprintf(effect.presetFolder, sizeof effect.presetFolder, "%s", folder.c_str());
    LoadPresetList(effect.Presets());
}

}  // namespace velmora::host::cli
