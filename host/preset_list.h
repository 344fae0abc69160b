#pragma once

// The effect's preset table as the host knows it. The effect builds its
// table from the "Preset KORALIN" folder it resolves next to its own
// library; the host resolves the same folder from the same library path with
// the same presets code, and so lists the same slots. Selecting a preset
// still goes through the contract (parameter 6).

#include <string>
#include <vector>

#include "host/plugin_module.h"
#include "host/state_chunk.h"

namespace velmora::host {

struct PresetEntry {
    int32_t slot = 0;
    std::string name;
    std::string fileName;  // inside the folder; empty for the built-in curves
    CurveDb curveDb{};
};

class PresetList {
public:
    // Resolves the folder for the opened plug-in (making it when missing, as
    // the effect does) and lists it; false with a reason when the plug-in's
    // own path is unknown.
    bool Load(const PluginModule& module, std::string* error);
    // The same for the library at that path, which need not be loaded.
    bool LoadForLibrary(const std::string& libraryPath, std::string* error);

    const std::string& Folder() const { return folder_; }
    const std::vector<PresetEntry>& Entries() const { return entries_; }
    // The first slot of that name, or -1.
    int32_t Find(const std::string& name) const;
    // Every name in slot order, quoted and separated by commas.
    std::string NamesText() const;
    // The curve files of the folder that found no slot because the table
    // was full, in the order the folder lists them.
    const std::vector<std::string>& NotLoaded() const { return notLoaded_; }
    // Why no preset has that name, for an error: the names on offer, and
    // when the table is full, which files were left out of it.
    std::string MissingPresetText(const std::string& name) const;
    // "the preset table is full: ... not loaded: a.prs, b.prs", or empty.
    std::string OverflowText() const;

private:
    void FindNotLoaded();

    std::string folder_;
    std::vector<PresetEntry> entries_;
    std::vector<std::string> notLoaded_;
};

// Writes NAME.prs, a "CRV-KRL" curve file, into the preset folder, replacing
// a file of that name; the file is complete before it takes the name. The
// name must be a plain file name the table can hold and no built-in curve's
// name; false with a reason otherwise.
bool SaveUserPreset(const std::string& folder, const std::string& name, const CurveDb& curveDb,
                    std::string* error);

}  // namespace velmora::host
