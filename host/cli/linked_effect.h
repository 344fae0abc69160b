#pragma once

// The effect built from the plug-in's own sources linked into the tool, in
// the shape of a loaded plug-in, so that the host side drives it exactly as
// it drives the library. The editor's picture needs it: the editor must be
// drawn by the tool's own window layer, and a loaded library draws its
// windows with its own (natively a headless screen inside the library that
// the tool cannot read).

#include <string>

#include "host/effect_slots.h"
#include "host/plugin_module.h"

namespace velmora {
class PlugIn;
}

namespace velmora::host::cli {

// The module's exports become the linked effect's.
void UseLinkedEffect(PluginModule* module);
// The linked effect behind the slots.
PlugIn& LinkedPlugIn(const EffectSlots& effect);
// The effect lists its presets from that folder, as the loaded library
// beside which the folder was resolved would.
void UsePresetFolder(PlugIn& effect, const std::string& folder);

}  // namespace velmora::host::cli
