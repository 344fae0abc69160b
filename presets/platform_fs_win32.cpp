/*
 * Implements the folder calls with the ANSI Windows functions and the C runtime, keeping no state
 * between calls. Each reports failure as false, and search and file handles are closed again
 * before the function that opened them returns.
 */
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "presets/platform_fs.h"

namespace velmora::platform_fs {

bool ListFolder(const char* folder, std::vector<std::string>& names)
{
    char pattern[MAX_PATH + 8];
    const int length = std::snprintf(pattern, sizeof pattern, "%s\\*.*", folder);
    // snprintf returns the length it needed, so a value at or above the buffer size means a cut
    // pattern, which could list the wrong folder.
    if (length < 0 || static_cast<size_t>(length) >= sizeof pattern)
        return false;
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    // FindFirstFileA has already filled in the first entry, so it is handled before the next one
    // is requested.
    do {
        if (std::strcmp(entry.cFileName, ".") == 0 || std::strcmp(entry.cFileName, "..") == 0)
            continue;
        names.emplace_back(entry.cFileName);
    } while (FindNextFileA(search, &entry) != 0);
    FindClose(search);
    return true;
}

// The C library's rename refuses an existing target on Windows.
bool RenameNoReplace(const char* from, const char* to)
{
    return std::rename(from, to) == 0;
}

bool RemoveFile(const char* path)
{
    // On Windows the C library's remove fails on a folder, which keeps this call to files.
    return std::remove(path) == 0;
}

bool MakeFolder(const char* path)
{
    return CreateDirectoryA(path, nullptr) != 0;
}

bool PathExists(const char* path)
{
    WIN32_FIND_DATAA entry{};
    HANDLE search = FindFirstFileA(path, &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    return true;
}

bool ReadRegularFile(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead)
{
    bytesRead = 0;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    // A device or pipe can pass the attribute test and still open, so the handle's type is checked
    // before anything is read; for those bytesRead stays 0.
    const bool onDisk = GetFileType(handle) == FILE_TYPE_DISK;
    if (onDisk && capacity > 0)
        bytesRead = std::fread(buffer, 1, capacity, file);
    std::fclose(file);
    return onDisk;
}

bool ModulePath(char* out, size_t size)
{
    HMODULE module = nullptr;
    // The first flag makes the second argument an address inside the module instead of a name. The
    // other leaves the reference count alone, so no matching FreeLibrary is due.
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&ModulePath), &module) == 0)
        return false;
    const DWORD length = GetModuleFileNameA(module, out, static_cast<DWORD>(size));
    // A path that does not fit is cut and reported with length equal to size, so only a smaller,
    // nonzero length is a whole path.
    return length > 0 && length < size;
}

bool LocalDataFolder(char* out, size_t size)
{
    // SHGetFolderPathA takes no buffer size and expects room for MAX_PATH characters, hence the
    // local array and the checked copy into out.
    char folder[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK)
        return false;
    const size_t length = std::strlen(folder);
    if (length + 1 > size)
        return false;
    std::memcpy(out, folder, length + 1);
    return true;
}

}  // namespace velmora::platform_fs
