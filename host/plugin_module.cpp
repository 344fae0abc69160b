/*
 * Loads a plug-in library at run time, looks up its three exports by name and hands them out as
 * typed function pointers. Two sets of helpers with the same signatures, one on the Windows loader
 * and one on dlopen, hide the platform from the class below them. Open and Close leave the handle
 * and the pointers either all set or all null. Code reached through the pointers must not run
 * after Close, which gives up the library it lives in.
 */
#include "host/plugin_module.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#endif

namespace velmora::host {

namespace {

#ifdef _WIN32
void* OpenLibrary(const std::string& path)
{
    return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
}
void* FindSymbol(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
void CloseLibrary(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}
std::string LastError()
{
    return "error " + std::to_string(GetLastError());
}
std::string PathOf(void* library, const void*)
{
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(library), buffer, MAX_PATH);
    // A path that does not fit makes the call return the full buffer size, so a length of MAX_PATH
    // means a truncated name and counts as unknown.
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
}
#else
void* OpenLibrary(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* FindSymbol(void* library, const char* name)
{
    return dlsym(library, name);
}
void CloseLibrary(void* library)
{
    dlclose(library);
}
std::string LastError()
{
    // dlerror hands out the pending message once and clears it, so a second call for the same
    // failure yields null.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}
// The loader's name for the object that holds one of its functions,
// resolved the way the library resolves its own.
std::string PathOf(void*, const void* function)
{
    Dl_info info{};
    if (dladdr(function, &info) == 0 || info.dli_fname == nullptr)
        return {};
    char resolved[PATH_MAX];
    // Turns a relative or linked name into an absolute one; when that fails, the loader's own
    // spelling is still returned.
    return realpath(info.dli_fname, resolved) != nullptr ? std::string(resolved) : std::string(info.dli_fname);
}
#endif

template <typename Fn>
Fn Resolve(void* library, const char* name)
{
    // Function pointers from the loader come back as data pointers.
    return reinterpret_cast<Fn>(FindSymbol(library, name));
}

}  // namespace

const char* PluginFileName()
{
#ifdef _WIN32
    return "velmora.dll";
#else
    return "libvelmora.so";
#endif
}

PluginModule::~PluginModule()
{
    Close();
}

bool PluginModule::Open(const std::string& path, std::string* error)
{
    // Reopening drops the previous library first, so even a failed Open leaves the module closed.
    Close();
    // An empty name is no file: the loader would give the program itself.
    if (path.empty()) {
        if (error != nullptr)
            *error = "cannot load a plug-in: no path (the program's own folder, where the plug-in lies, is unknown)";
        return false;
    }
    library_ = OpenLibrary(path);
    if (library_ == nullptr) {
        if (error != nullptr)
            *error = "cannot load " + path + ": " + LastError();
        return false;
    }
    loadEffect = Resolve<LoadEffectFn>(library_, "LoadEffect");
    unloadEffect = Resolve<UnLoadEffectFn>(library_, "UnLoadEffect");
    defProps = Resolve<DefPropsFn>(library_, "QVZENTDefProps");
    if (loadEffect == nullptr || unloadEffect == nullptr || defProps == nullptr) {
        if (error != nullptr)
            *error = path + " lacks LoadEffect, UnLoadEffect or QVZENTDefProps";
        // Closing also clears whichever exports were found, so a failed Open leaves nothing half
        // usable.
        Close();
        return false;
    }
    return true;
}

std::string PluginModule::LibraryPath() const
{
    if (library_ == nullptr)
        return {};
    return PathOf(library_, reinterpret_cast<const void*>(loadEffect));
}

void PluginModule::Close()
{
    if (library_ != nullptr)
        CloseLibrary(library_);
    library_ = nullptr;
    loadEffect = nullptr;
    unloadEffect = nullptr;
    defProps = nullptr;
}

}  // namespace velmora::host
