#include "presets/preset_folder.h"

#include <cstdio>
#include <cstring>

#include "presets/platform_fs.h"

namespace velmora {

namespace {

using FolderPath = char[kFolderPathSize];

// False when the result would not fit.
bool JoinPath(FolderPath& out, const char* folder, const char* name)
{
    const int length = std::snprintf(out, sizeof out, "%s%c%s", folder, kPathSeparator, name);
    return length >= 0 && static_cast<size_t>(length) < sizeof out;
}

bool FindOrMakeFolder(FileSystem& fileSystem, const char* path)
{
    return fileSystem.PathExists(path) || fileSystem.MakeFolder(path);
}

bool ResolveUnderLocalData(FileSystem& fileSystem, const char* localDataFolder, FolderPath& out)
{
    FolderPath maker;
    FolderPath host;
    if (!JoinPath(maker, localDataFolder, kMakerFolderName) || !JoinPath(host, maker, kHostFolderName)
        || !JoinPath(out, host, kPresetFolderName))
        return false;
    // Like the folder next to the library, each level is made when the lookup
    // misses; a failure shows later as a missing folder.
    FindOrMakeFolder(fileSystem, maker);
    FindOrMakeFolder(fileSystem, host);
    FindOrMakeFolder(fileSystem, out);
    return true;
}

// A module path without a folder part is not the library's real place: the
// candidate would land in the root of the drive.
bool LibraryFolderCandidate(FileSystem& fileSystem, const char* modulePath, LibraryFolderRule rule, FolderPath& out)
{
    FolderPath libraryFolder = {};
    const size_t pathLength = std::strlen(modulePath);
    if (pathLength >= sizeof libraryFolder)
        return false;
    std::memcpy(libraryFolder, modulePath, pathLength);
    char* cut = std::strrchr(libraryFolder, kPathSeparator);
    if (cut == nullptr)
        return false;
    *cut = '\0';
    if (!JoinPath(out, libraryFolder, kPresetFolderName))
        return false;
    return rule == LibraryFolderRule::kFindOrMake ? FindOrMakeFolder(fileSystem, out) : fileSystem.PathExists(out);
}

}  // namespace

void ResolvePresetFolder(FileSystem& fileSystem, const char* modulePath, const char* localDataFolder,
                         char (&presetFolder)[kFolderPathSize], LibraryFolderRule rule)
{
    FolderPath chosen = {};
    if (LibraryFolderCandidate(fileSystem, modulePath, rule, chosen) ||
        (localDataFolder != nullptr && ResolveUnderLocalData(fileSystem, localDataFolder, chosen))) {
        std::memcpy(presetFolder, chosen, sizeof presetFolder);
        return;
    }
    presetFolder[0] = '\0';
}

void ResolvePresetFolder(FileSystem& fileSystem, char (&presetFolder)[kFolderPathSize])
{
    FolderPath modulePath = {};
    if (!platform_fs::ModulePath(modulePath, sizeof modulePath))
        modulePath[0] = '\0';
    FolderPath localData = {};
    const bool haveLocalData = platform_fs::LocalDataFolder(localData, sizeof localData);
    ResolvePresetFolder(fileSystem, modulePath, haveLocalData ? localData : nullptr, presetFolder);
}

}  // namespace velmora
