#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "host/pin_memory.h"

namespace velmora::host {
namespace {

// Small blocks, blocks either side of the size from which the memory lies
// on huge pages, and one of several huge pages: zeroed, writable to the last
// byte, handed over whole by a move.
TEST(PinMemory, IsZeroedWritableMemoryOfTheSizeAskedWhateverItIsMadeOf)
{
    constexpr size_t kMiB = size_t{1} << 20;
    for (const size_t bytes : {size_t{1}, size_t{4096}, kMiB - 1, kMiB, 3 * kMiB + 5}) {
        SCOPED_TRACE(bytes);
        PinMemory memory(bytes);
        ASSERT_NE(memory.Data(), nullptr);
        ASSERT_EQ(memory.Size(), bytes);
        size_t nonZero = 0;
        for (size_t i = 0; i < bytes; ++i)
            nonZero += memory.Data()[i] != 0 ? 1 : 0;
        EXPECT_EQ(nonZero, 0u);
        memory.Data()[0] = 1;
        memory.Data()[bytes - 1] = 2;
#ifndef _WIN32
        // Huge pages need a block that starts on a 2 MiB boundary.
        if (bytes >= kMiB) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.Data()) % (2 * kMiB), 0u);
        }
#endif
        uint8_t* const data = memory.Data();
        PinMemory moved(std::move(memory));
        EXPECT_EQ(moved.Data(), data);
        EXPECT_EQ(moved.Size(), bytes);
        EXPECT_EQ(moved.Data()[bytes - 1], 2);
        // The moved-from blocks give nothing back a second time when they go
        // (AddressSanitizer would see the double release).
        PinMemory assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.Data(), data);
        EXPECT_EQ(assigned.Size(), bytes);
    }
    PinMemory none(0);
    EXPECT_EQ(none.Data(), nullptr);
    EXPECT_EQ(none.Size(), 0u);
}

}  // namespace
}  // namespace velmora::host
