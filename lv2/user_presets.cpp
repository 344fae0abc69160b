// Offers the user's curve presets to LV2 hosts: lists the preset table of
// the installed bundle's library (the same folder the effect lists) and
// writes every user preset into a presets-only bundle, by default
// ~/.lv2/velmora-user-presets.lv2, where hosts find it beside the plug-in.
//   velmora-lv2-presets BUNDLE_FOLDER [OUTPUT_FOLDER]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/preset_list.h"
#include "lv2/turtle_writer.h"
#include "presets/preset_table.h"

namespace {

constexpr char kLibraryFile[] = "velmora.so";
constexpr char kPresetsFile[] = "presets.ttl";

std::string DefaultOutput()
{
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.lv2/velmora-user-presets.lv2";
}

bool Write(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: velmora-lv2-presets BUNDLE_FOLDER [OUTPUT_FOLDER]\n");
        return 2;
    }
    host::PresetList list;
    std::string error;
    if (!list.LoadForLibrary(std::string(argv[1]) + "/" + kLibraryFile, &error)) {
        std::fprintf(stderr, "velmora-lv2-presets: %s\n", error.c_str());
        return 1;
    }
    std::vector<lv2::CurvePreset> presets;
    for (const host::PresetEntry& entry : list.Entries())
        if (entry.slot >= kBuiltInPresetCount)
            presets.push_back({entry.name, entry.curveDb});

    const std::filesystem::path output = argc == 3 ? argv[2] : DefaultOutput();
    std::error_code made;
    std::filesystem::create_directories(output, made);
    std::ostringstream manifest;
    lv2::WriteManifest(manifest, "", "", presets, kPresetsFile);
    std::ostringstream described;
    lv2::WritePresets(described, presets);
    if (!Write(output / "manifest.ttl", manifest.str()) || !Write(output / kPresetsFile, described.str())) {
        std::fprintf(stderr, "velmora-lv2-presets: cannot write into %s\n", output.c_str());
        return 1;
    }
    std::printf("%zu user presets from %s into %s\n", presets.size(), list.Folder().c_str(), output.c_str());
    return 0;
}
