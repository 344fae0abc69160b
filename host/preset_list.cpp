#include "host/preset_list.h"

#include <memory>

#include "presets/builtin_curves.h"
#include "presets/curve_file.h"
#include "presets/platform_fs.h"
#include "presets/preset_folder.h"
#include "presets/preset_store.h"

namespace velmora::host {

namespace {

// Listing shows no message and changes no list: nothing of that reaches the
// host.
class SilentPresetUi final : public PresetUi {
public:
    void ShowMessage(MessageOwner, const char*, const char*) override {}
    void PresetListChanged() override {}
    void PresetRowRenamed(int32_t) override {}
    void PresetSelectionChanged() override {}
};

// The store's fields as the effect holds them; the channels are only
// touched by the store's other operations, never by a listing.
struct StoreFields {
    PresetSlot presets[kPresetSlotCount];
    int32_t presetCount = 0;
    char presetFolder[kFolderPathSize] = {};
    ChannelState channels[kChannelCount];
    int32_t currentIndex = 0;
    ~StoreFields() { EmptyPresetTable(presets); }
};

bool IsBuiltInName(const std::string& name)
{
    for (const BuiltInCurve& builtIn : kBuiltInCurves)
        if (name == builtIn.name)
            return true;
    return false;
}

}  // namespace

bool PresetList::Load(const PluginModule& module, std::string* error)
{
    return LoadForLibrary(module.LibraryPath(), error);
}

bool PresetList::LoadForLibrary(const std::string& libraryPath, std::string* error)
{
    if (libraryPath.empty()) {
        *error = "the plug-in's own path is unknown, so is its preset folder";
        return false;
    }
    auto fields = std::make_unique<StoreFields>();
    char localData[kFolderPathSize] = {};
    const bool haveLocalData = platform_fs::LocalDataFolder(localData, sizeof localData);
    FileSystem& fileSystem = SystemFileSystem();
    ResolvePresetFolder(fileSystem, libraryPath.c_str(), haveLocalData ? localData : nullptr, fields->presetFolder);
    SilentPresetUi ui;
    const PresetStore store{fields->presets, fields->presetCount, fields->presetFolder, fields->channels,
                            fields->currentIndex, fileSystem, ui};
    LoadPresetList(store);

    folder_ = fields->presetFolder;
    entries_.clear();
    for (int32_t slot = 0; slot < fields->presetCount; ++slot) {
        const PresetSlot& preset = fields->presets[slot];
        PresetEntry entry;
        entry.slot = slot;
        entry.name = preset.name;
        entry.fileName = preset.fileName;
        if (preset.curve != nullptr)
            entry.curveDb = *preset.curve;
        entries_.push_back(entry);
    }
    return true;
}

int32_t PresetList::Find(const std::string& name) const
{
    for (const PresetEntry& entry : entries_)
        if (entry.name == name)
            return entry.slot;
    return -1;
}

std::string PresetList::NamesText() const
{
    std::string text;
    for (const PresetEntry& entry : entries_)
        text += (text.empty() ? "\"" : ", \"") + entry.name + "\"";
    return text;
}

bool SaveUserPreset(const std::string& folder, const std::string& name, const CurveDb& curveDb,
                    std::string* error)
{
    if (name.empty() || name.size() >= static_cast<size_t>(kPresetNameSize) ||
        name.find_first_of("\\/:") != std::string::npos) {
        *error = "'" + name + "' is not a preset name: 1 to 99 characters, no '\\', '/' or ':'";
        return false;
    }
    if (IsBuiltInName(name)) {
        *error = "'" + name + "' is the name of a built-in curve";
        return false;
    }
    if (folder.empty()) {
        *error = "the plug-in has no preset folder";
        return false;
    }
    const std::string path = folder + kPathSeparator + name + "." + kCurveFileExtension;
    uint8_t bytes[kCurveFileSize];
    EncodeCurveFile(curveDb, bytes);
    if (!SystemFileSystem().WriteBytes(path.c_str(), bytes, sizeof bytes)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace velmora::host
