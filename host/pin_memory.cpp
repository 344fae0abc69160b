/*
 * Moves a memory block between owners by taking all four fields and leaving the source null and
 * zero, so that one object alone gives the block back.
 */
#include "host/pin_memory.h"

#include <utility>

namespace velmora::host {

PinMemory::PinMemory(PinMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0))
{
}

PinMemory& PinMemory::operator=(PinMemory&& other) noexcept
{
    // Without this test a self-move would release the block and lose its contents.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappedBytes_ = std::exchange(other.mappedBytes_, 0);
    }
    return *this;
}

PinMemory::~PinMemory()
{
    Release();
}

}  // namespace velmora::host
