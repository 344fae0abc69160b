#pragma once

#include "widgets/platform/types.h"

namespace velmora::host::cli {

// The tool's own module: it carries the toolkit's resources itself, for the
// pictures it draws with the plug-in's widgets.
platform::ModuleHandle ToolModule();

}  // namespace velmora::host::cli
