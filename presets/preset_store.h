#pragma once

// The operations that build and change the preset table and the preset
// folder. They run on the editor's window thread. The table, its count, the
// folder and the channels are the effect's own fields, passed by reference,
// with the lock the effect keeps them under.

#include <cstdint>

#include "engine/channel_state.h"
#include "presets/file_system.h"
#include "presets/preset_lock.h"
#include "presets/preset_table.h"

namespace velmora {

inline constexpr char kWarningTitle[] = "Warning";
inline constexpr char kErrorTitle[] = "Error";
inline constexpr char kPresetListFullText[] = "The current preset was not saved\nThe list of presets is full";
inline constexpr char kPresetFolderMissingText[] = "Preset Folder not found!";
// Shown by the editor when RenamePreset refuses a name.
inline constexpr char kRenameRefusedText[] = "Nome non valido\nImpossibile rinominare il preset";
inline constexpr char kUserCurveName[] = "User Curve";

enum class MessageOwner {
    kEditorWindow,
    kNone,
};

// What the store needs from the editor and the host; the effect adapts it.
class PresetUi {
public:
    // A plain message box with an OK button.
    virtual void ShowMessage(MessageOwner owner, const char* title, const char* text) = 0;
    // After a save or a delete: the preset list's row count becomes
    // presetCount (without redraw) and row i shows slot i's name.
    virtual void PresetListChanged() = 0;
    // After a rename: only that row's text changes.
    virtual void PresetRowRenamed(int32_t slot) = 0;
    // Host opcode 29 with parameter index 6, the preset selection.
    virtual void PresetSelectionChanged() = 0;

protected:
    ~PresetUi() = default;
};

struct PresetStore {
    PresetSlot (&presets)[kPresetSlotCount];
    int32_t& presetCount;
    const char (&presetFolder)[kFolderPathSize];
    ChannelState (&channels)[kChannelCount];
    // 0..5, as it stood when the store was made for one operation.
    int32_t currentIndex;
    FileSystem& fileSystem;
    PresetUi& ui;
    PresetLock& lock;
};

// Empties the table, gives slots 0..3 the built-in curves and lists the
// curve files of the folder after them, at most 50 slots in all.
void LoadPresetList(const PresetStore& store);

// Writes the current channel's curve as "User Curve n.prs", n the lowest free
// number, appends it to the table and makes it the channel's preset.
// 1 on success, 0 otherwise.
int32_t SaveCurvePreset(const PresetStore& store);

// Slots 4 .. presetCount - 1 only. A name must be a plain file name that fits
// the slot: not empty, at most 99 characters, no "\", "/" or ":". 1 on
// success, 0 when refused (the editor then shows kRenameRefusedText).
int32_t RenamePreset(const PresetStore& store, int32_t slot, const char* newName);

// Slots 4 .. presetCount - 1 only; later slots move up one place, and the
// channels that name them follow. 1 on success, 0 otherwise.
int32_t DeletePreset(const PresetStore& store, int32_t slot);

}  // namespace velmora
