/*
 * Implements the FileSystem interface for the real disk. Writing goes through C stdio, while the
 * other operations forward to platform_fs, and callers reach the one shared instance through
 * SystemFileSystem.
 */
#include <cstdio>

#include "presets/file_system.h"
#include "presets/platform_fs.h"

namespace velmora {

namespace {

class StdioFileSystem final : public FileSystem {
public:
    bool ListFolder(const char* folder, std::vector<std::string>& names) override
    {
        return platform_fs::ListFolder(folder, names);
    }

    bool ReadBytes(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead) override
    {
        return platform_fs::ReadRegularFile(path, buffer, capacity, bytesRead);
    }

    bool WriteBytes(const char* path, const uint8_t* bytes, size_t size) override
    {
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes, 1, size, file) == size;
        // Buffered bytes may reach the disk only at fclose, so its result counts too. It stands
        // first in the condition so that the file is closed even after a short write.
        return std::fclose(file) == 0 && written;
    }

    bool RenameEntry(const char* from, const char* to) override
    {
        return platform_fs::RenameNoReplace(from, to);
    }

    bool RemoveFile(const char* path) override { return platform_fs::RemoveFile(path); }
    bool MakeFolder(const char* path) override { return platform_fs::MakeFolder(path); }
    bool PathExists(const char* path) override { return platform_fs::PathExists(path); }
};

}  // namespace

FileSystem& SystemFileSystem()
{
    // Built on the first call and shared by later ones; the object has no data members of its own.
    static StdioFileSystem fileSystem;
    return fileSystem;
}

}  // namespace velmora
