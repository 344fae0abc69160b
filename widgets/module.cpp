/*
 * Holds the one module handle that resource loading reads, initially null.
 */
#include "widgets/module.h"

namespace velmora {

platform::ModuleHandle moduleInstance = nullptr;

void SetModuleInstance(platform::ModuleHandle module)
{
    moduleInstance = module;
}

}  // namespace velmora
