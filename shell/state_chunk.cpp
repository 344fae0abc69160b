// The effect's saved chunk: 1592 bytes written and read through the host one
// field per call, in one fixed order. No header, no version.

#include <algorithm>

#include "engine/design.h"
#include "presets/setup_file.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

namespace {

class ChunkWriter {
public:
    explicit ChunkWriter(QVEffect& effect) : effect_(effect) {}
    template <typename T>
    void Field(const T& value, size_t size = sizeof(T))
    {
        effect_.CallHost(opcode::kWriteChunk, static_cast<intptr_t>(size), reinterpret_cast<intptr_t>(&value));
    }

private:
    QVEffect& effect_;
};

// The host copies the next bytes into the destination; what it does not
// deliver keeps the destination's present value.
class ChunkReader {
public:
    explicit ChunkReader(QVEffect& effect) : effect_(effect) {}
    template <typename T>
    void Field(T& destination, size_t size = sizeof(T))
    {
        effect_.CallHost(opcode::kReadChunk, static_cast<intptr_t>(size), reinterpret_cast<intptr_t>(&destination));
    }

private:
    QVEffect& effect_;
};

// The chunk's one field order, for the writer and the reader alike. Each
// channel's preset index stands before and after its curve; on reading, the
// second replaces the first.
template <typename Chunk, typename Fields>
void ExchangeChunkFields(Chunk& chunk, Fields& fields)
{
    for (auto& channel : fields.channels) {
        chunk.Field(channel.presetIndex);
        chunk.Field(channel.curve);
        chunk.Field(channel.channelBypass);
        chunk.Field(channel.presetIndex);
    }
    chunk.Field(fields.groupA.count);
    chunk.Field(fields.groupA.members);
    chunk.Field(fields.groupB.count);
    chunk.Field(fields.groupB.members);
    chunk.Field(fields.highCut);
    chunk.Field(fields.lowCut);
    for (int32_t& on : fields.displaySwitches)
        chunk.Field(on);
}

}  // namespace

// What the chunk holds, taken or stored in one hold of the editor-side lock so
// that the groups and their members' curves always come from one moment; the
// host is called only outside it.
struct PlugIn::ChunkFields {
    struct Channel {
        int32_t presetIndex = kNoPreset;
        EqCurve curve{};
        int32_t channelBypass = 0;
    };
    Channel channels[kChannelCount];
    ChannelGroup groupA;
    ChannelGroup groupB;
    int32_t highCut = 0;
    int32_t lowCut = 0;
    int32_t displaySwitches[kDisplaySwitchCount] = {};
};

PlugIn::ChunkFields PlugIn::PresentChunk() const
{
    ChunkFields fields;
    const EditorSeam::Access state = editor->Lock();
    for (int c = 0; c < kChannelCount; ++c) {
        fields.channels[c].presetIndex = channels[c].presetIndex;
        fields.channels[c].curve = channels[c].curve;
        fields.channels[c].channelBypass = channels[c].channelBypass;
    }
    fields.groupA = state->groupA;
    fields.groupB = state->groupB;
    fields.highCut = highCut;
    fields.lowCut = lowCut;
    for (int i = 0; i < kDisplaySwitchCount; ++i)
        fields.displaySwitches[i] = state->displaySwitches[i];
    return fields;
}

// Values are sanitized as they are stored: a preset names a used slot or
// none, gains and flags lie in their ranges, groups hold channels once.
void PlugIn::StoreChunk(ChunkFields& fields)
{
    SanitizeGroups(fields.groupA, fields.groupB);
    const EditorSeam::Access state = editor->Lock();
    for (int c = 0; c < kChannelCount; ++c) {
        ChunkFields::Channel& read = fields.channels[c];
        SanitizeCurve(read.curve);
        channels[c].presetIndex = UsedPresetOrNone(read.presetIndex);
        channels[c].curve = read.curve;
        channels[c].channelBypass = std::clamp(read.channelBypass, 0, 1);
        channels[c].dirty = 1;
    }
    state->groupA = fields.groupA;
    state->groupB = fields.groupB;
    StoreDisplaySwitches(*state, fields.displaySwitches);
}

void PlugIn::SaveState()
{
    ChunkFields fields = PresentChunk();
    for (int32_t& on : fields.displaySwitches)
        on &= 1;
    ChunkWriter chunk(*this);
    ExchangeChunkFields(chunk, fields);
}

// Every field is read before any is stored, and all are stored at once: a
// host that saves right after a load gets the loaded groups, and the user's
// grouping on the window's thread sees the chunk whole or not at all.
void PlugIn::LoadState()
{
    ChunkFields fields = PresentChunk();
    ChunkReader chunk(*this);
    ExchangeChunkFields(chunk, fields);

    StoreChunk(fields);
    // The buttons show the new groups; a channel they take also leaves the
    // editor's pending list.
    editor->RefreshChannelButtons();
    DesignChannels(kAllChannels);
    SetCutFilters(fields.highCut, fields.lowCut);
    editor->ShowCutSwitches(highCut, lowCut);
    editor->DisplaySwitchesChanged();
}

}  // namespace velmora
