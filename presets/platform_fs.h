#pragma once

// The platform's folder calls behind SystemFileSystem and the preset-folder
// lookup; implemented once per platform in platform_fs_win32.cpp and
// platform_fs_posix.cpp, the only files of this folder that see platform
// headers.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora::platform_fs {

bool ListFolder(const char* folder, std::vector<std::string>& names);
bool RenameNoReplace(const char* from, const char* to);
bool RemoveFile(const char* path);
bool MakeFolder(const char* path);
bool PathExists(const char* path);
// Reads at most capacity bytes from the start of a regular file. Anything
// else (a FIFO, a device, a folder) is refused without blocking: a FIFO
// named like a preset would otherwise hang the effect's construction.
bool ReadRegularFile(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead);

// The full path of the library (or program) that holds this code.
bool ModulePath(char* out, size_t size);

// The user's per-user, non-roaming application-data folder: the local
// application-data folder on Windows, $XDG_DATA_HOME or ~/.local/share
// elsewhere.
bool LocalDataFolder(char* out, size_t size);

}  // namespace velmora::platform_fs
