/*
 * Opens a shared library with dlopen and looks up one entry in it; a failure at any step gives
 * null and a message.
 */
#include "host/files/shipped_module.h"

#include <dlfcn.h>

#include "host/files/program_files.h"

namespace velmora::host::files {

namespace {

std::string LastLoaderError()
{
    // dlerror clears its message as it returns it, so one failure can be read only once.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown reason";
}

}  // namespace

void* ShippedModuleEntry(const std::string& fileName, const char* entryName, const std::string& what,
                         std::string* error)
{
    const std::string path = ShippedFilePath(fileName);
    if (path.empty()) {
        *error = what + " " + fileName + " cannot be loaded: the program's own folder, where it lies, is unknown";
        return nullptr;
    }
    // Local: the module's own copies of our code stay its own.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        *error = what + " " + fileName + " cannot be loaded (it belongs in " + ShippedFilePlaces() +
                 "): " + LastLoaderError();
        return nullptr;
    }
    // No dlclose follows: a repeated dlopen returns the same loaded module, and addresses handed
    // out earlier stay valid.
    void* entry = dlsym(module, entryName);
    if (entry == nullptr)
        *error = path + " is not " + what + " of this program: " + LastLoaderError();
    return entry;
}

}  // namespace velmora::host::files
