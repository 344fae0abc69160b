// Writes the bundle's Turtle files at build time: the manifest, the three
// variants and the four built-in curves as presets.
//   velmora_lv2_bundle OUTPUT_FOLDER LIBRARY_FILE_NAME

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "lv2/turtle_writer.h"
#include "presets/builtin_curves.h"

namespace {

constexpr char kPluginFile[] = "koralin-6.ttl";
constexpr char kPresetsFile[] = "presets.ttl";

// Hands a freshly emptied file to the callback and judges opening, writing and closing by the one
// stream state left at the end.
bool WriteFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    // Binary mode keeps line ends as written on every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    write(out);
    // Closing flushes the buffer, so a full disk may show up only here; a test before this line
    // would miss it.
    out.close();
    if (!out) {
        std::fprintf(stderr, "velmora_lv2_bundle: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace velmora::lv2;
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_lv2_bundle OUTPUT_FOLDER LIBRARY_FILE_NAME\n");
        // Exit code 2 means wrong usage, 1 a file that could not be written.
        return 2;
    }
    const std::string folder = argv[1];
    const std::string libraryFile = argv[2];
    std::vector<CurvePreset> presets;
    for (const velmora::BuiltInCurve& curve : velmora::kBuiltInCurves)
        presets.push_back({curve.name, curve.gainsDb});

    // The chain stops at the first failure, leaving earlier files in place. The manifest must name
    // the same two files that are written after it, or its references lead nowhere.
    const bool written =
        WriteFile(folder + "/manifest.ttl",
                  [&](std::ostream& out) { WriteManifest(out, libraryFile, kPluginFile, presets, kPresetsFile); }) &&
        WriteFile(folder + "/" + kPluginFile, [](std::ostream& out) { WritePlugins(out); }) &&
        WriteFile(folder + "/" + kPresetsFile, [&](std::ostream& out) { WritePresets(out, presets); });
    return written ? 0 : 1;
}
