#pragma once

#include <string>
#include <vector>

#include "host/cli/commands.h"

namespace velmora::host::cli {

struct CommandEntry {
    const char* name;
    int (*run)(Arguments&);
    const char* synopsis;              // the command line after "velmora-host"
    const char* summary;               // one line for the overview
    const char* options;               // the option list of `help NAME`
    std::string (*notes)() = nullptr;  // more text after the options, or none
};

// Every command, in the order the overview lists them.
const std::vector<CommandEntry>& Commands();
const CommandEntry* FindCommand(const std::string& name);

// The overview: every command's synopsis and summary.
std::string OverviewText();
// One command's synopsis, summary and options.
std::string CommandHelpText(const CommandEntry& command);
// "velmora-host VERSION (SYSTEM ARCHITECTURE)".
std::string VersionText();

}  // namespace velmora::host::cli
