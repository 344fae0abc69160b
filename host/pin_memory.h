#pragma once

// Zeroed memory for the host's pin blocks, which run to megabytes. Where the
// system offers them (Linux transparent huge pages) a large block lies on huge
// pages, so that its first touch costs a page fault every 2 MiB rather than
// every 4 KiB; elsewhere it is ordinary zeroed heap memory.

#include <cstddef>
#include <cstdint>

namespace velmora::host {

class PinMemory {
public:
    PinMemory() = default;
    // Empty when bytes is 0 or the memory cannot be had.
    explicit PinMemory(size_t bytes);
    PinMemory(PinMemory&& other) noexcept;
    PinMemory& operator=(PinMemory&& other) noexcept;
    PinMemory(const PinMemory&) = delete;
    PinMemory& operator=(const PinMemory&) = delete;
    ~PinMemory();

    uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    void Release();

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    // What the platform handed out, for giving it back.
    void* mapping_ = nullptr;
    size_t mappedBytes_ = 0;
};

}  // namespace velmora::host
