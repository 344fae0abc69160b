#pragma once

// A file system held in memory, for tests and fuzzing: folders and files in
// the order they were made, which is the order ListFolder returns them.
// Paths are compared as text; the separator is kPathSeparator.

#include <set>
#include <string>
#include <vector>

#include "presets/file_system.h"

namespace velmora {

class MemoryFileSystem final : public FileSystem {
public:
    struct Entry {
        std::string path;
        bool isFolder = false;
        std::vector<uint8_t> bytes;
    };

    bool ListFolder(const char* folder, std::vector<std::string>& names) override;
    bool ReadBytes(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead) override;
    bool WriteBytes(const char* path, const uint8_t* bytes, size_t size) override;
    bool RenameEntry(const char* from, const char* to) override;
    bool RemoveFile(const char* path) override;
    bool MakeFolder(const char* path) override;
    bool PathExists(const char* path) override;

    // Adds or replaces a file whether or not its folder exists.
    void PutFile(const std::string& path, std::vector<uint8_t> bytes);
    const Entry* Find(const std::string& path) const;

    // Paths whose opening fails, as for a locked file.
    std::set<std::string> unreadable;
    // Folders whose making fails, as for a read-only parent.
    std::set<std::string> unmakeable;
    bool writesFail = false;
    bool renamesFail = false;
    bool removalsFail = false;

private:
    Entry* FindEntry(const std::string& path);
    static std::string ParentOf(const std::string& path);

    std::vector<Entry> entries_;
};

}  // namespace velmora
