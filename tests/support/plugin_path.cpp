/*
 * Locates the plug-in from the path of the running executable, so the tests do not depend on the
 * current folder. ProgramFolder cuts the file name off that path, PluginPath adds the library's
 * name, and CopyPluginInto builds on both.
 */
#include "tests/support/plugin_path.h"

#include <filesystem>

#include "tests/support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>

#include <climits>
#endif

namespace velmora::testing {

std::string ProgramFolder()
{
    std::string path;
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    path.assign(buffer, length);
    const auto slash = path.find_last_of("\\/");
#else
    char buffer[PATH_MAX] = {};
    // readlink adds no terminating zero, so its result gives the length. On failure it is -1, the
    // path stays empty and the folder becomes ".".
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0)
        path.assign(buffer, static_cast<size_t>(length));
    const auto slash = path.find_last_of('/');
#endif
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string PluginPath()
{
#ifdef _WIN32
    return ProgramFolder() + "\\velmora.dll";
#else
    return ProgramFolder() + "/libvelmora.so";
#endif
}

std::string CopyPluginInto(const TempFolder& folder)
{
    std::string copy = folder.Path(std::filesystem::path(PluginPath()).filename().string());
    // Throws if the target already exists, so one folder takes one copy.
    std::filesystem::copy_file(PluginPath(), copy);
    return copy;
}

}  // namespace velmora::testing
