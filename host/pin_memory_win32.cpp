/*
 * Keeps a pin block in zeroed calloc memory, where the data pointer is also the one Release frees;
 * a failed allocation leaves the object empty.
 */
#include <cstdlib>

#include "host/pin_memory.h"

namespace velmora::host {

PinMemory::PinMemory(size_t bytes)
{
    if (bytes == 0)
        return;
    mapping_ = std::calloc(bytes, 1);
    if (mapping_ == nullptr)
        return;
    mappedBytes_ = bytes;
    data_ = static_cast<uint8_t*>(mapping_);
    size_ = bytes;
}

void PinMemory::Release()
{
    std::free(mapping_);
    mapping_ = nullptr;
    mappedBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace velmora::host
