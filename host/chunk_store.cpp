/*
 * Keeps the bytes in one growing array with a separate read position: appending leaves that
 * position alone, while replacing or clearing the bytes resets it.
 */
#include "host/chunk_store.h"

#include <algorithm>
#include <cstring>

namespace velmora::host {

void ChunkStore::Append(const void* data, size_t size)
{
    const auto* first = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
}

size_t ChunkStore::ReadNext(void* destination, size_t size)
{
    const size_t available = bytes_.size() - readPosition_;
    const size_t count = std::min(size, available);
    // An empty vector may hand out a null pointer, which memcpy must not get.
    if (count > 0)
        std::memcpy(destination, bytes_.data() + readPosition_, count);
    readPosition_ += count;
    return count;
}

void ChunkStore::Clear()
{
    bytes_.clear();
    readPosition_ = 0;
}

void ChunkStore::Assign(std::vector<uint8_t> bytes)
{
    bytes_ = std::move(bytes);
    readPosition_ = 0;
}

}  // namespace velmora::host
