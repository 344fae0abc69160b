#pragma once

// Where the curve presets live: "Preset KORALIN" next to the library when
// that folder exists or (on Windows) can be made, otherwise
// Tarvo/Halvora/Preset KORALIN under the user's local application-data
// folder (natively the XDG data home). Resolved once, when the effect is
// built. A native library sits in a build or install folder that is
// rebuilt or shared, so it gets a folder of its own only when one is there.

#include "presets/file_system.h"
#include "presets/preset_table.h"

namespace velmora {

inline constexpr char kPresetFolderName[] = "Preset KORALIN";
inline constexpr char kMakerFolderName[] = "Tarvo";
inline constexpr char kHostFolderName[] = "Halvora";

enum class LibraryFolderRule { kFindOrMake, kFindOnly };
#ifdef _WIN32
inline constexpr LibraryFolderRule kPlatformLibraryFolderRule = LibraryFolderRule::kFindOrMake;
#else
inline constexpr LibraryFolderRule kPlatformLibraryFolderRule = LibraryFolderRule::kFindOnly;
#endif

// modulePath: the library's own full path (empty when unknown). localDataFolder: the per-user
// application-data folder, or null when there is none. A path that would not
// fit presetFolder is never chosen; when nothing fits, presetFolder is empty
// and the store lists only its built-in curves.
void ResolvePresetFolder(FileSystem& fileSystem, const char* modulePath, const char* localDataFolder,
                         char (&presetFolder)[kFolderPathSize], LibraryFolderRule rule = kPlatformLibraryFolderRule);

// The same with the platform's answers for this library and this user.
void ResolvePresetFolder(FileSystem& fileSystem, char (&presetFolder)[kFolderPathSize]);

}  // namespace velmora
