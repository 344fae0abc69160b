// The byte positions of the records the effect reads from the host.

#include <gtest/gtest.h>

#include <cstring>

#include "shell/qv_types.h"

namespace velmora {
namespace {

// One half writes raw bytes and reads through the getters, the other writes through the setters
// and reads raw words, so a getter and setter sharing the same wrong offset would still fail.
TEST(Records, PinFormatReadsTheWordsAtBytesFourAndTwelve)
{
    PinFormat record{};
    const int32_t format = 0x20;
    const int32_t length = 4096;
    std::memcpy(record.bytes + 4, &format, 4);
    std::memcpy(record.bytes + 12, &length, 4);
    EXPECT_EQ(record.Format(), 0x20);
    EXPECT_EQ(record.BlockLength(), 4096);

    PinFormat written{};
    written.SetFormat(0x42);
    written.SetBlockLength(-7);
    int32_t words[15];
    // Word i covers bytes 4 * i to 4 * i + 3, so the format lands in words[1] and the block length
    // in words[3]. The sampled words 0, 2, 4 and 14 must keep the zeros of the initialisation.
    std::memcpy(words, written.bytes, sizeof words);
    EXPECT_EQ(words[1], 0x42);
    EXPECT_EQ(words[3], -7);
    for (int i : {0, 2, 4, 14})
        EXPECT_EQ(words[i], 0) << "byte " << 4 * i;
}

TEST(Records, PinBufferFieldOrder)
{
    EXPECT_EQ(offsetof(PinBuffer, data), 0u);
    EXPECT_LT(offsetof(PinBuffer, data), offsetof(PinBuffer, format));
    EXPECT_EQ(offsetof(PinBuffer, reserved), offsetof(PinBuffer, format) + 4);
    EXPECT_EQ(offsetof(PinBuffer, count), offsetof(PinBuffer, format) + 8);
}

}  // namespace
}  // namespace velmora
