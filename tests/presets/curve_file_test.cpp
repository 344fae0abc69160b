/*
 * Checks how thirty band gains turn into a curve file's bytes and back. EncodeCurveFile writes one
 * layout, with gains from byte 32; DecodeCurveFile also reads a second, with gains from byte 40,
 * and CurveDataOffset tells them apart, giving 0 for neither. Expected bytes are spelled out as
 * constants, so a mistake shared by encoder and decoder still shows. PutGain and Header build
 * input by hand for short files and for gains outside -18 to 18.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "presets/curve_file.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;

// IEEE-754 doubles of the gains below, little-endian, as a file holds them.
constexpr uint8_t kPlusOne[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
constexpr uint8_t kMinusSix[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0xC0};
constexpr uint8_t kPlusEighteen[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x32, 0x40};
constexpr uint8_t kNaN[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x7F};
constexpr uint8_t kPlusInfinity[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x7F};
constexpr uint8_t kMinusInfinity[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0xFF};
constexpr uint8_t kPlusTwentyFive[8] = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x39, 0x40};

// Grows the file with zero bytes when the gain would end past it, so bands skipped between two
// calls read as 0.0. An existing longer file keeps its length.
void PutGain(Bytes& file, size_t offset, const uint8_t (&gain)[8])
{
    if (file.size() < offset + 8)
        file.resize(offset + 8, 0);
    std::memcpy(file.data() + offset, gain, 8);
}

// Copies the magic without its terminator, so dataOffset must be at least the magic's length. The
// zero fill supplies the eighth byte that "CRV-KRL" needs to be recognised.
Bytes Header(const char* magic, size_t dataOffset)
{
    Bytes file(dataOffset, 0);
    std::memcpy(file.data(), magic, std::strlen(magic));
    return file;
}

TEST(CurveFile, WritesTheKoralinLayoutByteForByte)
{
    EqCurve curve{};
    curve[0] = 1.0;
    curve[1] = -6.0;
    curve[29] = 18.0;
    uint8_t file[kCurveFileSize];
    EncodeCurveFile(curve, file);

    // 32 header bytes plus 30 gains of 8 bytes each make 272.
    ASSERT_EQ(sizeof file, 272u);
    EXPECT_EQ(0, std::memcmp(file, "CRV-KRL", 7));
    for (size_t at = 7; at < 32; ++at)
        EXPECT_EQ(file[at], 0) << "byte " << at;
    EXPECT_EQ(0, std::memcmp(file + 32, kPlusOne, 8));
    EXPECT_EQ(0, std::memcmp(file + 40, kMinusSix, 8));
    for (size_t band = 2; band < 29; ++band)
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ(file[32 + 8 * band + i], 0) << "band " << band;
    EXPECT_EQ(0, std::memcmp(file + 32 + 8 * 29, kPlusEighteen, 8));
}

TEST(CurveFile, ReadsBackWhatItWrites)
{
    EqCurve curve{};
    // Runs from -18 at band 0 to exactly 18 at band 29, so the limits applied on reading leave
    // each gain as it was.
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = -18.0 + 36.0 * band / 29.0;
    uint8_t file[kCurveFileSize];
    EncodeCurveFile(curve, file);
    EqCurve read{};
    ASSERT_TRUE(DecodeCurveFile(file, sizeof file, read));
    EXPECT_EQ(read, curve);
}

TEST(CurveFile, ReadsTheOrvnLayoutFromOffset40)
{
    Bytes file = Header("CRV-ORVN", 40);
    // Bytes 8..39 are not read: fill them with what would be a gain of +1.
    PutGain(file, 32, kPlusOne);
    PutGain(file, 40, kMinusSix);
    // The last band starts at 40 + 232 = 272, which makes the file 280 bytes long.
    PutGain(file, 40 + 8 * 29, kPlusOne);
    EqCurve curve{};
    ASSERT_TRUE(DecodeCurveFile(file.data(), file.size(), curve));
    EXPECT_EQ(curve[0], -6.0);
    EXPECT_EQ(curve[1], 0.0);
    EXPECT_EQ(curve[29], 1.0);
    EXPECT_EQ(CurveDataOffset(file.data(), file.size()), 40u);
}

TEST(CurveFile, TellsTheLayoutByTheFirstEightBytesAlone)
{
    struct Case {
        Bytes head;
        size_t dataOffset;
    };
    const Case cases[] = {
        {{'C', 'R', 'V', '-', 'K', 'R', 'L', 0}, 32},
        // A file of the seven letters alone reads as if a zero followed.
        {{'C', 'R', 'V', '-', 'K', 'R', 'L'}, 32},
        {{'C', 'R', 'V', '-', 'K', 'R', 'L', 'X'}, 0},
        {{'C', 'R', 'V', '-', 'K', 'R', 'L', ' '}, 0},
        {{'C', 'R', 'V', '-', 'O', 'R', 'V', 'N'}, 40},
        {{'C', 'R', 'V', '-', 'O', 'R', 'V'}, 0},
        {{'c', 'r', 'v', '-', 'k', 'r', 'l', 0}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CurveDataOffset(c.head.data(), c.head.size()), c.dataOffset)
            << std::string(c.head.begin(), c.head.end());
        // The 5.0 marks the curve: a refused file must leave it alone, while an accepted header
        // without gains must overwrite it with 0.0.
        EqCurve curve{};
        curve[3] = 5.0;
        EXPECT_EQ(DecodeCurveFile(c.head.data(), c.head.size(), curve), c.dataOffset != 0);
        EXPECT_EQ(curve[3], c.dataOffset != 0 ? 0.0 : 5.0);
    }
}

TEST(CurveFile, GivesZeroForGainsTheFileLacks)
{
    Bytes file = Header("CRV-KRL", 32);
    for (size_t band = 0; band < 10; ++band)
        PutGain(file, 32 + 8 * band, kMinusSix);
    // Half of the eleventh gain: not a whole value, so it is not taken.
    file.insert(file.end(), {0x00, 0x00, 0x00, 0x00});
    // Starts from 7.0 so that a band the decoder skipped would not pass for one it set to zero.
    EqCurve curve;
    curve.fill(7.0);
    ASSERT_TRUE(DecodeCurveFile(file.data(), file.size(), curve));
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ(curve[band], band < 10 ? -6.0 : 0.0) << "band " << band;
}

TEST(CurveFile, MakesEveryGainSafeForAChannel)
{
    Bytes file = Header("CRV-KRL", 32);
    // NaN has no nearest limit and becomes 0, while the infinities and 25 go to the nearer limit,
    // and 18 itself passes unchanged.
    PutGain(file, 32, kNaN);
    PutGain(file, 40, kPlusInfinity);
    PutGain(file, 48, kMinusInfinity);
    PutGain(file, 56, kPlusTwentyFive);
    PutGain(file, 64, kPlusEighteen);
    PutGain(file, 32 + 8 * 29, kMinusSix);
    EqCurve curve{};
    ASSERT_TRUE(DecodeCurveFile(file.data(), file.size(), curve));
    EXPECT_EQ(curve[0], 0.0);
    EXPECT_EQ(curve[1], 18.0);
    EXPECT_EQ(curve[2], -18.0);
    EXPECT_EQ(curve[3], 18.0);
    EXPECT_EQ(curve[4], 18.0);
    EXPECT_EQ(curve[29], -6.0);
}

}  // namespace
}  // namespace velmora
