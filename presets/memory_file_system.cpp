/*
 * Keeps folders and files in one flat list, where the tree exists only in the path text: an entry
 * belongs to the folder named by its path up to the last separator. Lookups scan the list for an
 * exact path. Writing, renaming, removing and folder making test the public failure switches
 * before they touch the list, so a refused call changes nothing. PutFile makes none of these
 * checks and is the last step of WriteBytes.
 */
#include "presets/memory_file_system.h"

#include <algorithm>
#include <cstring>

namespace velmora {

std::string MemoryFileSystem::ParentOf(const std::string& path)
{
    // With '/' as separator, "a/b/c" gives "a/b", while "/a" and "a" both give an empty parent.
    const size_t cut = path.rfind(kPathSeparator);
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

MemoryFileSystem::Entry* MemoryFileSystem::FindEntry(const std::string& path)
{
    for (Entry& entry : entries_) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

// The result points into entries_, so adding or removing an entry can invalidate it.
const MemoryFileSystem::Entry* MemoryFileSystem::Find(const std::string& path) const
{
    for (const Entry& entry : entries_) {
        if (entry.path == path)
            return &entry;
    }
    return nullptr;
}

bool MemoryFileSystem::ListFolder(const char* folder, std::vector<std::string>& names)
{
    const Entry* self = Find(folder);
    if (self == nullptr || !self->isFolder)
        return false;
    for (const Entry& entry : entries_) {
        // Only direct children match. The + 1 skips the separator, so "a/b" listed under "a"
        // yields "b"; names is appended to, not cleared.
        if (ParentOf(entry.path) == folder)
            names.push_back(entry.path.substr(std::strlen(folder) + 1));
    }
    return true;
}

bool MemoryFileSystem::ReadBytes(const char* path, uint8_t* buffer, size_t capacity, size_t& bytesRead)
{
    bytesRead = 0;
    const Entry* entry = Find(path);
    if (entry == nullptr || entry->isFolder || unreadable.count(path) != 0)
        return false;
    bytesRead = std::min(capacity, entry->bytes.size());
    std::copy_n(entry->bytes.begin(), bytesRead, buffer);
    return true;
}

bool MemoryFileSystem::WriteBytes(const char* path, const uint8_t* bytes, size_t size)
{
    // The parent needs an entry of its own here; unlike in MakeFolder, an empty parent path is not
    // accepted by itself.
    const Entry* parent = Find(ParentOf(path));
    if (writesFail || parent == nullptr || !parent->isFolder)
        return false;
    Entry* existing = FindEntry(path);
    if (existing != nullptr && existing->isFolder)
        return false;
    PutFile(path, std::vector<uint8_t>(bytes, bytes + size));
    return true;
}

bool MemoryFileSystem::RenameEntry(const char* from, const char* to)
{
    Entry* source = FindEntry(from);
    const Entry* parent = Find(ParentOf(to));
    if (renamesFail || source == nullptr || source->isFolder || FindEntry(to) != nullptr || parent == nullptr
        || !parent->isFolder)
        return false;
    // The entry keeps its place in the listing order. Folders were refused above, so no child is
    // left with a path under an old name.
    source->path = to;
    return true;
}

bool MemoryFileSystem::RemoveFile(const char* path)
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.path == path; });
    if (removalsFail || found == entries_.end() || found->isFolder)
        return false;
    entries_.erase(found);
    return true;
}

bool MemoryFileSystem::MakeFolder(const char* path)
{
    const std::string parentPath = ParentOf(path);
    const Entry* parent = Find(parentPath);
    // An empty parent counts as a folder, which lets the first folder be made while the list is
    // still empty.
    const bool parentIsFolder = parentPath.empty() || (parent != nullptr && parent->isFolder);
    if (!parentIsFolder || FindEntry(path) != nullptr || unmakeable.count(path) != 0)
        return false;
    entries_.push_back(Entry{path, true, {}});
    return true;
}

bool MemoryFileSystem::PathExists(const char* path)
{
    return FindEntry(path) != nullptr;
}

void MemoryFileSystem::PutFile(const std::string& path, std::vector<uint8_t> bytes)
{
    if (Entry* existing = FindEntry(path)) {
        existing->bytes = std::move(bytes);
        return;
    }
    entries_.push_back(Entry{path, false, std::move(bytes)});
}

}  // namespace velmora
