#include "presets/preset_store.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "presets/builtin_curves.h"
#include "presets/curve_file.h"

namespace velmora {

namespace {

constexpr int32_t kFirstUserSlot = kBuiltInPresetCount;
constexpr size_t kInitialEntryCapacity = 16;
using FolderPath = char[kFolderPathSize];

// False when the path would not fit; such a file is out of the store's reach.
bool EntryPath(FolderPath& out, const char* folder, const char* entry)
{
    const int length = std::snprintf(out, sizeof out, "%s%c%s", folder, kPathSeparator, entry);
    return length >= 0 && static_cast<size_t>(length) < sizeof out;
}

void CopyText(char* out, size_t size, const char* text, size_t length)
{
    const size_t kept = length < size ? length : size - 1;
    std::memcpy(out, text, kept);
    std::memset(out + kept, 0, size - kept);
}

void ClearSlot(PresetSlot& slot)
{
    delete slot.curve;
    slot = PresetSlot{};
}

// A curve that cannot be allocated ends the table there: every used slot
// holds a curve.
void FillBuiltIns(const PresetStore& store)
{
    store.presetCount = 0;
    for (const BuiltInCurve& builtIn : kBuiltInCurves) {
        PresetSlot& slot = store.presets[store.presetCount];
        slot.curve = new (std::nothrow) EqCurve(builtIn.gainsDb);
        if (slot.curve == nullptr)
            return;
        CopyText(slot.name, sizeof slot.name, builtIn.name, std::strlen(builtIn.name));
        store.presetCount += 1;
    }
}

// Lists one folder entry when it is a curve file; the name is the entry's
// name without its extension, cut to the slot's width.
void ListEntry(const PresetStore& store, const std::string& entry)
{
    if (entry.empty() || entry.size() >= static_cast<size_t>(kPresetFileNameSize))
        return;
    FolderPath path;
    if (!EntryPath(path, store.presetFolder, entry.c_str()))
        return;
    uint8_t bytes[kCurveFileReadSize];
    size_t bytesRead = 0;
    if (!store.fileSystem.ReadBytes(path, bytes, sizeof bytes, bytesRead))
        return;
    EqCurve gains{};
    if (!DecodeCurveFile(bytes, bytesRead, gains))
        return;
    PresetSlot& slot = store.presets[store.presetCount];
    slot.curve = new (std::nothrow) EqCurve(gains);
    if (slot.curve == nullptr)
        return;
    const size_t dot = entry.rfind('.');
    CopyText(slot.name, sizeof slot.name, entry.c_str(), dot == std::string::npos ? entry.size() : dot);
    CopyText(slot.fileName, sizeof slot.fileName, entry.c_str(), entry.size());
    store.presetCount += 1;
}

bool IsUserSlot(const PresetStore& store, int32_t slot)
{
    return slot >= kFirstUserSlot && slot < store.presetCount && slot < kPresetSlotCount;
}

void ForgetPreset(const PresetStore& store, int32_t slot)
{
    const std::lock_guard<PresetLock> held(store.lock);
    for (ChannelState& channel : store.channels) {
        if (channel.presetIndex == slot)
            channel.presetIndex = kNoPreset;
    }
}

// The presets after a deleted slot moved up one place; so do the channels
// that name them.
void FollowDeletedSlot(const PresetStore& store, int32_t slot)
{
    for (ChannelState& channel : store.channels) {
        if (channel.presetIndex == slot)
            channel.presetIndex = kNoPreset;
        else if (channel.presetIndex > slot)
            channel.presetIndex -= 1;
    }
}

// The slots after a deleted one move up one place and the channels follow,
// in one hold of the lock; returns the last slot's curve, now out of the
// table, for the caller to free.
const EqCurve* CloseTheGap(const PresetStore& store, int32_t slot)
{
    const std::lock_guard<PresetLock> held(store.lock);
    const int32_t last = store.presetCount - 1;
    for (int32_t j = slot; j < last; ++j) {
        PresetSlot& into = store.presets[j];
        const PresetSlot& from = store.presets[j + 1];
        *into.curve = *from.curve;
        std::memcpy(into.name, from.name, sizeof into.name);
        std::memcpy(into.fileName, from.fileName, sizeof into.fileName);
    }
    const EqCurve* freed = store.presets[last].curve;
    store.presets[last] = PresetSlot{};
    store.presetCount = last;
    FollowDeletedSlot(store, slot);
    return freed;
}

// A name the store accepts is a plain file name inside the folder that fits
// the slot, so that a rename never moves a preset elsewhere.
bool IsPlainPresetName(const char* name)
{
    const size_t length = strnlen(name, kPresetNameSize);
    if (length == 0 || length >= static_cast<size_t>(kPresetNameSize))
        return false;
    return std::strpbrk(name, "\\/:") == nullptr;
}

// A number is free when no entry of that name exists: an unreadable file or
// a sub-folder of that name would make the creation fail for good.
bool FindFreeUserCurve(const PresetStore& store, int32_t& number, FolderPath& path)
{
    for (number = 0;; ++number) {
        const int length = std::snprintf(path, sizeof path, "%s%c%s %d.%s", store.presetFolder, kPathSeparator,
                                         kUserCurveName, number, kCurveFileExtension);
        if (length < 0 || static_cast<size_t>(length) >= sizeof path)
            return false;
        uint8_t probe = 0;
        size_t bytesRead = 0;
        if (!store.fileSystem.ReadBytes(path, &probe, 0, bytesRead) && !store.fileSystem.PathExists(path))
            return true;
        if (number == INT32_MAX)
            return false;
    }
}

EqCurve CurrentCurve(const PresetStore& store)
{
    const std::lock_guard<PresetLock> held(store.lock);
    return store.channels[store.currentIndex].curve;
}

// The channel names the new preset only while it holds the curve saved: a
// host may have written another since it was read.
void NameSavedPreset(const PresetStore& store, const EqCurve& saved)
{
    const std::lock_guard<PresetLock> held(store.lock);
    ChannelState& current = store.channels[store.currentIndex];
    if (current.curve == saved)
        current.presetIndex = store.presetCount - 1;
}

// Built-ins, then the folder, into a table no other thread sees yet.
void ListPresets(const PresetStore& store)
{
    FillBuiltIns(store);
    if (!store.fileSystem.PathExists(store.presetFolder))
        return;
    std::vector<std::string> entries;
    entries.reserve(kInitialEntryCapacity);
    if (!store.fileSystem.ListFolder(store.presetFolder, entries))
        return;
    for (const std::string& entry : entries) {
        if (store.presetCount >= kPresetSlotCount)
            break;
        ListEntry(store, entry);
    }
}

}  // namespace

void EmptyPresetTable(PresetSlot (&presets)[kPresetSlotCount])
{
    for (PresetSlot& slot : presets)
        ClearSlot(slot);
}

// The new table is built aside and swapped in under the lock, since a host
// thread may be choosing a preset meanwhile; the old curves are freed after.
void LoadPresetList(const PresetStore& store)
{
    PresetSlot fresh[kPresetSlotCount];
    int32_t freshCount = 0;
    UnsharedPresets aside;
    ListPresets(
        {fresh, freshCount, store.presetFolder, store.channels, store.currentIndex, store.fileSystem, store.ui, aside});
    {
        const std::lock_guard<PresetLock> held(store.lock);
        std::swap(store.presets, fresh);
        std::swap(store.presetCount, freshCount);
    }
    EmptyPresetTable(fresh);
}

int32_t SaveCurvePreset(const PresetStore& store)
{
    if (store.presetCount >= kPresetSlotCount) {
        store.ui.ShowMessage(MessageOwner::kEditorWindow, kWarningTitle, kPresetListFullText);
        return 0;
    }
    if (!store.fileSystem.PathExists(store.presetFolder)) {
        store.ui.ShowMessage(MessageOwner::kNone, kErrorTitle, kPresetFolderMissingText);
        return 0;
    }
    if (store.currentIndex < 0 || store.currentIndex >= kChannelCount)
        return 0;
    int32_t number = 0;
    FolderPath path;
    if (!FindFreeUserCurve(store, number, path))
        return 0;
    const EqCurve gains = CurrentCurve(store);
    auto* curve = new (std::nothrow) EqCurve(gains);
    if (curve == nullptr)
        return 0;
    uint8_t bytes[kCurveFileSize];
    EncodeCurveFile(gains, bytes);
    if (!store.fileSystem.WriteBytes(path, bytes, sizeof bytes)) {
        delete curve;
        return 0;
    }

    {
        const std::lock_guard<PresetLock> held(store.lock);
        PresetSlot& slot = store.presets[store.presetCount];
        slot.curve = curve;
        std::snprintf(slot.name, sizeof slot.name, "%s %d", kUserCurveName, number);
        std::snprintf(slot.fileName, sizeof slot.fileName, "%s %d.%s", kUserCurveName, number, kCurveFileExtension);
        store.presetCount += 1;
    }

    store.ui.PresetListChanged();
    NameSavedPreset(store, gains);
    store.ui.PresetSelectionChanged();
    return 1;
}

int32_t RenamePreset(const PresetStore& store, int32_t slot, const char* newName)
{
    if (!IsUserSlot(store, slot) || newName == nullptr || !IsPlainPresetName(newName))
        return 0;
    PresetSlot& preset = store.presets[slot];
    FolderPath newPath;
    FolderPath oldPath;
    char newFileName[kPresetFileNameSize];
    const int length = std::snprintf(newFileName, sizeof newFileName, "%s.%s", newName, kCurveFileExtension);
    if (length < 0 || static_cast<size_t>(length) >= sizeof newFileName
        || !EntryPath(newPath, store.presetFolder, newFileName)
        || !EntryPath(oldPath, store.presetFolder, preset.fileName))
        return 0;
    if (!store.fileSystem.RenameEntry(oldPath, newPath))
        return 0;

    CopyText(preset.name, sizeof preset.name, newName, std::strlen(newName));
    CopyText(preset.fileName, sizeof preset.fileName, newFileName, static_cast<size_t>(length));
    store.ui.PresetRowRenamed(slot);
    ForgetPreset(store, slot);
    store.ui.PresetSelectionChanged();
    return 1;
}

int32_t DeletePreset(const PresetStore& store, int32_t slot)
{
    if (!IsUserSlot(store, slot))
        return 0;
    FolderPath path;
    if (!EntryPath(path, store.presetFolder, store.presets[slot].fileName)
        || !store.fileSystem.RemoveFile(path))
        return 0;

    const EqCurve* freed = CloseTheGap(store, slot);
    delete freed;
    store.ui.PresetListChanged();
    store.ui.PresetSelectionChanged();
    return 1;
}

}  // namespace velmora
