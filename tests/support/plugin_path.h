#pragma once

#include <string>

namespace velmora::testing {

// The folder the running test program was started from; the build puts the
// plug-in there too.
std::string ProgramFolder();

// Full path of the plug-in built alongside the tests (velmora.dll or
// libvelmora.so).
std::string PluginPath();

class TempFolder;

// Copies the plug-in into the folder under its own file name and gives the
// copy's path: the preset folder its effect takes beside its library is
// then one of the test's own.
std::string CopyPluginInto(const TempFolder& folder);

}  // namespace velmora::testing
