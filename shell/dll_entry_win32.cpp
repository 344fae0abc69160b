// The library's entry point: it keeps the library's own module handle, which
// every bitmap, icon, PNG resource and window class uses. It does nothing
// else and always reports success.

#include "widgets/module.h"

namespace {
constexpr unsigned long kProcessAttach = 1;
}  // namespace

extern "C" int __stdcall DllMain(velmora::platform::ModuleHandle instance, unsigned long reason, void*)
{
    if (reason == kProcessAttach)
        velmora::SetModuleInstance(instance);
    return 1;
}
