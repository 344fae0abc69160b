#pragma once

namespace velmora::host::cli {

// The whole command line of velmora-host: the command word, help in its
// usual forms, the version, and the command itself. Returns the exit code:
// 0 success, 1 a failure of the run, 2 a usage error.
int RunTool(int argc, char** argv);

}  // namespace velmora::host::cli
