/*
 * Asks the platform layer for the module that contains ToolModule's own address.
 */
#include "host/cli/tool_module.h"

#include "widgets/platform/window.h"

namespace velmora::host::cli {

platform::ModuleHandle ToolModule()
{
    return platform::ModuleOfAddress(reinterpret_cast<const void*>(&ToolModule));
}

}  // namespace velmora::host::cli
