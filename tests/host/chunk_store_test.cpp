/*
 * Checks that ChunkStore hands back appended bytes in order through a read position that moves on
 * with each ReadNext and returns to the start on Rewind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/chunk_store.h"

namespace velmora::host {
namespace {

TEST(ChunkStore, ReadsBackInTheOrderWritten)
{
    ChunkStore chunk;
    const int32_t first = 7;
    const double second = -2.5;
    chunk.Append(&first, sizeof first);
    chunk.Append(&second, sizeof second);
    // Four and eight bytes, with no padding or length stored between them.
    ASSERT_EQ(chunk.Bytes().size(), 12u);

    int32_t readFirst = 0;
    double readSecond = 0;
    EXPECT_EQ(chunk.ReadNext(&readFirst, sizeof readFirst), 4u);
    EXPECT_EQ(chunk.ReadNext(&readSecond, sizeof readSecond), 8u);
    EXPECT_EQ(readFirst, 7);
    EXPECT_EQ(readSecond, -2.5);
}

TEST(ChunkStore, AShortReadLeavesTheRestOfTheDestination)
{
    ChunkStore chunk;
    const uint8_t bytes[3] = {1, 2, 3};
    chunk.Append(bytes, sizeof bytes);
    uint8_t destination[6];
    // 0xEE differs from the stored bytes, so a byte written past the third would show.
    std::memset(destination, 0xEE, sizeof destination);
    EXPECT_EQ(chunk.ReadNext(destination, sizeof destination), 3u);
    EXPECT_EQ(destination[2], 3);
    EXPECT_EQ(destination[3], 0xEE);
    EXPECT_EQ(chunk.ReadNext(destination, 1), 0u) << "nothing left";
    chunk.Rewind();
    EXPECT_EQ(chunk.ReadNext(destination, 1), 1u);
}

}  // namespace
}  // namespace velmora::host
