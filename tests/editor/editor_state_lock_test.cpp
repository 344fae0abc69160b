// The groups, the band selection and the display switches are read and
// written by the host's threads (saved chunks, setup files, the curve
// routines) while the user groups channels with SHIFT held on the editor's
// window thread. Each side's work on them is one whole step: a load leaves
// every group with one curve, a gesture never sees half a load, and neither
// side waits for the other while it holds the window or the host's exclusive
// section. ThreadSanitizer (preset native-tsan) flags any access left
// unordered.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "editor/dlg_velmora.h"
#include "host/host.h"
#include "host/state_chunk.h"
#include "presets/setup_file.h"
#include "shell/plugin.h"
#include "tests/editor/grouping_model.h"
#include "tests/editor/hosted_editor_test.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/messages.h"
#include "widgets/window_class.h"

namespace velmora::testing {
namespace {

using namespace platform;

constexpr int kShift = 16;
// The host goes on until both sides have done this much, so that they
// overlap however slowly either runs (drawing is slow under the sanitizer).
constexpr int kHostRounds = 60;
constexpr int kUserGestures = 24;

// Who asked for the host's exclusive section: the window's thread, and a
// loading thread, with the groups as they stood when it asked.
std::atomic<std::thread::id> windowThread;
std::atomic<std::thread::id> loaderThread;
std::atomic<int> windowEnteringSection{0};
std::atomic<int> loaderEnteringSection{0};
EditorState stateWhenTheLoaderAsked;

int32_t WatchingCallback(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b)
{
    if (opcode == opcode::kEnterExclusive && std::this_thread::get_id() == windowThread.load())
        windowEnteringSection.fetch_add(1);
    if (opcode == opcode::kEnterExclusive && std::this_thread::get_id() == loaderThread.load() &&
        loaderEnteringSection.load() == 0) {
        stateWhenTheLoaderAsked = static_cast<PlugIn*>(effect)->editor->Snapshot();
        loaderEnteringSection.fetch_add(1);
    }
    return host::Host::Callback(effect, opcode, a, b);
}

QVEffect* LoadWatched(HostCallback, intptr_t hostArg, NativeWindow parentWindow)
{
    return new PlugIn(&WatchingCallback, hostArg, parentWindow);
}

// Group settings a host may load: disjoint lists, A or B or both empty.
struct Groups {
    std::vector<int32_t> a;
    std::vector<int32_t> b;
};
const Groups kLoadedGroups[] = {
    {{0, 2}, {1, 4}}, {{3, 5, 1}, {}}, {{}, {0, 5}}, {{}, {}}, {{5, 0}, {2, 3, 4}}, {{1, 2, 3, 4, 5, 0}, {}},
};
constexpr int kSettings = static_cast<int>(sizeof kLoadedGroups / sizeof kLoadedGroups[0]);

// Setting s gives each group one curve of its own, and every other channel
// one of its own, so a load's groups and curves agree.
host::CurveDb CurveOf(int setting, int owner)
{
    host::CurveDb curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[static_cast<size_t>(band)] = static_cast<double>((band * (owner + 2) + setting * 5) % 25 - 12);
    return curve;
}

int OwnerOf(const Groups& groups, int channel)
{
    for (int32_t member : groups.a)
        if (member == channel)
            return 10;
    for (int32_t member : groups.b)
        if (member == channel)
            return 11;
    return channel;
}

host::GroupField FieldOf(const std::vector<int32_t>& members)
{
    host::GroupField field;
    field.count = static_cast<int32_t>(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        field.members[i] = members[i];
    return field;
}

ChannelGroup GroupOf(const std::vector<int32_t>& members)
{
    ChannelGroup group;
    group.count = static_cast<int32_t>(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        group.members[i] = members[i];
    return group;
}

std::vector<uint8_t> ChunkOf(int setting)
{
    const Groups& groups = kLoadedGroups[setting];
    host::StateChunk chunk;
    for (int c = 0; c < kChannelCount; ++c)
        chunk.SetCurve(c, CurveOf(setting, OwnerOf(groups, c)));
    chunk.SetGroup(0, FieldOf(groups.a));
    chunk.SetGroup(1, FieldOf(groups.b));
    chunk.SetDisplaySwitch(setting % host::kDisplaySwitches, 1);
    return chunk.Bytes();
}

// The members of every group a saved chunk holds carry one curve.
std::string UnsharedGroupIn(const std::vector<uint8_t>& bytes)
{
    host::StateChunk chunk;
    if (!host::StateChunk::FromBytes(bytes, &chunk))
        return "a chunk of " + std::to_string(bytes.size()) + " bytes";
    for (int g = 0; g < 2; ++g) {
        const host::GroupField group = chunk.Group(g);
        for (int32_t i = 1; i < group.count; ++i) {
            if (chunk.Curve(group.members[static_cast<size_t>(i)]) != chunk.Curve(group.members[0]))
                return std::string("group ") + (g == 0 ? "A" : "B") + ": channel " +
                       std::to_string(group.members[static_cast<size_t>(i)] + 1) + " differs from channel " +
                       std::to_string(group.members[0] + 1);
        }
    }
    return {};
}

class EditorStateLockTest : public HostedEditorTest {
protected:
    void SetUp() override
    {
        HostedEditorTest::SetUp();
        windowThread = std::this_thread::get_id();
        loaderThread = std::thread::id();
        windowEnteringSection = 0;
        loaderEnteringSection = 0;
        OpenEffect(&LoadWatched);
        if (HasFatalFailure())
            return;
        for (int s = 0; s < kSettings; ++s)
            WriteSetupFileOf(s);
    }

    // Read in one hold of the lock, as every change is made.
    bool GroupsShareTheirCurves() const
    {
        const EditorSeam::Access state = effect->editor->Lock();
        return SharesOneCurve(*effect, state->groupA) && SharesOneCurve(*effect, state->groupB);
    }

    std::string SetupPath(int setting) const { return folder.Path("setting" + std::to_string(setting) + ".dat"); }

    // The setup file of a setting: its groups and curves, the rest as the
    // effect holds it now.
    void WriteSetupFileOf(int setting)
    {
        const Groups& groups = kLoadedGroups[setting];
        SetupRecord record = effect->PresentSetup();
        for (int c = 0; c < kChannelCount; ++c) {
            const host::CurveDb curve = CurveOf(setting, OwnerOf(groups, c) + 20);
            std::copy(curve.begin(), curve.end(), record.channels[c].curve.begin());
            record.channels[c].presetIndex = kNoPreset;
        }
        record.currentIndex = setting % kChannelCount;
        record.groupA = GroupOf(groups.a);
        record.groupB = GroupOf(groups.b);
        ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), SetupPath(setting).c_str(), record));
    }

    void LoadChunk(int setting)
    {
        host.Chunk().Assign(ChunkOf(setting));
        host.Chunk().Rewind();
        effect->LoadState();
    }

    std::vector<uint8_t> SavedChunk()
    {
        host.Chunk().Clear();
        effect->SaveState();
        return host.Chunk().Bytes();
    }

    // What a host does on its own thread: loads of chunks and setup files
    // with other groups, curve changes that follow the groups (with the
    // bands linked and not), and saves.
    // Every saved chunk must show each group with one curve.
    void HostLoadsAndEdits(const std::atomic<int>& gestures, std::vector<std::string>& unshared)
    {
        for (int round = 0; round < kHostRounds || gestures.load() < kUserGestures; ++round) {
            const int setting = round % kSettings;
            if (round % 3 == 2)
                effect->LoadSetupFrom(SetupPath(setting).c_str());
            else
                LoadChunk(setting);
            double curve[kBandCount];
            for (int band = 0; band < kBandCount; ++band)
                curve[band] = (band + round) % 9 - 4.0;
            effect->SetParameter(parameter::kCurve, curve, 0);
            if (round % 4 == 1) {
                int32_t linked = (round / 4) % 2;
                effect->SetParameter(parameter::kLinkBands, &linked, 0);
            }
            if (round % 5 == 0)
                effect->SetParameter(parameter::kFlatten, nullptr, 0);
            if (round % 7 == 0) {
                int32_t preset = round % 4;
                effect->SetParameter(parameter::kPreset, &preset, 0);
            }
            const std::string broken = UnsharedGroupIn(SavedChunk());
            if (!broken.empty())
                unshared.push_back("round " + std::to_string(round) + ": " + broken);
        }
    }

    // One seeded gesture with the user's own input: SHIFT pressed on the
    // editor, clicks on channel buttons (forming, joining, leaving groups),
    // SHIFT released; or a plain click that makes a channel current; or a
    // band slider moved, as the slider reports it, which moves the group.
    void UserGesture(std::mt19937& random)
    {
        std::uniform_int_distribution<int> channel(0, kChannelCount - 1);
        std::uniform_int_distribution<int> clicks(1, 4);
        const auto kind = random() % 5;
        if (kind == 0) {
            ClickChannel(channel(random));
            return;
        }
        if (kind == 1) {
            const int band = static_cast<int>(random() % kBandCount);
            editor->bandSliders[band]->SetValue(static_cast<float>(random() % 25) - 12.0f);
            SendMessageTo(editor->window, WN_VALUECHANGED, static_cast<WParam>(band), 0);
            headless::Pump();
            return;
        }
        GiveFocus(editor->window);
        headless::PressKey(kShift);
        for (int i = clicks(random); i > 0; --i)
            ClickChannel(channel(random));
        headless::ReleaseKey(kShift);
        headless::Pump();
    }

    void ClickChannel(int channel)
    {
        headless::ClickMouse(headless::Button::Left, At(editor->channelButtons[channel]->window, 10, 10));
        headless::Pump();
    }

    std::vector<std::string> BrokenInvariants() const
    {
        int32_t buttons[kChannelCount];
        int32_t knobs[kBandCount];
        for (int k = 0; k < kChannelCount; ++k)
            buttons[k] = editor->channelButtons[k]->state;
        for (int b = 0; b < kBandCount; ++b)
            knobs[b] = editor->bandSliders[b]->knobFrame;
        return BrokenGroupingInvariants(editor->Grouping(), *effect, buttons, knobs);
    }
};

// The host loads, edits and saves on its thread while the user forms,
// joins and leaves groups on the window's. Every chunk saved meanwhile, and
// the effect whenever the window handles a message (the window then holds
// no lock, so each side's change is whole), has each group with one curve;
// afterwards the buttons, the groups and the pending list agree, and a last
// load from the host leaves exactly its groups, each with its one curve,
// and the buttons showing them.
TEST_F(EditorStateLockTest, HostLoadsWhileTheUserGroups)
{
    std::vector<std::string> unshared;
    int messagesSeen = 0;
    int unsharedAtAMessage = 0;
    headless::SetMessageSpy([&](const headless::MessageRecord&) {
        ++messagesSeen;
        if (!GroupsShareTheirCurves())
            ++unsharedAtAMessage;
    });
    std::atomic<bool> done{false};
    std::atomic<int> gestures{0};
    std::thread hostThread([&] {
        HostLoadsAndEdits(gestures, unshared);
        done.store(true);
    });
    std::mt19937 random(20261231);
    while (!done.load()) {
        UserGesture(random);
        gestures.fetch_add(1);
    }
    hostThread.join();
    headless::Pump();
    headless::SetMessageSpy(nullptr);
    RecordProperty("gestures", gestures.load());
    EXPECT_TRUE(unshared.empty()) << unshared.front();
    EXPECT_GT(messagesSeen, 0);
    EXPECT_EQ(unsharedAtAMessage, 0) << "a group's members held different curves while the window handled a message";
    const std::vector<std::string> broken = BrokenInvariants();
    EXPECT_TRUE(broken.empty()) << broken.front();

    constexpr int kLast = 4;
    std::thread lastLoad([&] { LoadChunk(kLast); });
    lastLoad.join();
    headless::Pump();
    const EditorState state = effect->editor->Snapshot();
    EXPECT_EQ(std::vector<int32_t>(state.groupA.members, state.groupA.members + state.groupA.count),
              kLoadedGroups[kLast].a);
    EXPECT_EQ(std::vector<int32_t>(state.groupB.members, state.groupB.members + state.groupB.count),
              kLoadedGroups[kLast].b);
    EXPECT_TRUE(SharesOneCurve(*effect, state.groupA));
    EXPECT_TRUE(SharesOneCurve(*effect, state.groupB));
    const std::vector<std::string> afterLoad = BrokenInvariants();
    EXPECT_TRUE(afterLoad.empty()) << afterLoad.front();
}

// A host that loads a chunk sees its groups in the chunk it saves next,
// however the user is grouping meanwhile: the load is not left to the window.
TEST_F(EditorStateLockTest, ASaveRightAfterALoadHoldsTheLoadedGroups)
{
    GiveFocus(editor->window);
    headless::PressKey(kShift);
    ClickChannel(3);
    std::vector<uint8_t> saved;
    std::thread hostThread([&] {
        LoadChunk(1);
        saved = SavedChunk();
    });
    hostThread.join();
    host::StateChunk chunk;
    ASSERT_TRUE(host::StateChunk::FromBytes(saved, &chunk));
    EXPECT_EQ(chunk.Group(0).count, 3);
    EXPECT_EQ(chunk.Group(0).members[2], 1);
    EXPECT_EQ(chunk.Group(1).count, 0);
    headless::ReleaseKey(kShift);
    headless::Pump();
}

// The window's thread waits in the host's exclusive section (held here by a
// third thread, as the host holds it around Process) in the middle of a
// gesture that copies a curve, and a host thread loads a chunk meanwhile.
// The load must get as far as its own design, with its groups stored: the
// window waits holding nothing of the effect's. Were it to hold the lock,
// the load would wait for it and the deadline here would pass.
TEST_F(EditorStateLockTest, AGestureWaitingForTheExclusiveSectionHoldsNoLock)
{
    constexpr int kLoaded = 2;
    GiveFocus(editor->window);
    headless::PressKey(kShift);
    // The effect's own construction designed on this thread: only the
    // gesture's design may start the load.
    windowEnteringSection = 0;
    std::atomic<bool> holding{false};
    std::thread sectionHolder([&] {
        host.Exclusive().Enter();
        holding.store(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (windowEnteringSection.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::thread loader([&] {
            loaderThread = std::this_thread::get_id();
            LoadChunk(kLoaded);
        });
        while (loaderEnteringSection.load() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        host.Exclusive().Leave();
        loader.join();
    });
    while (!holding.load())
        std::this_thread::yield();
    ClickChannel(2);  // channel 1 pending, channel 3 joins it: a copy and its design
    sectionHolder.join();
    headless::ReleaseKey(kShift);
    headless::Pump();
    ASSERT_GT(windowEnteringSection.load(), 0) << "the gesture never designed";
    ASSERT_GT(loaderEnteringSection.load(), 0) << "the load waited for the window's gesture";
    const ChannelGroup& groupB = stateWhenTheLoaderAsked.groupB;
    EXPECT_EQ(std::vector<int32_t>(groupB.members, groupB.members + groupB.count), kLoadedGroups[kLoaded].b)
        << "the load's groups were not stored before its design";
    EXPECT_EQ(effect->editor->Snapshot().groupA.count, 0);
    const std::vector<std::string> broken = BrokenInvariants();
    EXPECT_TRUE(broken.empty()) << broken.front();
}

}  // namespace
}  // namespace velmora::testing
