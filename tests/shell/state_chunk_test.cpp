// The saved chunk: its byte layout, the round trip, and what a damaged chunk
// may not do to the effect.

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

// Adds typed access to the chunk at byte offsets, so that a test can check or damage single fields
// between a save and a load.
class StateChunk : public EffectFixture {
protected:
    // Held as a named object because its bytes are copied with memcpy, which needs an address.
    static constexpr int32_t kOn = 1;
    // Copies the bytes instead of casting the pointer, since a double may lie at an offset such as
    // 4 that is not aligned for it. The offset is not checked against the size of the chunk.
    template <typename T>
    T At(size_t offset) const
    {
        T value;
        std::memcpy(&value, chunk.data() + offset, sizeof value);
        return value;
    }
    // Only overwrites and never grows the chunk, so a SaveState has to fill it first.
    template <typename T>
    void Put(size_t offset, T value)
    {
        std::memcpy(chunk.data() + offset, &value, sizeof value);
    }
    void LoadIntoFreshEffect()
    {
        Remake();
        // The read position goes back to the start, so that the load begins with the first field
        // of channel 0.
        chunkRead = 0;
        effect->LoadState();
    }
};

TEST_F(StateChunk, LayoutFieldByField)
{
    // First and last band get values that differ from channel to channel, so a curve shifted by a
    // band or stored under the wrong channel is noticed.
    for (int c = 0; c < 6; ++c) {
        effect->channels[c].presetIndex = c == 4 ? -99 : c;
        effect->channels[c].curve[0] = c + 0.5;
        effect->channels[c].curve[29] = -c - 0.25;
        effect->channels[c].channelBypass = c % 2;
    }
    editor.Lock()->groupA.count = 2;
    editor.Lock()->groupA.members[0] = 1;
    editor.Lock()->groupA.members[1] = 3;
    editor.Lock()->groupB.count = 1;
    editor.Lock()->groupB.members[0] = 5;
    effect->highCut = 1;
    editor.Lock()->displaySwitches[0] = 1;
    editor.Lock()->displaySwitches[1] = 3;  // a disabled switch that is on
    editor.Lock()->displaySwitches[2] = 2;  // a disabled switch that is off
    editor.Lock()->displaySwitches[3] = 0;

    effect->SaveState();
    // A channel takes 252 bytes: index 4, thirty doubles 240, bypass 4, index again 4. Six
    // channels end at 1512. Two groups of a count and six members take 28 bytes each and end at
    // 1568, two cuts end at 1576 and four switches at 1592.
    ASSERT_EQ(chunk.size(), 1592u);
    for (const HostCall& call : calls)
        EXPECT_EQ(call.opcode, opcode::kWriteChunk);
    // Per channel the index, the whole curve, the bypass and the index again; then count and
    // members of two groups, two cuts and four switches, 34 calls in all.
    EXPECT_EQ(calls.size(), 6u * 4 + 4 + 2 + 4) << "one call per field";

    for (size_t c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(At<int32_t>(252 * c), c == 4 ? -99 : static_cast<int32_t>(c));
        EXPECT_EQ(At<double>(252 * c + 4), static_cast<double>(c) + 0.5);
        EXPECT_EQ(At<double>(252 * c + 4 + 29 * 8), -static_cast<double>(c) - 0.25);
        EXPECT_EQ(At<int32_t>(252 * c + 244), static_cast<int32_t>(c % 2));
        EXPECT_EQ(At<int32_t>(252 * c + 248), At<int32_t>(252 * c));
    }
    EXPECT_EQ(At<int32_t>(1512), 2);
    EXPECT_EQ(At<int32_t>(1516), 1);
    EXPECT_EQ(At<int32_t>(1520), 3);
    EXPECT_EQ(At<int32_t>(1524), -1) << "entries beyond the count as the editor holds them";
    EXPECT_EQ(At<int32_t>(1540), 1);
    EXPECT_EQ(At<int32_t>(1544), 5);
    // The high cut is stored before the low cut. Only the high cut was set, so swapped fields
    // would show.
    EXPECT_EQ(At<int32_t>(1568), 1);
    EXPECT_EQ(At<int32_t>(1572), 0);
    EXPECT_EQ(At<int32_t>(1576), 1);
    // The stored word keeps on and off but loses whether the switch was disabled: 3 gives 1 just
    // as 1 does, and 2 gives 0 just as 0 does.
    EXPECT_EQ(At<int32_t>(1580), 1) << "state 3 is written as 1";
    EXPECT_EQ(At<int32_t>(1584), 0) << "state 2 is written as 0";
    EXPECT_EQ(At<int32_t>(1588), 0);
}

TEST_F(StateChunk, RoundTripRestoresEverythingAndDesigns)
{
    effect->channels[2].curve[16] = 12.0;
    effect->channels[2].presetIndex = 3;
    effect->channels[5].channelBypass = 1;
    editor.Lock()->groupB.count = 2;
    editor.Lock()->groupB.members[0] = 0;
    editor.Lock()->groupB.members[1] = 4;
    effect->lowCut = 1;
    editor.Lock()->displaySwitches[3] = 1;
    effect->SaveState();
    const std::vector<uint8_t> saved = chunk;

    *editor.Lock() = EditorState{};
    // Set to 0 explicitly, so that the 1 expected later must come from the chunk and not from a
    // default.
    editor.Lock()->displaySwitches[3] = 0;
    LoadIntoFreshEffect();
    EXPECT_EQ(effect->channels[2].curve[16], 12.0);
    EXPECT_EQ(effect->channels[2].presetIndex, 3);
    EXPECT_EQ(effect->channels[5].channelBypass, 1);
    EXPECT_EQ(editor.Snapshot().groupB.count, 2);
    EXPECT_EQ(editor.Snapshot().groupB.members[1], 4);
    EXPECT_EQ(effect->lowCut, 1);
    EXPECT_EQ(editor.Snapshot().displaySwitches[3], 1);
    for (const ChannelState& channel : effect->channels)
        EXPECT_EQ(channel.dirty, 0) << "filters match the restored curves before the next block";
    // The channels and the groups are stored together, so the buttons are
    // shown once, from both.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"buttons", "cuts 0 1", "switches"}));

    // Saved again, the chunk is byte for byte what was loaded.
    chunk.clear();
    effect->SaveState();
    EXPECT_EQ(chunk, saved);
}

// Without an editor window the effect's own seam keeps groups and display
// switches, so a host without a window gives back the chunk it loaded; a
// switch beyond 0..1 is taken as on.
TEST_F(StateChunk, WithoutAnEditorGroupsAndSwitchesSurviveALoad)
{
    // The save provides a chunk of full length for the patches that follow.
    effect->SaveState();
    Put<int32_t>(1512, 2);
    Put<int32_t>(1516, 1);
    Put<int32_t>(1520, 3);
    Put<int32_t>(1540, 1);
    Put<int32_t>(1544, 5);
    Put<int32_t>(1576, 1);
    Put<int32_t>(1580, 0);
    Put<int32_t>(1584, 7);
    Put<int32_t>(1588, 1);
    // Copied after the patches, so it expects each of them back unchanged except the 7 at byte
    // 1584, which the next line turns into 1.
    std::vector<uint8_t> expected = chunk;
    std::memcpy(expected.data() + 1584, &kOn, sizeof kOn);

    Remake();
    // Detached before the load, so the groups and switches have no editor to go to and must be
    // kept by the effect itself.
    effect->DetachEditor();
    ASSERT_EQ(effect->GetEditorWindow(), nullptr);
    chunkRead = 0;
    effect->LoadState();
    chunk.clear();
    effect->SaveState();
    EXPECT_EQ(chunk, expected);
    EXPECT_TRUE(editor.calls.empty()) << "a detached editor hears nothing";

    // An editor window attached later takes the state over.
    effect->AttachEditor(editor);
    EXPECT_EQ(editor.Snapshot().groupA.count, 2);
    EXPECT_EQ(editor.Snapshot().groupA.members[1], 3);
    EXPECT_EQ(editor.Snapshot().groupB.members[0], 5);
    // This is the switch patched to 7, handed over in its corrected form.
    EXPECT_EQ(editor.Snapshot().displaySwitches[2], 1);
}

TEST_F(StateChunk, TheSecondPresetIndexWins)
{
    // Channel 1 holds its preset index at byte 252 and again at byte 500. A save writes the same
    // number to both, so the chunk must be patched to make them differ and show which one the load
    // keeps.
    effect->SaveState();
    Put<int32_t>(252 * 1, 7);
    Put<int32_t>(252 * 1 + 248, 2);
    LoadIntoFreshEffect();
    EXPECT_EQ(effect->channels[1].presetIndex, 2);
}

TEST_F(StateChunk, DamagedValuesAreBroughtWithinTheLimits)
{
    effect->SaveState();
    // Bytes 4, 12 and 20 are the first three bands of channel 0. NaN compares false with both
    // limits, so clamping by comparison alone could let it through; it has to become 0, while 40
    // becomes 18 and -1e300 becomes -18.
    Put<double>(4, std::numeric_limits<double>::quiet_NaN());
    Put<double>(12, 40.0);
    Put<double>(20, -1e300);
    Put<int32_t>(1512, 9);
    // Taken in order, the first 2 stays, the second is a duplicate, 7 and -3 are no channels, and
    // 5 and 0 stay. That leaves 2, 5, 0 with a count of 3 in place of the 9, and the freed slots
    // read -1.
    const int32_t members[6] = {2, 2, 7, -3, 5, 0};
    std::memcpy(chunk.data() + 1516, members, sizeof members);
    Put<int32_t>(1540, -4);
    LoadIntoFreshEffect();
    EXPECT_EQ(effect->channels[0].curve[0], 0.0);
    EXPECT_EQ(effect->channels[0].curve[1], 18.0);
    EXPECT_EQ(effect->channels[0].curve[2], -18.0);
    const ChannelGroup a = editor.Snapshot().groupA;
    EXPECT_EQ(a.count, 3) << "duplicates and channels outside 0..5 dropped";
    EXPECT_EQ(a.members[0], 2);
    EXPECT_EQ(a.members[1], 5);
    EXPECT_EQ(a.members[2], 0);
    EXPECT_EQ(a.members[3], -1);
    EXPECT_EQ(editor.Snapshot().groupB.count, 0);
}

TEST_F(StateChunk, PresetIndicesAndChannelBypassAreMadeValid)
{
    effect->SaveState();
    // The same cases as for a setup file, so both ways of restoring a setting are held to one
    // rule.
    const struct {
        int32_t presetIndex, expectedIndex, channelBypass, expectedBypass;
    } cases[6] = {{60, -99, 2, 1}, {-5, -99, -1, 0}, {-99, -99, 1, 1},
                  {3, 3, 0, 0},    {0, 0, 7, 1},     {effect->presetCount, -99, 0, 0}};
    for (size_t c = 0; c < 6; ++c) {
        // The first index is a valid 1 in each channel, so the result must come from the second
        // index written below.
        Put<int32_t>(252 * c, 1);
        Put<int32_t>(252 * c + 244, cases[c].channelBypass);
        Put<int32_t>(252 * c + 248, cases[c].presetIndex);
    }
    LoadIntoFreshEffect();
    for (size_t c = 0; c < 6; ++c) {
        EXPECT_EQ(effect->channels[c].presetIndex, cases[c].expectedIndex) << c;
        EXPECT_EQ(effect->channels[c].channelBypass, cases[c].expectedBypass) << c;
    }
}

TEST_F(StateChunk, AShortChunkKeepsWhatItDoesNotHold)
{
    effect->SaveState();
    chunk.resize(252);  // channel 0 only
    // Changed after the save and on the same effect, which is not remade here: the chunk ends
    // before these fields, so the load must leave them as they now stand.
    effect->highCut = 1;
    effect->channels[3].curve[3] = 3.0;
    editor.Lock()->groupA.count = 1;
    editor.Lock()->groupA.members[0] = 4;
    chunkRead = 0;
    effect->LoadState();
    EXPECT_EQ(effect->highCut, 1);
    EXPECT_EQ(effect->channels[3].curve[3], 3.0);
    EXPECT_EQ(editor.Snapshot().groupA.count, 1);
}

}  // namespace
}  // namespace velmora::testing
