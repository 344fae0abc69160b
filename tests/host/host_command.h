#pragma once

#include <string>
#include <vector>

#include "host/cli/commands.h"

namespace velmora::testing {

struct CommandResult {
    int exitCode;
    std::string output;  // stdout
    std::string errors;  // stderr
};

// Runs one velmora-host command in this process, as main would; the words
// get "--plugin pluginPath" appended unless pluginPath is empty.
CommandResult RunHostCommand(int (*command)(host::cli::Arguments&), std::vector<std::string> words,
                             const std::string& pluginPath);

}  // namespace velmora::testing
