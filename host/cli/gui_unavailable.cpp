// The editor's window in a host's message loop needs the Windows build: the
// native window layer is a headless screen that no one can look at.

#include "host/cli/commands.h"

namespace velmora::host::cli {

int RunGui(Arguments&)
{
    return RunFailure("gui opens the editor in a real window, which needs the Windows build: run velmora-host.exe "
                      "gui under Windows or Wine (velmora-host editor --png FILE draws the editor here)");
}

}  // namespace velmora::host::cli
