#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::host {

// The effect's saved chunk as a host project keeps it: opcode 13 appends,
// opcode 14 reads the next bytes in the order written.
class ChunkStore {
public:
    void Append(const void* data, size_t size);
    // Copies up to size bytes from the read position; returns how many. A
    // short read leaves the rest of the destination as it was.
    size_t ReadNext(void* destination, size_t size);

    void Rewind() { readPosition_ = 0; }
    void Clear();
    void Assign(std::vector<uint8_t> bytes);
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t readPosition_ = 0;
};

}  // namespace velmora::host
