// The setup-file reader from arbitrary bytes. Afterwards the record must be
// safe for the effect's routines, the fields the bytes do not hold must keep
// the values given, and writing the record and reading it back must give it
// again.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_check.h"
#include "presets/setup_file.h"

using namespace velmora;

namespace {

constexpr size_t kGroupAMembersOffset = 1584;
constexpr size_t kGroupBMembersOffset = 1612;

// A setting other than the defaults, itself valid, with group B empty so
// that nothing read can drop a member that was given.
SetupRecord GivenRecord()
{
    SetupRecord record;
    record.currentIndex = 3;
    record.algorithm = 1;
    record.firLength = 1024;
    for (int c = 0; c < kChannelCount; ++c) {
        for (int band = 0; band < kBandCount; ++band)
            record.channels[c].curve[band] = (band - 15) * 0.5 + c;
        record.channels[c].presetIndex = c == 2 ? kNoPreset : c + 4;
        record.channels[c].channelBypass = c % 2;
    }
    record.bypass = 1;
    record.highCut = 1;
    record.masterGainDb = -3.5;
    record.displaySwitches[0] = 1;
    record.displaySwitches[3] = 1;
    record.groupA = ChannelGroup{2, {1, 4, -1, -1, -1, -1}};
    record.fftFloorDb = -120;
    return record;
}

bool IsChannel(int32_t value)
{
    return value >= 0 && value < kChannelCount;
}

void CheckGroup(const ChannelGroup& group, const ChannelGroup* other)
{
    FUZZ_CHECK(group.count >= 0 && group.count <= kChannelCount);
    for (int32_t i = 0; i < kChannelCount; ++i) {
        if (i >= group.count) {
            FUZZ_CHECK(group.members[i] == kGroupMemberUnused);
            continue;
        }
        FUZZ_CHECK(IsChannel(group.members[i]));
        for (int32_t j = 0; j < i; ++j)
            FUZZ_CHECK(group.members[j] != group.members[i]);
        if (other != nullptr) {
            for (int32_t j = 0; j < other->count; ++j)
                FUZZ_CHECK(other->members[j] != group.members[i]);
        }
    }
}

void CheckRecord(const SetupRecord& record)
{
    FUZZ_CHECK(IsChannel(record.currentIndex));
    for (const SetupChannel& channel : record.channels) {
        for (double gain : channel.curve)
            FUZZ_CHECK(std::isfinite(gain) && gain >= -18.0 && gain <= 18.0);
    }
    FUZZ_CHECK(!std::isnan(record.masterGainDb));
    CheckGroup(record.groupA, nullptr);
    CheckGroup(record.groupB, &record.groupA);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const SetupRecord given = GivenRecord();
    uint8_t givenBytes[kSetupFileSize];
    EncodeSetupFile(given, givenBytes);

    SetupRecord record = given;
    const bool read = DecodeSetupFile(data, size, record);
    uint8_t readBytes[kSetupFileSize];
    EncodeSetupFile(record, readBytes);
    if (!read) {
        FUZZ_CHECK(std::memcmp(readBytes, givenBytes, kSetupFileSize) == 0);
        return 0;
    }
    CheckRecord(record);
    // Fields the bytes do not hold in full lie wholly at or after their end
    // and keep the given values, except the members of a group whose count
    // was read: dropping members moves the later ones up.
    for (size_t at = size; at < kSetupFileSize; ++at) {
        const bool groupAMembers = at >= kGroupAMembersOffset && at < kGroupAMembersOffset + 24;
        const bool groupBMembers = at >= kGroupBMembersOffset && at < kGroupBMembersOffset + 24;
        if ((groupAMembers && size >= kGroupAMembersOffset) || (groupBMembers && size >= kGroupBMembersOffset))
            continue;
        FUZZ_CHECK(readBytes[at] == givenBytes[at]);
    }

    SetupRecord again;
    FUZZ_CHECK(DecodeSetupFile(readBytes, sizeof readBytes, again));
    uint8_t againBytes[kSetupFileSize];
    EncodeSetupFile(again, againBytes);
    FUZZ_CHECK(std::memcmp(againBytes, readBytes, kSetupFileSize) == 0);
    return 0;
}
