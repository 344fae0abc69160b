#pragma once

// What the commands that run the effect do to it before Start, after the
// settings from the options: the saved chunk, the setup file, the presets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/cli/process_options.h"
#include "host/effect_runner.h"
#include "host/preset_list.h"

namespace velmora::host::cli {

inline constexpr int32_t kNoSlot = -1;
using PresetSlots = std::array<int32_t, kEffectChannels>;

std::string AlgorithmText(const EffectSettings& settings);

bool AnyPresetNamed(const ProcessOptions& options);
// The slot of each channel's preset in the table the effect builds; false
// with the names on offer when one is not there.
bool FindPresetSlots(const PresetList& list, const ProcessOptions& options, PresetSlots* slots, std::string* error);
// The effect gave a chunk of another size than the host's layout of it.
std::string ChunkSizeError(const char* consequence);
// The saved chunk as a host project would keep it, the setup file, then the
// presets, each over what came before. options and stateBytes must outlive
// the preparation.
EffectRunner::Preparation Prepare(const ProcessOptions& options, const std::vector<uint8_t>& stateBytes,
                                  const PresetSlots& slots);

}  // namespace velmora::host::cli
