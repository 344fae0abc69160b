/*
 * Reads and edits the effect's saved state as a flat byte block and moves it between host and
 * effect. The accessors turn a channel, group or switch number into a byte offset, and the two
 * Int32 helpers or a memcpy do the access. Numbers are not range-checked, so callers keep channels
 * within 0 to 5 and switches within 0 to 3. The free functions pass the bytes through the host's
 * chunk store, which is emptied before a save and filled before a load.
 */
#include "host/state_chunk.h"

#include <cstring>

namespace velmora::host {

namespace {

size_t RecordOf(int channel)
{
    // Channel 2 starts at 2 * 252 = 504; the sixth record ends at 1512, where group A begins.
    return static_cast<size_t>(channel) * chunk::kChannelRecord;
}

size_t GroupOffset(int group)
{
    return group == 0 ? chunk::kGroupA : chunk::kGroupB;
}

}  // namespace

StateChunk::StateChunk() : bytes_(chunk::kSize, 0)
{
    for (int c = 0; c < kEffectChannels; ++c)
        SetPresetIndex(c, chunk::kNoPreset);
    // Zero bytes already give flat curves and switches off, but unused group members are -1 and
    // need writing.
    SetGroup(0, GroupField{});
    SetGroup(1, GroupField{});
}

bool StateChunk::FromBytes(const std::vector<uint8_t>& bytes, StateChunk* out)
{
    if (bytes.size() != chunk::kSize)
        return false;
    out->bytes_ = bytes;
    return true;
}

int32_t StateChunk::Int32At(size_t offset) const
{
    int32_t value = 0;
    std::memcpy(&value, bytes_.data() + offset, sizeof value);
    return value;
}

void StateChunk::PutInt32At(size_t offset, int32_t value)
{
    std::memcpy(bytes_.data() + offset, &value, sizeof value);
}

int32_t StateChunk::PresetIndex(int channel) const
{
    return Int32At(RecordOf(channel) + chunk::kSecondPresetOffset);
}

void StateChunk::SetPresetIndex(int channel, int32_t preset)
{
    PutInt32At(RecordOf(channel), preset);
    PutInt32At(RecordOf(channel) + chunk::kSecondPresetOffset, preset);
}

CurveDb StateChunk::Curve(int channel) const
{
    CurveDb gainsDb;
    // The curve must fit the 240 bytes between offsets 4 and 244, or it would run into the bypass
    // flag.
    std::memcpy(gainsDb.data(), bytes_.data() + RecordOf(channel) + chunk::kCurveOffset, sizeof gainsDb);
    return gainsDb;
}

void StateChunk::SetCurve(int channel, const CurveDb& gainsDb)
{
    std::memcpy(bytes_.data() + RecordOf(channel) + chunk::kCurveOffset, gainsDb.data(), sizeof gainsDb);
}

int32_t StateChunk::ChannelBypass(int channel) const
{
    return Int32At(RecordOf(channel) + chunk::kChannelBypassOffset);
}

void StateChunk::SetChannelBypass(int channel, int32_t on)
{
    PutInt32At(RecordOf(channel) + chunk::kChannelBypassOffset, on);
}

GroupField StateChunk::Group(int group) const
{
    GroupField field;
    const size_t offset = GroupOffset(group);
    field.count = Int32At(offset);
    // The count takes the first word and the six members follow: member 5 of group A lies at 1512
    // + 4 + 20 = 1536, the last word before group B.
    for (size_t m = 0; m < field.members.size(); ++m)
        field.members[m] = Int32At(offset + 4 + 4 * m);
    return field;
}

void StateChunk::SetGroup(int group, const GroupField& field)
{
    const size_t offset = GroupOffset(group);
    PutInt32At(offset, field.count);
    for (size_t m = 0; m < field.members.size(); ++m)
        PutInt32At(offset + 4 + 4 * m, field.members[m]);
}

int32_t StateChunk::DisplaySwitch(int index) const
{
    // Switch 3 is at 1576 + 12 = 1588, the last word of the 1592 bytes.
    return Int32At(chunk::kDisplaySwitch + 4 * static_cast<size_t>(index));
}

void StateChunk::SetDisplaySwitch(int index, int32_t on)
{
    PutInt32At(chunk::kDisplaySwitch + 4 * static_cast<size_t>(index), on);
}

std::vector<uint8_t> SaveEffectState(Host& host, const EffectSlots& effect)
{
    host.Chunk().Clear();
    effect.SaveState();
    return host.Chunk().Bytes();
}

void LoadEffectState(Host& host, const EffectSlots& effect, std::vector<uint8_t> bytes)
{
    host.Chunk().Assign(std::move(bytes));
    effect.LoadState();
}

bool SetEffectCutFilters(Host& host, const EffectSlots& effect, bool highCut, bool lowCut)
{
    StateChunk state;
    if (!StateChunk::FromBytes(SaveEffectState(host, effect), &state))
        return false;
    state.SetHighCut(highCut ? 1 : 0);
    state.SetLowCut(lowCut ? 1 : 0);
    LoadEffectState(host, effect, state.Bytes());
    return true;
}

}  // namespace velmora::host
