#pragma once

// Where the curve presets live: "Preset KORALIN" next to the library when
// that folder exists or can be made, otherwise Tarvo/Halvora/Preset KORALIN
// under the user's local application-data folder. Resolved once, when the
// effect is built.

#include "presets/file_system.h"
#include "presets/preset_table.h"

namespace velmora {

inline constexpr char kPresetFolderName[] = "Preset KORALIN";
inline constexpr char kMakerFolderName[] = "Tarvo";
inline constexpr char kHostFolderName[] = "Halvora";

// modulePath: the library's own full path (empty when unknown). localDataFolder: the per-user
// application-data folder, or null when there is none. A path that would not
// fit presetFolder is never chosen; when nothing fits, presetFolder is empty
// and the store lists only its built-in curves.
void ResolvePresetFolder(FileSystem& fileSystem, const char* modulePath, const char* localDataFolder,
                         char (&presetFolder)[kFolderPathSize]);

// The same with the platform's answers for this library and this user.
void ResolvePresetFolder(FileSystem& fileSystem, char (&presetFolder)[kFolderPathSize]);

}  // namespace velmora
