#pragma once

#include "widgets/platform/types.h"

namespace velmora {

// The instance handle of the module that carries the toolkit's resources and
// owns its window classes. The library's entry point stores it when the
// library is loaded; a test program stores its own module. Null on the
// headless backend, which has one module.
extern platform::ModuleHandle moduleInstance;

void SetModuleInstance(platform::ModuleHandle module);

}  // namespace velmora
