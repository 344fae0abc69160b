/*
 * Lists the effect's presets, after first saving a curve as a user preset when one is given.
 * RunPresets checks the whole command line before it opens the plug-in module, then loads the
 * preset list through that module, saves if asked, loads the list again and prints it. A usage
 * error therefore ends the run before the module is opened.
 */
#include <cstdio>
#include <string>

#include "host/cli/commands.h"
#include "host/cli/process_options.h"
#include "host/preset_list.h"
#include "presets/preset_table.h"

namespace velmora::host::cli {

namespace {

void PrintPresets(const PresetList& list)
{
    std::printf("preset folder: %s\n", list.Folder().c_str());
    std::printf("slot  %-24s file\n", "name");
    for (const PresetEntry& entry : list.Entries())
        std::printf("%4d  %-24s %s\n", entry.slot, entry.name.c_str(),
                    entry.fileName.empty() ? "(built in)" : entry.fileName.c_str());
}

}  // namespace

int RunPresets(Arguments& arguments)
{
    const std::string path = arguments.Value("--plugin", DefaultPluginPath());
    const std::optional<std::string> saveName = arguments.Optional("--save");
    const std::optional<std::string> curveText = arguments.Optional("--curve");
    // Comes after the option lookups above, so that what remains is left over; 0 means the command
    // takes no file names.
    const std::string leftover = LeftoverError(arguments, 0);
    if (!leftover.empty())
        return UsageError(leftover);
    if (saveName.has_value() != curveText.has_value())
        return UsageError("--save NAME and --curve G1,...,G30 go together");
    CurveDb curve{};
    std::string error;
    if (curveText && !ParseCurve(*curveText, &curve, &error))
        return UsageError("--curve: " + error);

    PluginModule module;
    if (!module.Open(path, &error))
        return RunFailure(error);
    PresetList list;
    if (!list.Load(module, &error))
        return RunFailure(error);
    // A name the list already holds can still be saved when the table is full, because Find then
    // gives 0 or more and the limit does not apply.
    if (saveName) {
        // The effect would list a new file after its table is full, so never.
        if (list.Find(*saveName) < 0 && list.Entries().size() >= static_cast<size_t>(kPresetSlotCount))
            return RunFailure("\"" + *saveName + "\" was not saved: the preset table is full");
        if (!SaveUserPreset(list.Folder(), *saveName, curve, &error))
            return RunFailure(error);
        // Loaded again so that the printed table reflects the save.
        if (!list.Load(module, &error))
            return RunFailure(error);
    }
    PrintPresets(list);
    if (!list.OverflowText().empty()) {
        std::printf("%s\n", list.OverflowText().c_str());
        std::fprintf(stderr, "velmora-host: warning: %s\n", list.OverflowText().c_str());
    }
    return 0;
}

}  // namespace velmora::host::cli
