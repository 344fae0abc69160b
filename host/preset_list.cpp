/*
 * Rebuilds the effect's preset table on the host side and writes new user presets into a preset
 * folder. Loading resolves the folder from the library's path, runs the shared preset code on a
 * temporary set of fields, and copies the slots into entries that own their data. Only then can
 * the search for left-out files run, since it compares the folder with those entries. The lookups
 * and error texts read the stored results without touching the disk, so a preset saved later
 * appears only after another load.
 */
#include "host/preset_list.h"

#include <memory>

#include "host/files/file_status.h"
#include "host/files/safe_output.h"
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
    // Runs on every way out of a load, so the table is emptied before its slots disappear.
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
    // Refused before any member changes, so an earlier listing survives the failure. The reason is
    // written unconditionally: error must not be null here.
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
    UnsharedPresets unshared;
    const PresetStore store{fields->presets,
                            fields->presetCount,
                            fields->presetFolder,
                            fields->channels,
                            fields->currentIndex,
                            fileSystem,
                            ui,
                            unshared};
    LoadPresetList(store);

    folder_ = fields->presetFolder;
    entries_.clear();
    for (int32_t slot = 0; slot < fields->presetCount; ++slot) {
        const PresetSlot& preset = fields->presets[slot];
        PresetEntry entry;
        entry.slot = slot;
        entry.name = preset.name;
        entry.fileName = preset.fileName;
        // The curve is copied by value because the entries outlive fields; a slot without a curve
        // keeps the all-zero one.
        if (preset.curve != nullptr)
            entry.curveDb = *preset.curve;
        entries_.push_back(entry);
    }
    FindNotLoaded();
    return true;
}

// The effect stops listing when its table is full; every curve file after
// that point is one the user cannot select.
void PresetList::FindNotLoaded()
{
    notLoaded_.clear();
    if (entries_.size() < static_cast<size_t>(kPresetSlotCount))
        return;
    std::vector<std::string> names;
    FileSystem& fileSystem = SystemFileSystem();
    if (!fileSystem.ListFolder(folder_.c_str(), names))
        return;
    for (const std::string& name : names) {
        bool loaded = false;
        // Built-in entries have an empty file name, which matches no listed file.
        for (const PresetEntry& entry : entries_)
            loaded = loaded || entry.fileName == name;
        if (loaded)
            continue;
        const std::string path = folder_ + kPathSeparator + name;
        uint8_t bytes[kCurveFileReadSize];
        size_t bytesRead = 0;
        EqCurve curve{};
        // The tests run from left to right and stop at the first failure: something other than a
        // regular file is never read, and a file that does not decode as a curve is not reported
        // as left out.
        if (files::StatusOf(path).kind == files::PathKind::kRegular &&
            fileSystem.ReadBytes(path.c_str(), bytes, sizeof bytes, bytesRead) &&
            DecodeCurveFile(bytes, bytesRead, curve))
            notLoaded_.push_back(name);
    }
}

std::string PresetList::OverflowText() const
{
    if (notLoaded_.empty())
        return {};
    // One file gives "1 curve file was not loaded: a.prs", two give "2 curve files were not
    // loaded: a.prs, b.prs".
    std::string text = "the preset table is full (" + std::to_string(kBuiltInPresetCount) + " built-in and " +
                       std::to_string(kPresetSlotCount - kBuiltInPresetCount) + " user presets); " +
                       std::to_string(notLoaded_.size()) + " curve file" +
                       (notLoaded_.size() == 1 ? " was" : "s were") + " not loaded: ";
    for (size_t i = 0; i < notLoaded_.size(); ++i)
        text += (i == 0 ? "" : ", ") + notLoaded_[i];
    return text;
}

std::string PresetList::MissingPresetText(const std::string& name) const
{
    for (const std::string& file : notLoaded_) {
        // Only the last dot ends the name, so "Bass.v2.prs" answers to "Bass.v2"; without a dot,
        // the whole file name is compared.
        const size_t dot = file.rfind('.');
        if (file.substr(0, dot) == name)
            return "\"" + name + "\" (" + file + ") was not loaded: " + OverflowText();
    }
    std::string text = "no preset named \"" + name + "\"; the presets are " + NamesText();
    if (!notLoaded_.empty())
        text += "; " + OverflowText();
    return text;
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
    // Each round adds at least two quotes, so empty text marks the first name even if that name is
    // itself empty.
    for (const PresetEntry& entry : entries_)
        text += (text.empty() ? "\"" : ", \"") + entry.name + "\"";
    return text;
}

bool SaveUserPreset(const std::string& folder, const std::string& name, const CurveDb& curveDb,
                    std::string* error)
{
    // The length limit leaves room for a terminating zero in the table's name field, and the
    // barred characters keep the path inside the folder.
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
    files::SafeOutput output;
    if (!output.Open(path, error))
        return false;
    // The bytes go to the temporary file, and only Commit puts them under the preset's name. A
    // failed write returns before that, so a preset already there keeps its content.
    if (!SystemFileSystem().WriteBytes(output.TemporaryPath().c_str(), bytes, sizeof bytes)) {
        *error = "cannot write " + path;
        return false;
    }
    return output.Commit(error);
}

}  // namespace velmora::host
