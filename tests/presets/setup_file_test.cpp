/*
 * Pins the byte layout of the setup file and the rules for reading it back. Distinct() builds a
 * valid record, Encoded() turns a record into its 1640 bytes, and the tests look at those bytes
 * directly or hand them, whole, cut short or altered, to DecodeSetupFile. Records are compared
 * through their encoded bytes, so the test of the offsets is the base the others rest on. Two
 * tests call the sanitizers directly, and a third checks that decoding applies the same repairs.
 * The last two go through real files and try the rule that adds a file extension.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "presets/memory_file_system.h"
#include "presets/setup_file.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;

// Both builds run on little-endian machines, where a field's bytes are the
// value's own.
int32_t Int32At(const uint8_t* file, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, file + offset, 4);
    return value;
}

double DoubleAt(const uint8_t* file, size_t offset)
{
    double value = 0;
    // Copying works at unaligned addresses: the master gain at 1556, for one, does not start at a
    // multiple of 8.
    std::memcpy(&value, file + offset, 8);
    return value;
}

// Every field distinct from the defaults and from each other, all valid.
SetupRecord Distinct()
{
    SetupRecord record;
    record.currentIndex = 4;
    record.algorithm = 1;
    record.firLength = 2048;
    for (int c = 0; c < kChannelCount; ++c) {
        // Steps of 0.125 are exact in binary, so gains can be compared with EXPECT_EQ. They run
        // from 5 down to -3.625, inside the limits of plus and minus 18, so decoding leaves them
        // alone.
        for (int band = 0; band < kBandCount; ++band)
            record.channels[c].curve[band] = c - 0.125 * band;
        record.channels[c].presetIndex = c == 3 ? kNoPreset : 10 + c;
        record.channels[c].channelBypass = c == 1 || c == 4 ? 1 : 0;
    }
    record.bypass = 1;
    record.linkBands = 1;
    record.highCut = 1;
    record.lowCut = 1;
    record.masterGainDb = -7.25;
    record.displaySwitches[0] = 1;
    record.displaySwitches[1] = 0;
    record.displaySwitches[2] = 1;
    record.displaySwitches[3] = 1;
    // The groups share no channel, repeat none and hold -1 beyond their counts. Otherwise decoding
    // would repair them and the round trip would no longer give back this record.
    record.groupA = ChannelGroup{2, {0, 5, -1, -1, -1, -1}};
    record.groupB = ChannelGroup{3, {1, 2, 3, -1, -1, -1}};
    record.fftFloorDb = -150;
    return record;
}

Bytes Encoded(const SetupRecord& record)
{
    uint8_t file[kSetupFileSize];
    EncodeSetupFile(record, file);
    return Bytes(file, file + sizeof file);
}

// Comparing encodings avoids a field-by-field list, and even NaN gains with the same bits count as
// equal. A field that EncodeSetupFile left out would go unnoticed here, so a new field also needs
// a line in the offset test.
void ExpectSameRecord(const SetupRecord& a, const SetupRecord& b)
{
    EXPECT_EQ(Encoded(a), Encoded(b));
}

TEST(SetupFile, WritesEveryFieldAtItsOffset)
{
    const SetupRecord record = Distinct();
    const Bytes bytes = Encoded(record);
    const uint8_t* file = bytes.data();
    ASSERT_EQ(bytes.size(), 1640u);
    // The header is 40 bytes: seven letters, then 33 zeros.
    EXPECT_EQ(0, std::memcmp(file, "KORALIN", 7));
    for (size_t at = 7; at < 40; ++at)
        EXPECT_EQ(file[at], 0) << "byte " << at;
    EXPECT_EQ(Int32At(file, 40), 4);
    EXPECT_EQ(Int32At(file, 44), 1);
    EXPECT_EQ(Int32At(file, 48), 2048);
    for (int c = 0; c < kChannelCount; ++c) {
        // A channel takes 248 bytes: 30 gains of 8 bytes, then two 4-byte integers. Channel 2
        // therefore starts at 52 + 496 = 548, with its preset index at 788 and its bypass at 792.
        for (int band = 0; band < kBandCount; ++band)
            EXPECT_EQ(DoubleAt(file, 52 + 248 * c + 8 * band), c - 0.125 * band) << c << "/" << band;
        EXPECT_EQ(Int32At(file, 292 + 248 * c), c == 3 ? -99 : 10 + c);
        EXPECT_EQ(Int32At(file, 296 + 248 * c), c == 1 || c == 4 ? 1 : 0);
    }
    EXPECT_EQ(Int32At(file, 1540), 1);
    EXPECT_EQ(Int32At(file, 1544), 1);
    EXPECT_EQ(Int32At(file, 1548), 1);
    EXPECT_EQ(Int32At(file, 1552), 1);
    EXPECT_EQ(DoubleAt(file, 1556), -7.25);
    const int32_t switches[] = {1, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Int32At(file, 1564 + 4 * i), switches[i]);
    const int32_t groupA[] = {2, 0, 5, -1, -1, -1, -1};
    const int32_t groupB[] = {3, 1, 2, 3, -1, -1, -1};
    // A group is seven integers, the count and then six members, so group A fills 1580 to 1607 and
    // group B starts at 1608.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(Int32At(file, 1580 + 4 * i), groupA[i]) << i;
        EXPECT_EQ(Int32At(file, 1608 + 4 * i), groupB[i]) << i;
    }
    EXPECT_EQ(Int32At(file, 1636), -150);
}

TEST(SetupFile, ReadsBackEveryFieldItWrote)
{
    const Bytes file = Encoded(Distinct());
    SetupRecord read;
    ASSERT_TRUE(DecodeSetupFile(file.data(), file.size(), read));
    ExpectSameRecord(read, Distinct());
    // Read straight from the record, because ExpectSameRecord sees only what the encoder writes.
    EXPECT_EQ(read.masterGainDb, -7.25);
    EXPECT_EQ(read.groupB.members[2], 3);
}

// A file cut short still decodes successfully. Fields that lie wholly before the cut are taken,
// while the field that is cut and those after it keep what the caller's record held before the
// call.
TEST(SetupFile, FieldsAFileNoLongerHoldsKeepTheirPresentValues)
{
    const SetupRecord inFile = Distinct();
    const Bytes full = Encoded(inFile);
    const SetupRecord present;  // the defaults stand for the present setting
    struct Case {
        size_t size;
        const char* what;
    };
    // The cut at 1050 falls in channel 4's first gain, which spans 1044 to 1051. Six bytes remain
    // there, enough for a 4-byte integer, so a reader that skipped the gain and tried smaller
    // fields would take gain bytes for an integer. Reading has to stop at the first field that
    // does not fit.
    const Case cases[] = {
        {1540, "ends after the channel data"},
        {44, "ends after the current channel"},
        {40 + 12 + 8 * 7 + 3, "ends inside the eighth gain of channel 0"},
        {1050, "ends six bytes into a gain, before room for a smaller field"},
        {1582, "ends inside group A's count"},
        {1639, "ends inside the analyser floor"},
    };
    for (const Case& c : cases) {
        SetupRecord read = present;
        ASSERT_TRUE(DecodeSetupFile(full.data(), c.size, read)) << c.what;
        const Bytes readBytes = Encoded(read);
        const Bytes presentBytes = Encoded(present);
        // Every byte before the cut comes from the file, when its whole field
        // lies before it; every byte after keeps the present value.
        for (size_t at = 0; at < kSetupFileSize; ++at) {
            // Only bytes from the cut onward are compared here; values before it are checked by
            // name further down.
            if (at >= c.size) {
                EXPECT_EQ(readBytes[at], presentBytes[at]) << c.what << ", byte " << at;
            }
        }
    }

    SetupRecord afterChannels;
    ASSERT_TRUE(DecodeSetupFile(full.data(), 1540, afterChannels));
    EXPECT_EQ(afterChannels.currentIndex, 4);
    EXPECT_EQ(afterChannels.channels[5].curve, inFile.channels[5].curve);
    EXPECT_EQ(afterChannels.channels[5].channelBypass, inFile.channels[5].channelBypass);
    EXPECT_EQ(afterChannels.bypass, 0);
    EXPECT_EQ(afterChannels.masterGainDb, 0.0);
    EXPECT_EQ(afterChannels.groupA.count, 0);
    EXPECT_EQ(afterChannels.fftFloorDb, -80);

    SetupRecord insideGain;
    // The cut is at 111. Gain 6 ends at 108 and is taken; gain 7 spans 108 to 115, has only three
    // bytes left and stays 0.
    ASSERT_TRUE(DecodeSetupFile(full.data(), 40 + 12 + 8 * 7 + 3, insideGain));
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ(insideGain.channels[0].curve[band], band < 7 ? inFile.channels[0].curve[band] : 0.0) << band;
    EXPECT_EQ(insideGain.channels[0].presetIndex, kNoPreset);

    SetupRecord insideFloor;
    ASSERT_TRUE(DecodeSetupFile(full.data(), 1639, insideFloor));
    EXPECT_EQ(insideFloor.groupB.count, 3);
    // The byte loop cannot settle this case: the one byte after the cut is 0xFF in both -150 and
    // -80. Only the whole value shows that the three bytes present were not mixed in.
    EXPECT_EQ(insideFloor.fftFloorDb, -80);
}

TEST(SetupFile, OnlyTheMagicTellsASetupFile)
{
    const Bytes full = Encoded(Distinct());
    struct Case {
        Bytes head;
        bool isSetupFile;
    };
    const Case cases[] = {
        {{'K', 'O', 'R', 'A', 'L', 'I', 'N', 0}, true},
        {{'K', 'O', 'R', 'A', 'L', 'I', 'N'}, true},  // the missing eighth byte counts as zero
        {{'K', 'O', 'R', 'A', 'L', 'I', 'N', 'X'}, false},
        {{'k', 'o', 'r', 'a', 'l', 'i', 'n', 0}, false},
        {{'K', 'O', 'R', 'A', 'L'}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        Bytes file = c.head;
        // Heads of eight bytes get the rest of a full file, so a wrong magic is refused although
        // valid fields follow it. Shorter heads stay as they are and end before the first field.
        if (file.size() == 8)
            file.insert(file.end(), full.begin() + 8, full.end());
        SetupRecord read;
        EXPECT_EQ(DecodeSetupFile(file.data(), file.size(), read), c.isSetupFile)
            << std::string(c.head.begin(), c.head.end());
        // Only the complete file fills the record. The bare seven letters are accepted but carry
        // no fields, and a refused file must leave the record as it was.
        const bool fieldsTaken = c.isSetupFile && file.size() > 8;
        ExpectSameRecord(read, fieldsTaken ? Distinct() : SetupRecord{});
    }
}

// Decoding repairs only some fields. Those set here come back exactly as stored even when out of
// range, so code that uses a decoded record cannot take them to be limited already.
TEST(SetupFile, ValuesTheEffectClampsStayAsRead)
{
    SetupRecord odd = Distinct();
    odd.algorithm = 7;
    odd.firLength = 5000;
    odd.highCut = 3;
    odd.masterGainDb = 40.0;
    odd.displaySwitches[2] = 9;
    odd.fftFloorDb = -1000;
    odd.channels[0].channelBypass = 5;
    const Bytes file = Encoded(odd);
    SetupRecord read;
    ASSERT_TRUE(DecodeSetupFile(file.data(), file.size(), read));
    ExpectSameRecord(read, odd);
}

TEST(SetupFile, SanitizingMakesIndicesAndGainsSafe)
{
    SetupRecord record = Distinct();
    record.currentIndex = 2147483647;
    record.channels[0].curve[0] = std::numeric_limits<double>::quiet_NaN();
    record.channels[0].curve[1] = std::numeric_limits<double>::infinity();
    record.channels[0].curve[2] = -std::numeric_limits<double>::infinity();
    record.channels[0].curve[3] = 18.5;
    record.channels[0].curve[4] = -17.5;
    record.channels[0].presetIndex = 1000;
    record.channels[1].presetIndex = 49;
    record.channels[2].presetIndex = -5;
    record.channels[3].presetIndex = 50;
    record.masterGainDb = std::numeric_limits<double>::quiet_NaN();
    // The current index is limited to 0 to 5. Gains are limited to plus and minus 18, infinities
    // included, and NaN, which has no nearest limit, becomes 0.
    SanitizeSetupRecord(record);
    EXPECT_EQ(record.currentIndex, 5);
    EXPECT_EQ(record.channels[0].curve[0], 0.0);
    EXPECT_EQ(record.channels[0].curve[1], 18.0);
    EXPECT_EQ(record.channels[0].curve[2], -18.0);
    EXPECT_EQ(record.channels[0].curve[3], 18.0);
    EXPECT_EQ(record.channels[0].curve[4], -17.5);
    // Preset indices are stored as read: nothing indexes the table with them.
    EXPECT_EQ(record.channels[0].presetIndex, 1000);
    EXPECT_EQ(record.channels[1].presetIndex, 49);
    EXPECT_EQ(record.channels[2].presetIndex, -5);
    EXPECT_EQ(record.channels[3].presetIndex, 50);
    EXPECT_EQ(record.masterGainDb, 0.0);

    record.currentIndex = -3;
    SanitizeSetupRecord(record);
    EXPECT_EQ(record.currentIndex, 0);
}

TEST(SetupFile, SanitizingKeepsOnlyValidGroupMembers)
{
    struct Case {
        ChannelGroup groupA, groupB;
        ChannelGroup expectedA, expectedB;
    };
    // In the third case the count of 5 leaves out the final 4. Of 0, 7, 0, -3, 2 the 7 and -3 are
    // out of range and the second 0 is a repeat, so 0 and 2 remain and the count drops to 2. Group
    // A is settled first, and group B loses what A has kept.
    const Case cases[] = {
        // A count of 6 gives six channels; 9 gives six.
        {{6, {0, 1, 2, 3, 4, 5}}, {0, {-1, -1, -1, -1, -1, -1}},
         {6, {0, 1, 2, 3, 4, 5}}, {0, {-1, -1, -1, -1, -1, -1}}},
        {{9, {5, 4, 3, 2, 1, 0}}, {-4, {1, 1, 1, 1, 1, 1}},
         {6, {5, 4, 3, 2, 1, 0}}, {0, {-1, -1, -1, -1, -1, -1}}},
        // Out of range and repeated members drop out; later ones move up.
        {{5, {0, 7, 0, -3, 2, 4}}, {2, {3, 6, 9, 9, 9, 9}},
         {2, {0, 2, -1, -1, -1, -1}}, {1, {3, -1, -1, -1, -1, -1}}},
        // A channel already in group A cannot be in group B as well.
        {{2, {1, 3, -1, -1, -1, -1}}, {3, {3, 4, 1, -1, -1, -1}},
         {2, {1, 3, -1, -1, -1, -1}}, {1, {4, -1, -1, -1, -1, -1}}},
        // Entries beyond the count are not members and become -1.
        {{1, {2, 5, 5, 5, 5, 5}}, {0, {1, 2, 3, 4, 5, 0}},
         {1, {2, -1, -1, -1, -1, -1}}, {0, {-1, -1, -1, -1, -1, -1}}},
    };
    for (const Case& c : cases) {
        ChannelGroup a = c.groupA;
        ChannelGroup b = c.groupB;
        SanitizeGroups(a, b);
        EXPECT_EQ(a.count, c.expectedA.count);
        EXPECT_EQ(b.count, c.expectedB.count);
        for (int i = 0; i < kChannelCount; ++i) {
            EXPECT_EQ(a.members[i], c.expectedA.members[i]) << "group A entry " << i;
            EXPECT_EQ(b.members[i], c.expectedB.members[i]) << "group B entry " << i;
        }
    }
}

// Shows that callers of DecodeSetupFile need not sanitize the record themselves. This tests the
// reader only as long as EncodeSetupFile writes the wild values unchanged.
TEST(SetupFile, TheReaderSanitizes)
{
    SetupRecord wild = Distinct();
    wild.groupA = ChannelGroup{9, {0, 7, 0, -3, 2, 1}};
    wild.channels[2].curve[7] = std::numeric_limits<double>::quiet_NaN();
    wild.channels[4].presetIndex = 12345;
    const Bytes file = Encoded(wild);
    SetupRecord read;
    ASSERT_TRUE(DecodeSetupFile(file.data(), file.size(), read));
    // The count of 9 is cut to 6. Of the six entries 7, the second 0 and -3 drop out, leaving 0,
    // 2, 1.
    EXPECT_EQ(read.groupA.count, 3);
    EXPECT_EQ(read.groupA.members[2], 1);
    // Group B's channels 1 and 2 are taken by group A now.
    EXPECT_EQ(read.groupB.count, 1);
    EXPECT_EQ(read.groupB.members[0], 3);
    EXPECT_EQ(read.channels[2].curve[7], 0.0);
    EXPECT_EQ(read.channels[4].presetIndex, 12345) << "stored as read";
}

TEST(SetupFile, WritesAndReadsRealFiles)
{
    testing::TempFolder folder;
    const std::string path = folder.Path("setting.dat");
    ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), path.c_str(), Distinct()));
    // Larger than a setup file, so that surplus bytes at the end would show in the size instead of
    // being cut off.
    uint8_t bytes[2000];
    size_t size = 0;
    ASSERT_TRUE(SystemFileSystem().ReadBytes(path.c_str(), bytes, sizeof bytes, size));
    EXPECT_EQ(size, 1640u);
    SetupRecord read;
    ASSERT_TRUE(ReadSetupFile(SystemFileSystem(), path.c_str(), read));
    ExpectSameRecord(read, Distinct());

    SetupRecord untouched;
    // A failed read reports false and leaves the caller's record unchanged, so present settings
    // survive a missing file.
    EXPECT_FALSE(ReadSetupFile(SystemFileSystem(), folder.Path("missing.dat").c_str(), untouched));
    ExpectSameRecord(untouched, SetupRecord{});
    // Writing does not create missing folders.
    EXPECT_FALSE(WriteSetupFile(SystemFileSystem(), folder.Path("no/such/folder.dat").c_str(), Distinct()));
}

TEST(SetupFile, ANameWithoutExtensionGetsDat)
{
    struct Case {
        const char* typed;
        size_t capacity;
        const char* saved;
        bool fits;
    };
    // A dot counts as an extension only after the last separator, so my.folder does not stop the
    // addition. The capacity includes the closing zero: abcdef needs 6 + 4 + 1 = 11 and fits,
    // while abcdefg needs 12, so the call returns false and leaves the name unchanged.
    const Case cases[] = {
        {"setting", 254, "setting.dat", true},
        {"setting.txt", 254, "setting.txt", true},
        {"setting.dat", 254, "setting.dat", true},
        {"C:\\my.folder\\setting", 254, "C:\\my.folder\\setting.dat", true},
        {"/home/u/my.folder/setting", 254, "/home/u/my.folder/setting.dat", true},
        {"abcdef", 11, "abcdef.dat", true},
        {"abcdefg", 11, "abcdefg", false},
    };
    for (const Case& c : cases) {
        char path[254] = {};
        std::strcpy(path, c.typed);
        EXPECT_EQ(AddSetupExtension(path, c.capacity), c.fits) << c.typed;
        EXPECT_STREQ(path, c.saved);
    }
}

}  // namespace
}  // namespace velmora
