#pragma once

// Files that ship with the program (the plug-in, the tool's own modules) are
// found from where the program itself lies, never through a search path or
// the environment: in the build tree they stand beside it, installed they
// lie in the tool's folder under the library folder.

#include <string>

namespace velmora::host::files {

// The folder of the running program's own executable; empty when the
// system cannot say.
std::string ProgramFolder();
// fileName beside the program, or in the installed folder when only that
// one holds it; empty when the program's folder is unknown.
std::string ShippedFilePath(const std::string& fileName);
// Where ShippedFilePath looks, for a message: "DIR" or "DIR or DIR2".
std::string ShippedFilePlaces();

}  // namespace velmora::host::files
