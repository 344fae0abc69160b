/*
 * Answers the file questions and makes the file changes with POSIX calls. Paths are looked up
 * through stat, which follows links, except where ReplacementTarget must see the link itself.
 * SameFile compares existing files by identity and falls back on resolved names when neither
 * exists.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>

#include "host/files/file_status.h"

namespace velmora::host::files {

namespace {

// realpath needs the whole path to exist; on failure out is left untouched.
bool Resolved(const std::string& path, std::string* out)
{
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr)
        return false;
    *out = buffer;
    return true;
}

// A path that need not exist yet, resolved through its folder.
std::string Canonical(const std::string& path)
{
    std::string resolved;
    if (Resolved(path, &resolved))
        return resolved;
    const auto slash = path.find_last_of('/');
    // The folder of "new.wav" is ".", that of "/new.wav" is "/" and that of "out/new.wav" is
    // "out".
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!Resolved(folder, &resolved))
        return path;
    // The root already ends in a slash, so "/" and "a" give "/a", not "//a".
    return resolved + (resolved == "/" ? "" : "/") + name;
}

}  // namespace

PathStatus StatusOf(const std::string& path)
{
    struct stat status {};
    // Any failure of stat counts as missing, not only an absent file.
    if (stat(path.c_str(), &status) != 0)
        return {};
    if (S_ISREG(status.st_mode))
        return {PathKind::kRegular, static_cast<int64_t>(status.st_size)};
    if (S_ISDIR(status.st_mode))
        return {PathKind::kFolder, 0};
    return {PathKind::kOther, 0};
}

bool SameFile(const std::string& first, const std::string& second)
{
    struct stat a {};
    struct stat b {};
    const bool haveFirst = stat(first.c_str(), &a) == 0;
    const bool haveSecond = stat(second.c_str(), &b) == 0;
    // Inode numbers are unique only within one device, so both must match.
    if (haveFirst && haveSecond)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    if (haveFirst || haveSecond)
        return false;
    return Canonical(first) == Canonical(second);
}

std::string ReplacementTarget(const std::string& path)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    std::string resolved;
    return Resolved(path, &resolved) ? resolved : path;
}

bool CreateNewFile(const std::string& path)
{
    // O_EXCL makes the existence test and the creation one step, so two callers cannot both create
    // the name. The process's umask narrows 0666.
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return false;
    return close(descriptor) == 0;
}

void CopyPermissions(const std::string& model, const std::string& path)
{
    struct stat status {};
    // The mask drops the file-type bits and keeps the permission, set-id and sticky bits.
    if (stat(model.c_str(), &status) == 0)
        chmod(path.c_str(), status.st_mode & 07777);
}

bool RenameOver(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

int64_t ProcessId()
{
    return static_cast<int64_t>(getpid());
}

}  // namespace velmora::host::files
