/*
 * Finds the running executable, cuts its path down to the folder and builds the paths of shipped
 * files from there. When VELMORA_INSTALLED_TOOL_FOLDER is defined, a second folder below the first
 * is considered too. An unknown executable path travels on as an empty string.
 */
#include "host/files/program_files.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>

#include <climits>
#endif

namespace velmora::host::files {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
// Windows accepts both slashes in a path, so the search for the last one takes either.
constexpr char kSeparators[] = "\\/";
#else
constexpr char kSeparator = '/';
constexpr char kSeparators[] = "/";
#endif

std::string ExecutablePath()
{
#ifdef _WIN32
    char buffer[MAX_PATH] = {};
    return std::string(buffer, GetModuleFileNameA(nullptr, buffer, MAX_PATH));
#else
    char buffer[PATH_MAX] = {};
    // readlink writes no terminator, so the returned length sets the end of the string.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
#endif
}

#ifdef VELMORA_INSTALLED_TOOL_FOLDER
std::string InstalledFolder()
{
    return ProgramFolder() + kSeparator + VELMORA_INSTALLED_TOOL_FOLDER;
}
#endif

}  // namespace

std::string ProgramFolder()
{
    const std::string path = ExecutablePath();
    const auto slash = path.find_last_of(kSeparators);
    // Not guessed when unknown: the current folder is whoever started us,
    // and code loaded from there would be theirs.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string ShippedFilePath(const std::string& fileName)
{
    // Joining an empty folder with the name would give a path at the root.
    if (ProgramFolder().empty())
        return {};
    std::string beside = ProgramFolder() + kSeparator + fileName;
#ifdef VELMORA_INSTALLED_TOOL_FOLDER
    std::string installed = InstalledFolder() + kSeparator + fileName;
    // The installed copy is taken only when it exists and the one beside the program does not;
    // with neither, the path beside is returned.
    if (access(beside.c_str(), F_OK) != 0 && access(installed.c_str(), F_OK) == 0)
        return installed;
#endif
    return beside;
}

std::string ShippedFilePlaces()
{
#ifdef VELMORA_INSTALLED_TOOL_FOLDER
    return ProgramFolder() + " or " + InstalledFolder();
#else
    return ProgramFolder();
#endif
}

}  // namespace velmora::host::files
