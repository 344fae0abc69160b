#pragma once

#include <string>

namespace velmora::testing {

// The folder the running test program was started from; the build puts the
// plug-in there too.
std::string ProgramFolder();

// Full path of the plug-in built alongside the tests (velmora.dll or
// libvelmora.so).
std::string PluginPath();

}  // namespace velmora::testing
