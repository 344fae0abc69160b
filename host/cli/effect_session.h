#pragma once

// The effect loaded and prepared for a command that reads it rather than
// processing a file through it: the plug-in, its preset table when presets,
// a setup file or a saved chunk are named, and the run that applies them.

#include <optional>
#include <string>
#include <vector>

#include "host/cli/display_panel.h"
#include "host/cli/effect_preparation.h"
#include "host/cli/process_options.h"
#include "host/effect_runner.h"
#include "host/plugin_module.h"
#include "host/preset_list.h"

namespace velmora::host::cli {

// A step's exit code when it ends the command; nothing when it goes on.
using StepFailure = std::optional<int>;

class EffectSession {
public:
    // The plug-in, the preset slots and the saved chunk's bytes the options name.
    StepFailure Open(const ProcessOptions& options);
    // Open, with the effect made from the sources linked into the tool
    // instead of the loaded library, listing the library's preset folder.
    StepFailure OpenLinked(const ProcessOptions& options);
    // The effect made, given the options' setting and brought to running
    // state at the rate with `channels` pins in use.
    StepFailure Begin(const ProcessOptions& options, int32_t sampleRate, int channels);
    // Begin, the setting read back, End.
    StepFailure Read(const ProcessOptions& options, int32_t sampleRate, int channels, ReportedSetting* setting);

    EffectRunner runner;

private:
    PluginModule module_;
    PluginModule linked_;
    bool useLinked_ = false;
    PresetList presetList_;
    PresetSlots presetSlots_{};
    std::vector<uint8_t> stateBytes_;
};

}  // namespace velmora::host::cli
