#pragma once

// The bundle's descriptions in Turtle: the manifest, the three variants
// with their ports, and curve presets. Written by a build-time program from
// the same port table the plug-in uses.

#include <ostream>
#include <string>
#include <vector>

#include "engine/channel_state.h"

namespace velmora::lv2 {

struct CurvePreset {
    std::string name;
    EqCurve gainsDb;
};

// presetsFile: the file name the manifest points to for the presets. With
// an empty libraryFile only the presets are listed (a bundle of presets for
// the plug-in of another bundle).
void WriteManifest(std::ostream& out, const std::string& libraryFile, const std::string& pluginFile,
                   const std::vector<CurvePreset>& presets, const std::string& presetsFile);
void WritePlugins(std::ostream& out);
// Every preset for every variant: each channel's 30 band gains.
void WritePresets(std::ostream& out, const std::vector<CurvePreset>& presets);
// A preset's URI for a variant, from its name.
std::string PresetUri(const std::string& variantUri, const std::string& presetName);

}  // namespace velmora::lv2
