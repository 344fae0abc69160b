/*
 * Turns a SetupRecord into the fixed byte layout of a setup file and back. VisitFields walks the
 * fields once in file order, with a FieldWriter when encoding and a FieldReader when decoding, so
 * both directions share one layout. Decoding checks the magic first, then overwrites the fields
 * that are present, then sanitizes the whole record, including values the caller supplied.
 * WriteSetupFile and ReadSetupFile put this behind a FileSystem, and AddSetupExtension completes a
 * typed path.
 */
#include "presets/setup_file.h"

#include <cmath>
#include <cstring>

#include "presets/byte_order.h"
#include "presets/gain_limits.h"
#include "presets/preset_table.h"

namespace velmora {

namespace {

constexpr char kSetupMagic[kSetupMagicSize] = {'K', 'O', 'R', 'A', 'L', 'I', 'N', '\0'};
constexpr size_t kSetupMagicTextSize = 7;

// Keeps no end position, so the fields VisitFields walks, together with the skipped header, must
// fit in kSetupFileSize. Skip writes nothing, so skipped bytes keep what the buffer held before.
class FieldWriter {
public:
    explicit FieldWriter(uint8_t* out) : out_(out) {}
    void Int32(int32_t value)
    {
        byte_order::PutInt32(out_ + at_, value);
        at_ += 4;
    }
    void Double(double value)
    {
        byte_order::PutDouble(out_ + at_, value);
        at_ += 8;
    }
    void Skip(size_t count) { at_ += count; }

private:
    uint8_t* out_;
    size_t at_ = 0;
};

// A field is taken only when the bytes hold all of it; from the first one
// that is missing on, the fields keep the values they were given.
class FieldReader {
public:
    FieldReader(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
    void Int32(int32_t& field)
    {
        if (Take(4))
            field = byte_order::GetInt32(bytes_ + at_ - 4);
    }
    void Double(double& field)
    {
        if (Take(8))
            field = byte_order::GetDouble(bytes_ + at_ - 8);
    }
    void Skip(size_t count) { at_ += count; }

private:
    // The position moves on even past the end, so that no later, smaller
    // field is taken from the bytes of a missing one.
    bool Take(size_t count)
    {
        // The first test must come first, because the unsigned size_ - at_ would wrap once at_ is
        // past the end. With 50 bytes, the fields at 40 and 44 are taken, the one at 48 has only 2
        // bytes left, and at_ becomes 52, so everything after it is missing too.
        const bool present = at_ <= size_ && size_ - at_ >= count;
        at_ += count;
        return present;
    }

    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
};

// One walk over the fields in file order serves both directions.
template <typename Fields, typename Record>
void VisitFields(Fields& fields, Record& record)
{
    // The order and width of these calls are the file format. Moving, adding or resizing a field
    // shifts the ones after it and makes existing files decode wrongly.
    fields.Skip(kSetupDataOffset);
    fields.Int32(record.currentIndex);
    fields.Int32(record.algorithm);
    fields.Int32(record.firLength);
    for (auto& channel : record.channels) {
        for (auto& gain : channel.curve)
            fields.Double(gain);
        fields.Int32(channel.presetIndex);
        fields.Int32(channel.channelBypass);
    }
    fields.Int32(record.bypass);
    fields.Int32(record.linkBands);
    fields.Int32(record.highCut);
    fields.Int32(record.lowCut);
    fields.Double(record.masterGainDb);
    for (auto& displaySwitch : record.displaySwitches)
        fields.Int32(displaySwitch);
    for (auto* group : {&record.groupA, &record.groupB}) {
        fields.Int32(group->count);
        for (auto& member : group->members)
            fields.Int32(member);
    }
    fields.Int32(record.fftFloorDb);
}

bool IsChannelIndex(int32_t value)
{
    return value >= 0 && value < kChannelCount;
}

bool Lists(const ChannelGroup& group, int32_t channel)
{
    for (int32_t i = 0; i < group.count; ++i) {
        if (group.members[i] == channel)
            return true;
    }
    return false;
}

// Keeps the valid members in their order; `other` holds channels that are
// already taken.
void SanitizeGroup(ChannelGroup& group, const ChannelGroup* other)
{
    // Lists trusts its group's count, so the raw count is limited here before it bounds a loop.
    // With count 9 and members 2, 2, 7, 0, -1, 5, six are examined and 2, 0, 5 are kept with count
    // 3.
    const int32_t listed = group.count < 0 ? 0 : (group.count > kChannelCount ? kChannelCount : group.count);
    ChannelGroup kept;
    for (int32_t i = 0; i < listed; ++i) {
        const int32_t member = group.members[i];
        if (IsChannelIndex(member) && !Lists(kept, member) && (other == nullptr || !Lists(*other, member)))
            kept.members[kept.count++] = member;
    }
    group = kept;
}

}  // namespace

void EncodeSetupFile(const SetupRecord& record, uint8_t (&out)[kSetupFileSize])
{
    // Clears the bytes the writer skips, including the zero byte after the magic text, which is
    // why only 7 characters are copied next.
    std::memset(out, 0, sizeof out);
    std::memcpy(out, kSetupMagic, kSetupMagicTextSize);
    FieldWriter writer(out);
    VisitFields(writer, record);
}

bool DecodeSetupFile(const uint8_t* bytes, size_t size, SetupRecord& record)
{
    // Starting from zeros lets fewer than 8 bytes be compared without reading past size. The
    // comparison covers the zero byte as well, so a longer word that merely starts with the magic
    // text is refused.
    char head[kSetupMagicSize] = {};
    for (size_t i = 0; i < kSetupMagicSize && i < size; ++i)
        head[i] = static_cast<char>(bytes[i]);
    if (std::memcmp(head, kSetupMagic, kSetupMagicSize) != 0)
        return false;
    FieldReader reader(bytes, size);
    VisitFields(reader, record);
    SanitizeSetupRecord(record);
    return true;
}

void SanitizeCurve(EqCurve& curve)
{
    for (double& gain : curve)
        gain = SanitizeGain(gain);
}

void SanitizeGroups(ChannelGroup& groupA, ChannelGroup& groupB)
{
    // Group A goes first because group B is checked against its cleaned members and count. If A
    // ends as 2, 0, 5 and B lists 0, 1, B keeps only 1.
    SanitizeGroup(groupA, nullptr);
    SanitizeGroup(groupB, &groupA);
}

void SanitizeSetupRecord(SetupRecord& record)
{
    if (record.currentIndex < 0)
        record.currentIndex = 0;
    if (record.currentIndex >= kChannelCount)
        record.currentIndex = kChannelCount - 1;
    for (SetupChannel& channel : record.channels)
        SanitizeCurve(channel.curve);
    if (std::isnan(record.masterGainDb))
        record.masterGainDb = 0.0;
    SanitizeGroups(record.groupA, record.groupB);
}

bool WriteSetupFile(FileSystem& fileSystem, const char* path, const SetupRecord& record)
{
    uint8_t bytes[kSetupFileSize];
    EncodeSetupFile(record, bytes);
    return fileSystem.WriteBytes(path, bytes, sizeof bytes);
}

bool ReadSetupFile(FileSystem& fileSystem, const char* path, SetupRecord& record)
{
    uint8_t bytes[kSetupFileSize];
    // The decoder gets bytesRead rather than the buffer size, since the buffer is not initialized
    // beyond what was read.
    size_t bytesRead = 0;
    if (!fileSystem.ReadBytes(path, bytes, sizeof bytes, bytesRead))
        return false;
    return DecodeSetupFile(bytes, bytesRead, record);
}

bool AddSetupExtension(char* path, size_t capacity)
{
    const size_t length = strnlen(path, capacity);
    // No zero byte was found within capacity, so the text has no end to append to. A capacity of 0
    // also ends here.
    if (length == capacity)
        return false;
    const char* name = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (*at == '\\' || *at == '/')
            name = at + 1;
    }
    // Only the part after the last separator counts, so a dot in a folder name does not stop the
    // extension from being added. A dot anywhere in the file name does: "mix.v2" stays as typed.
    if (std::strchr(name, '.') != nullptr)
        return true;
    // The dot plus "dat" makes 4. The same number serves the copy below, where it covers "dat" and
    // its zero byte. With capacity 261, a path of 256 characters just fits and one of 257 is
    // refused.
    const size_t extensionLength = 1 + std::strlen(kSetupFileExtension);
    if (length + extensionLength + 1 > capacity)
        return false;
    path[length] = '.';
    std::memcpy(path + length + 1, kSetupFileExtension, extensionLength);
    return true;
}

}  // namespace velmora
