#pragma once

// The preset table: four built-in curves followed by the user presets found
// in the preset folder. The effect owns the table; the store fills it.

#include <cstdint>

#include "engine/channel_state.h"

namespace velmora {

inline constexpr int kPresetSlotCount = 50;
inline constexpr int kBuiltInPresetCount = 4;
inline constexpr int kPresetNameSize = 100;      // 99 characters and a zero byte
inline constexpr int kPresetFileNameSize = 260;  // 259 characters and a zero byte
inline constexpr int kFolderPathSize = 261;      // 260 characters and a zero byte

struct PresetSlot {
    EqCurve* curve = nullptr;  // owned; null while the slot is empty
    char name[kPresetNameSize] = {};
    char fileName[kPresetFileNameSize] = {};  // inside presetFolder, no folder part
};

// Frees every curve and clears every name and file name.
void EmptyPresetTable(PresetSlot (&presets)[kPresetSlotCount]);

}  // namespace velmora
