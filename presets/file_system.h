#pragma once

// What the preset store and the setup files need of the file system. Paths
// are narrow-character text passed through unchanged; files are read and
// written in byte mode. The store runs on the editor's window thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

class FileSystem {
public:
    // Every entry of the folder but "." and "..", in the order the file
    // system returns them. False when the folder cannot be enumerated.
    virtual bool ListFolder(const char* folder, std::vector<std::string>& names) = 0;
    // Opens the file for reading and reads at most capacity bytes from its
    // start. False when it cannot be opened or is no regular file (a FIFO
    // or a device is never opened in a way that could block).
    virtual bool ReadBytes(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead) = 0;
    // Creates or overwrites the file. False when it cannot be created or the
    // bytes could not all be written.
    virtual bool WriteBytes(const char* path, const uint8_t* bytes, size_t size) = 0;
    // Never replaces an existing target.
    virtual bool RenameEntry(const char* from, const char* to) = 0;
    // Removes a file, never a folder.
    virtual bool RemoveFile(const char* path) = 0;
    virtual bool MakeFolder(const char* path) = 0;
    // A lookup of that exact path finds a file or a folder.
    virtual bool PathExists(const char* path) = 0;

protected:
    ~FileSystem() = default;
};

// The machine's own file system: C stdio and the platform's folder calls.
FileSystem& SystemFileSystem();

}  // namespace velmora
