#pragma once

// Loads the plug-in at run time by path, as the real host does, and resolves
// its three exports. The host never links the plug-in.

#include <string>

#include "shell/qv_types.h"

namespace velmora::host {

using LoadEffectFn = QVEffect* (*)(HostCallback callback, intptr_t hostArg, NativeWindow parentWindow);
using UnLoadEffectFn = int32_t (*)(QVEffect* effect);
using DefPropsFn = void (*)(char* name, int32_t* kind, int32_t* props);

class PluginModule {
public:
    PluginModule() = default;
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;
    ~PluginModule();

    // False with a readable reason when the library or an export is missing.
    bool Open(const std::string& path, std::string* error);
    void Close();
    bool IsOpen() const { return library_ != nullptr; }
    // The full path of the loaded library as the library itself finds it
    // (the loader's own record, not the path given to Open); empty when
    // closed or unknown.
    std::string LibraryPath() const;

    LoadEffectFn loadEffect = nullptr;
    UnLoadEffectFn unloadEffect = nullptr;
    DefPropsFn defProps = nullptr;

private:
    void* library_ = nullptr;
};

// The plug-in's file name on this platform.
const char* PluginFileName();

}  // namespace velmora::host
