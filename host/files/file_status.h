#pragma once

// What the host tool asks of the file system before it reads or replaces a
// file: the kind of a path, its size, whether two paths name one file, and
// the few calls behind a safe replacement. One implementation per platform
// (file_status_posix.cpp, file_status_win32.cpp).

#include <cstdint>
#include <string>

namespace velmora::host::files {

enum class PathKind {
    kMissing,
    kRegular,
    kFolder,
    kOther,  // a pipe, a device, a socket: nothing with an end to read to
};

struct PathStatus {
    PathKind kind = PathKind::kMissing;
    int64_t sizeBytes = 0;  // regular files only
};

// Follows links.
PathStatus StatusOf(const std::string& path);
// "a folder", "a pipe or a device", ... for error messages.
const char* KindText(PathKind kind);

// True when both paths name the same existing file (through a link, another
// spelling or a hard link), or when neither exists and both resolve to the
// same place.
bool SameFile(const std::string& first, const std::string& second);

// The path a write should replace: a symbolic link's own target, so that
// the link stays a link; otherwise the path as given.
std::string ReplacementTarget(const std::string& path);

// Creates a new, empty file; false when the path exists or cannot be made.
bool CreateNewFile(const std::string& path);
// Gives the file at path the permissions of model (where the platform has
// them); model must exist.
void CopyPermissions(const std::string& model, const std::string& path);
// Renames from over to, replacing a file there in one step.
bool RenameOver(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
int64_t ProcessId();

}  // namespace velmora::host::files
