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

}  // namespace

void PlugIn::SaveState()
{
    ChunkWriter chunk(*this);
    for (const ChannelState& channel : channels) {
        const int32_t channelBypass = channel.channelBypass;
        chunk.Field(channel.presetIndex);
        chunk.Field(channel.curve);
        chunk.Field(channelBypass);
        chunk.Field(channel.presetIndex);
    }
    const EditorState& state = editor->State();
    chunk.Field(state.groupA.count);
    chunk.Field(state.groupA.members);
    chunk.Field(state.groupB.count);
    chunk.Field(state.groupB.members);
    const int32_t highCutOn = highCut;
    const int32_t lowCutOn = lowCut;
    chunk.Field(highCutOn);
    chunk.Field(lowCutOn);
    for (int i = 0; i < kDisplaySwitchCount; ++i) {
        const int32_t on = state.displaySwitches[i] & 1;
        chunk.Field(on);
    }
}

void PlugIn::LoadState()
{
    ChunkReader chunk(*this);
    for (ChannelState& channel : channels) {
        EqCurve curve = channel.curve;
        int32_t channelBypass = channel.channelBypass;
        chunk.Field(channel.presetIndex);
        chunk.Field(curve);
        chunk.Field(channelBypass);
        channel.dirty = 1;
        chunk.Field(channel.presetIndex);
        channel.presetIndex = UsedPresetOrNone(channel.presetIndex);
        SanitizeCurve(curve);
        channel.curve = curve;
        channel.channelBypass = std::clamp(channelBypass, 0, 1);
    }
    editor->RefreshChannelButtons();
    DesignChannels(kAllChannels);

    EditorState& state = editor->State();
    ChannelGroup groupA = state.groupA;
    ChannelGroup groupB = state.groupB;
    chunk.Field(groupA.count);
    chunk.Field(groupA.members);
    chunk.Field(groupB.count);
    chunk.Field(groupB.members);
    SanitizeGroups(groupA, groupB);
    state.groupA = groupA;
    state.groupB = groupB;
    // The buttons showed the groups held before; a channel the new groups
    // take also leaves the editor's pending list.
    editor->RefreshChannelButtons();

    int32_t highCutOn = highCut;
    int32_t lowCutOn = lowCut;
    chunk.Field(highCutOn);
    chunk.Field(lowCutOn);
    SetCutFilters(highCutOn, lowCutOn);
    editor->ShowCutSwitches(highCut, lowCut);

    int32_t switches[kDisplaySwitchCount];
    for (int i = 0; i < kDisplaySwitchCount; ++i) {
        switches[i] = state.displaySwitches[i];
        chunk.Field(switches[i]);
    }
    SetDisplaySwitches(switches);
}

}  // namespace velmora
