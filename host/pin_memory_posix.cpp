#include <sys/mman.h>

#include <cstdlib>

#include "host/pin_memory.h"

namespace velmora::host {

namespace {

constexpr size_t kHugePageBytes = size_t{2} << 20;

}  // namespace

// An anonymous mapping is zero until written; one huge page of slack lets
// the block start on a huge-page boundary. A block of less than half a huge
// page is ordinary heap memory: a huge page would zero far more than it holds.
PinMemory::PinMemory(size_t bytes)
{
    if (bytes == 0)
        return;
    if (bytes < kHugePageBytes / 2) {
        mapping_ = std::calloc(bytes, 1);
        data_ = static_cast<uint8_t*>(mapping_);
        size_ = mapping_ != nullptr ? bytes : 0;
        return;
    }
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    const size_t mapped = rounded + kHugePageBytes;
    void* mapping = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return;
    const auto address = reinterpret_cast<uintptr_t>(mapping);
    auto* aligned = reinterpret_cast<uint8_t*>((address + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes);
#ifdef MADV_HUGEPAGE
    // Only advice: without huge pages the block still works on small ones.
    madvise(aligned, rounded, MADV_HUGEPAGE);
#endif
    mapping_ = mapping;
    mappedBytes_ = mapped;
    data_ = aligned;
    size_ = bytes;
}

void PinMemory::Release()
{
    if (mappedBytes_ > 0)
        munmap(mapping_, mappedBytes_);
    else
        std::free(mapping_);
    mapping_ = nullptr;
    mappedBytes_ = 0;
    data_ = nullptr;
    size_ = 0;
}

}  // namespace velmora::host
