#pragma once

// Parts of the tool that pull in large libraries (the drawing stack,
// libsndfile and its codecs) are built natively as modules of their own and
// loaded only by a command that needs them, so that every other command
// starts without those libraries.

#include <string>

namespace velmora::host::files {

// The address of entryName in the module fileName that ships with the
// program (see program_files.h), loaded on first use and kept until the
// program ends; null with what is missing in *error. `what` names the
// module's job for that message ("the drawing module").
void* ShippedModuleEntry(const std::string& fileName, const char* entryName, const std::string& what,
                         std::string* error);

}  // namespace velmora::host::files
