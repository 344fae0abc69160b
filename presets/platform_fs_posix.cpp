/*
 * Implements the folder calls with POSIX and Linux system calls, keeping no state between them.
 * Failure is reported as false, and a path reaches the caller's buffer only if it fits together
 * with its terminating null. LocalDataFolder also tries to create the folder it reports.
 */
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "presets/platform_fs.h"

namespace velmora::platform_fs {

namespace {

bool CopyPath(const char* path, char* out, size_t size)
{
    const size_t length = std::strlen(path);
    if (length + 1 > size)
        return false;
    std::memcpy(out, path, length + 1);
    return true;
}

// Creates every missing folder of an absolute path, as the Windows shell
// does for its own application-data folders.
void MakeFolders(const char* path)
{
    std::string partial;
    for (const char* at = path; *at != '\0'; ++at) {
        // For "/a/b" the leading slash is skipped because partial is still empty, the second slash
        // makes "/a", and the call after the loop makes "/a/b". Results are ignored because mkdir
        // also fails on a folder that already exists.
        if (*at == '/' && !partial.empty())
            mkdir(partial.c_str(), 0777);
        partial.push_back(*at);
    }
    mkdir(partial.c_str(), 0777);
}

}  // namespace

bool ListFolder(const char* folder, std::vector<std::string>& names)
{
    DIR* directory = opendir(folder);
    if (directory == nullptr)
        return false;
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    closedir(directory);
    return true;
}

bool RenameNoReplace(const char* from, const char* to)
{
    // The check for the target and the rename are one step in the kernel, so a file that appears
    // in between is not overwritten.
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return true;
    // An unsupported flag or system call gives one of these two errors. Others, such as EEXIST for
    // an existing target, are final and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: a hard link fails on an
    // existing target as well.
    if (link(from, to) != 0)
        return false;
    // Until this succeeds the file has both names; if it fails, both remain and the result is
    // false.
    return unlink(from) == 0;
}

bool RemoveFile(const char* path)
{
    return unlink(path) == 0;
}

bool MakeFolder(const char* path)
{
    return mkdir(path, 0777) == 0;
}

bool PathExists(const char* path)
{
    // stat follows symbolic links, so a link whose target is gone counts as absent.
    struct stat status {};
    return stat(path, &status) == 0;
}

bool ReadRegularFile(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead)
{
    bytesRead = 0;
    // O_NONBLOCK makes opening a FIFO without a writer return at once, so the type check below is
    // reached. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int file = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status {};
    // Checking the descriptor rather than the path tests the very file that will be read, even if
    // the path is replaced meanwhile.
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(file);
        return false;
    }
    while (bytesRead < capacity) {
        // One read may deliver less than asked, so the loop goes on until the buffer is full or
        // the file ends; a call interrupted by a signal is repeated.
        const ssize_t got = read(file, buffer + bytesRead, capacity - bytesRead);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytesRead += static_cast<size_t>(got);
    }
    close(file);
    return true;
}

bool ModulePath(char* out, size_t size)
{
    Dl_info info{};
    // Looking up this function's own address finds the shared library that holds it, not the
    // program that loaded it.
    if (dladdr(reinterpret_cast<const void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr)
        return false;
    char resolved[PATH_MAX];
    if (realpath(info.dli_fname, resolved) == nullptr)
        return CopyPath(info.dli_fname, out, size);
    return CopyPath(resolved, out, size);
}

bool LocalDataFolder(char* out, size_t size)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts; a relative one is ignored.
    if (dataHome != nullptr && dataHome[0] == '/') {
        MakeFolders(dataHome);
        return CopyPath(dataHome, out, size);
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return false;
    char fallback[PATH_MAX];
    const int length = std::snprintf(fallback, sizeof fallback, "%s/.local/share", home);
    if (length < 0 || static_cast<size_t>(length) >= sizeof fallback)
        return false;
    MakeFolders(fallback);
    return CopyPath(fallback, out, size);
}

}  // namespace velmora::platform_fs
