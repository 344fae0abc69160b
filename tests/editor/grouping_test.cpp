// The channel grouping as a state machine over a real effect, with no
// window: a table of gestures from the editor's point of view, and random
// gesture sequences that must keep every invariant.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/design.h"
#include "tests/editor/grouping_model.h"

namespace velmora::testing {
namespace {

namespace button = channel_button;
using Copies = std::vector<std::pair<int32_t, int32_t>>;
using Channels = std::vector<int32_t>;

// What the effect asked of the host. The tests take one exclusive section as one design and a
// notice as a parameter change the host was told of.
struct HostLog {
    int exclusiveSections = 0;
    int notices = 0;
};
// The host callback is a plain function with no way to reach the fixture, so the running test
// publishes its log here. Null means nothing is counted.
HostLog* hostLog = nullptr;

// The host's side of the effect: it counts the two opcodes of interest, answers stream values with
// 0 for the select pin and 44100 for the others, and returns 0 to everything else. The parameter
// may share its name with the namespace because a name before :: is looked up only among
// namespaces and types.
int32_t Answer(QVEffect*, int32_t opcode, intptr_t a, intptr_t)
{
    if (hostLog != nullptr && opcode == opcode::kEnterExclusive)
        ++hostLog->exclusiveSections;
    if (hostLog != nullptr && opcode == opcode::kParameterChanged)
        ++hostLog->notices;
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 0 : 44100;
    return 0;
}

// {0, 2} gives count 2 with 0 and 2 in front; later entries keep the group's defaults. The length
// is not checked, so a list may hold at most as many channels as members has room for.
ChannelGroup GroupOf(const Channels& members)
{
    ChannelGroup group;
    for (const int32_t member : members)
        group.members[group.count++] = member;
    return group;
}

// Takes only the used entries, so rows needn't spell out the -1 filler; the invariant check looks
// at that.
Channels MembersOf(const int32_t* entries, int32_t count)
{
    return Channels(entries, entries + count);
}

// A fresh effect whose channel c has every band at c + 1 dB, so that a copied
// curve shows where it came from.
class Grouping : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the effect is made, because its constructor may already call the host.
        hostLog = &host;
        effect = new PlugIn(&Answer, 0, nullptr);
        effect->SetAlgorithm(1);  // biquad designs keep the property test quick
        for (int32_t c = 0; c < kChannelCount; ++c) {
            effect->channels[c].curve.fill(c + 1.0);
            effect->channels[c].presetIndex = kNoPreset;
            // The curves are written straight into the channels, so they are marked dirty by hand
            // for the design below to take them up.
            effect->channels[c].dirty = 1;
        }
        effect->DesignChannels(kAllChannels);
        // Made once the effect is ready, because its constructor attaches it and reads the current
        // channel for the buttons.
        model = std::make_unique<GroupingModel>(*effect);
        // Drops what setting up has logged, so a test counts from zero.
        host = {};
    }

    void TearDown() override
    {
        // The model goes first, since its destructor still calls the effect to detach. The log is
        // let go last, as the effect may call the host while it is destroyed.
        model.reset();
        effect->DeletingDestructor(1);
        hostLog = nullptr;
    }

    // The channel whose original curve channel c now has (-1: none).
    int32_t CurveSource(int32_t c) const
    {
        // The first band names the candidate and the whole curve must confirm it: 1.0 in channel 2
        // points to channel 0. This holds only while the source keeps its own curve; if channel 0
        // had been overwritten, channel 2 would give -1.
        const double gainDb = effect->channels[c].curve[0];
        for (int32_t source = 0; source < kChannelCount; ++source) {
            if (gainDb == source + 1.0 && effect->channels[c].curve == effect->channels[source].curve)
                return source;
        }
        return -1;
    }

    // One letter or digit an event, as the editor's handlers receive them:
    // S/s SHIFT down/up on the editor, W/w WN_SHIFTDOWN/UP from a channel
    // button, B WN_SHIFTDOWN from a band slider, F the focus lost to another
    // window, f the focus moved to another channel button, 1..6 a press on
    // that channel's button, L a setup file with the row's groups applied,
    // H the row's groups stored by a host thread's load whose refresh of the
    // buttons, posted to the window, has not arrived yet, R that refresh.
    void Run(const std::string& events, const Channels& loadA, const Channels& loadB)
    {
        // Plays the events in order with no pumping or waiting between them, so a row decides
        // exactly which refresh comes before which click.
        ChannelGrouping& g = model->grouping;
        for (const char event : events) {
            switch (event) {
            case 'S':
                g.OnShiftDownOnEditor();
                break;
            case 's':
                g.OnShiftUpOnEditor();
                break;
            case 'W':
                // The argument tells whether the key came from a band slider: false starts
                // grouping, true band selection.
                g.OnShiftDownFromWidget(false);
                break;
            case 'w':
                g.OnShiftUpFromWidget();
                break;
            case 'B':
                g.OnShiftDownFromWidget(true);
                break;
            case 'F':
                // The argument tells whether the focus went to another channel button, which keeps
                // the grouping going.
                g.OnFocusLost(false);
                break;
            case 'f':
                g.OnFocusLost(true);
                break;
            case 'L': {
                // Starts from the effect's own record and replaces only the groups, so curves and
                // bypass flags are loaded as they already stand.
                SetupRecord record = effect->PresentSetup();
                record.groupA = GroupOf(loadA);
                record.groupB = GroupOf(loadB);
                effect->ApplySetup(record);
                break;
            }
            case 'H':
                // Writes the lists alone. The buttons keep their old states until R, so in "SH3R"
                // the click on button 3 meets lists that the buttons don't show yet.
                model->Lock()->groupA = GroupOf(loadA);
                model->Lock()->groupB = GroupOf(loadB);
                break;
            case 'R':
                g.RefreshChannelButtons();
                break;
            case ' ':
                break;
            default:
                // Turns a digit into a channel index, '3' into 2. Every character without a case
                // above ends here, so a new event letter needs its own case.
                g.OnChannelButtonClicked(event - '1');
                break;
            }
        }
    }

    HostLog host;
    PlugIn* effect = nullptr;
    std::unique_ptr<GroupingModel> model;
};

// The state before the first event. Groups are put in without copying curves, so members start
// with different curves and only the copies of the row's own events show up later.
struct Start {
    int32_t current = 0;
    Channels bypassed = {};
    Channels groupA = {};
    Channels groupB = {};
};

// What must hold after the last event. Defaults stand for nothing happened, except for buttons:
// outside grouping the current channel is never 0, so a row has to spell them out.
struct Expect {
    Channels groupA = {};
    Channels groupB = {};
    Channels pending = {};
    std::array<int32_t, kChannelCount> buttons = {};
    Copies copies = {};  // (from, to), each one design of `to`
    Channels selected = {};
    int32_t groupMode = 0;
    int32_t shiftStartState = 0;
    int32_t bandSelectMode = 0;
    int32_t current = 0;
    Channels bypassed = {};
};

// One gesture with its start and its outcome. loadA and loadB are read only by the events L and H;
// left empty, those events would clear the groups.
struct Row {
    const char* name;
    Start start;
    const char* events;
    Expect expect;
    Channels loadA = {}, loadB = {};
};

// Channels are 0-based below; the events name the buttons 1..6 as the user
// sees them. Group A of buttons 1 and 3 with SHIFT still held, and the same
// group once SHIFT is up, end several gestures.
const Expect kGroupOf1And3Held{.groupA = {0, 2},
                               .buttons = {1, 0, 1, 0, 0, 0},
                               .copies = {{0, 2}},
                               .selected = {0},
                               .groupMode = 1,
                               .shiftStartState = 1};
// With SHIFT up the group stays in the lists, but the buttons go back to showing the current
// channel alone, hence a single 3. shiftStartState keeps its last value.
const Expect kGroupOf1And3Kept{
    .groupA = {0, 2}, .buttons = {3, 0, 0, 0, 0, 0}, .copies = {{0, 2}}, .selected = {0}, .shiftStartState = 1};

// Button states read 0 normal, 1 group A, 2 group B, 3 current or pending, 4 current with the
// equalizer off, 5 off but not current. In "W35" SHIFT makes channel 0 pending, the press on 3
// forms group A of channels 0 and 2 and copies curve 0 to 2, and the press on 5 adds channel 4
// with another copy from 0.
const Row kRows[] = {
    {"usual gesture: pending current channel and a click form group A", {}, "W3", kGroupOf1And3Held},
    {"usual gesture ended by SHIFT up keeps the group", {}, "W3w", kGroupOf1And3Kept},
    {"the same gesture with SHIFT on the editor window", {}, "S3s", kGroupOf1And3Kept},
    {"further clicks on free channels join group A with its curve",
     {},
     "W35",
     {.groupA = {0, 2, 4},
      .buttons = {1, 0, 1, 0, 1, 0},
      .copies = {{0, 2}, {0, 4}},
      .selected = {0},
      .groupMode = 1,
      .shiftStartState = 1}},
    {"clicking a member removes it",
     {},
     "W353",
     {.groupA = {0, 4},
      .buttons = {1, 0, 0, 0, 1, 0},
      .copies = {{0, 2}, {0, 4}},
      .selected = {0},
      .groupMode = 1,
      .shiftStartState = 1}},
    {"removing the second-last member dissolves the group",
     {},
     "W33w",
     {.buttons = {3, 0, 0, 0, 0, 0}, .copies = {{0, 2}}, .selected = {0}, .shiftStartState = 1}},
    {"a gesture from a channel outside group A forms group B",
     {.current = 1, .groupA = {0, 2}},
     "W4",
     {.groupA = {0, 2},
      .groupB = {1, 3},
      .buttons = {1, 2, 1, 2, 0, 0},
      .copies = {{1, 3}},
      .selected = {1},
      .groupMode = 1,
      .shiftStartState = 2,
      .current = 1}},
    {"clicking a member while channels are pending moves them into its group",
     {.current = 1, .groupA = {0, 2}},
     "W1",
     {.groupA = {0, 2, 1},
      .buttons = {1, 1, 1, 0, 0, 0},
      .copies = {{0, 1}},
      .selected = {1},
      .groupMode = 1,
      .shiftStartState = 1,
      .current = 1}},
    {"group A left with one member dissolves, group B stays",
     {.groupA = {0, 2}, .groupB = {1, 3}},
     "W3",
     {.groupB = {1, 3}, .buttons = {0, 2, 0, 2, 0, 0}, .groupMode = 1, .shiftStartState = 1}},
    {"group B left with one member dissolves, group A stays",
     {.groupA = {0, 2}, .groupB = {1, 3}},
     "W2",
     {.groupA = {0, 2}, .buttons = {1, 0, 1, 0, 0, 0}, .groupMode = 1, .shiftStartState = 1}},
    {"both groups, current in neither: a free channel turns green and forms nothing",
     {.current = 4, .groupA = {0, 2}, .groupB = {1, 3}},
     "W6",
     {.groupA = {0, 2},
      .groupB = {1, 3},
      .pending = {4, 5},
      .buttons = {1, 2, 1, 2, 3, 3},
      .selected = {4},
      .groupMode = 1,
      .shiftStartState = 3,
      .current = 4}},
    {"both groups: releasing SHIFT drops the pending channels",
     {.current = 4, .groupA = {0, 2}, .groupB = {1, 3}},
     "W6w",
     {.groupA = {0, 2},
      .groupB = {1, 3},
      .buttons = {0, 0, 0, 0, 3, 0},
      .selected = {4},
      .shiftStartState = 3,
      .current = 4}},
    {"from a member of group B, clicks join group B",
     {.current = 1, .groupA = {0, 2}, .groupB = {1, 3}},
     "W5",
     {.groupA = {0, 2},
      .groupB = {1, 3, 4},
      .buttons = {1, 2, 1, 2, 2, 0},
      .copies = {{1, 4}},
      .groupMode = 1,
      .shiftStartState = 2,
      .current = 1}},
    {"the current channel unpicked: a free channel becomes the only pending one, the next forms group A",
     {},
     "W145",
     {.groupA = {3, 4}, .buttons = {0, 0, 0, 1, 1, 0}, .copies = {{3, 4}}, .selected = {0}, .groupMode = 1}},
    {"group A dissolved while SHIFT is held is started again by the next free channel",
     {.groupA = {0, 2}},
     "W135",
     {.groupA = {2, 4}, .buttons = {0, 0, 1, 0, 1, 0}, .copies = {{2, 4}}, .groupMode = 1, .shiftStartState = 1}},
    {"focus to another window ends grouping before the click",
     {},
     "WF3",
     {.buttons = {0, 0, 3, 0, 0, 0}, .selected = {2}, .shiftStartState = 3, .current = 2}},
    {"focus to another channel button keeps grouping", {}, "Wf3", kGroupOf1And3Held},
    {"outside grouping the current button toggles red and green",
     {},
     "1",
     {.buttons = {4, 0, 0, 0, 0, 0}, .selected = {0}, .bypassed = {0}}},
    {"and back", {}, "11", {.buttons = {3, 0, 0, 0, 0, 0}, .selected = {0, 0}}},
    {"another channel becomes current, the red one turns dark red",
     {},
     "13",
     {.buttons = {5, 0, 3, 0, 0, 0}, .selected = {0, 2}, .current = 2, .bypassed = {0}}},
    {"a channel whose equalizer is off becomes current in red",
     {.bypassed = {2}},
     "3",
     {.buttons = {0, 0, 4, 0, 0, 0}, .selected = {2}, .current = 2, .bypassed = {2}}},
    {"SHIFT on a band slider selects bands instead of grouping",
     {},
     "B3",
     {.buttons = {0, 0, 3, 0, 0, 0}, .selected = {2}, .bandSelectMode = 1, .current = 2}},
    {"band selection and grouping exclude each other at their start",
     {},
     "BWS",
     {.buttons = {3, 0, 0, 0, 0, 0}, .bandSelectMode = 1}},
    {"SHIFT released on the editor ends the band selection", {}, "Bs", {.buttons = {3, 0, 0, 0, 0, 0}}},
    {"a load while grouping takes pending channels into its groups",
     {.groupA = {1}, .groupB = {2}},
     "W4L",
     {.groupA = {0, 5},
      .groupB = {2},
      .pending = {3},
      .buttons = {1, 0, 2, 3, 0, 1},
      .selected = {0},
      .groupMode = 1,
      .shiftStartState = 3},
     {0, 5},
     {2}},
    {"a click before a host load's refresh keeps a channel the load grouped off the pending list",
     {},
     "SH3R",
     {.groupB = {0, 5}, .pending = {2}, .buttons = {2, 0, 3, 0, 0, 2}, .groupMode = 1, .shiftStartState = 3},
     {},
     {0, 5}},
};

// Each row runs on a fresh effect, and SCOPED_TRACE puts its name on every failure, so one failing
// row doesn't stop the rest.
TEST_F(Grouping, TableOfGestures)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // The framework has already run SetUp once, so each row first takes that fixture down and
        // builds its own. The last one is left to the framework's TearDown, which keeps the calls
        // paired.
        TearDown();
        SetUp();
        effect->SetCurrentChannel(row.start.current + 1);
        for (const int32_t c : row.start.bypassed)
            effect->channels[c].channelBypass = 1;
        model->Lock()->groupA = GroupOf(row.start.groupA);
        model->Lock()->groupB = GroupOf(row.start.groupB);
        // The start state was written past the grouping, so the buttons are brought up to date
        // before the first event.
        model->grouping.RefreshChannelButtons();
        // Cleared again, so that a notice from choosing the start channel isn't charged to the
        // gesture.
        host = {};

        Run(row.events, row.loadA, row.loadB);

        const Expect& e = row.expect;
        const ChannelGrouping& g = model->grouping;
        EXPECT_EQ(MembersOf(g.Snapshot().groupA.members, g.Snapshot().groupA.count), e.groupA);
        EXPECT_EQ(MembersOf(g.Snapshot().groupB.members, g.Snapshot().groupB.count), e.groupB);
        EXPECT_EQ(MembersOf(g.pendingChannels, g.pendingCount), e.pending);
        EXPECT_EQ(std::vector<int32_t>(model->buttons, model->buttons + kChannelCount),
                  std::vector<int32_t>(e.buttons.begin(), e.buttons.end()));
        EXPECT_EQ(model->copies, e.copies);
        EXPECT_EQ(model->selected, e.selected);
        EXPECT_EQ(g.groupMode, e.groupMode);
        EXPECT_EQ(g.shiftStartState, e.shiftStartState);
        EXPECT_EQ(g.bandSelectMode, e.bandSelectMode);
        EXPECT_EQ(effect->currentIndex, e.current);
        Channels bypassed;
        for (int32_t c = 0; c < kChannelCount; ++c) {
            if (effect->channels[c].channelBypass == 1)
                bypassed.push_back(c);
        }
        EXPECT_EQ(bypassed, e.bypassed);
        // Each copy took the group's curve and ran one design of its channel;
        // channels nobody copied to keep their own curve.
        Channels source(kChannelCount);
        // Replays the expected copies on a list where each channel starts as its own source. {0,
        // 2} and {0, 4} turn it into 0, 1, 0, 3, 0, 5, which CurveSource must then find in the
        // effect.
        for (int32_t c = 0; c < kChannelCount; ++c)
            source[static_cast<size_t>(c)] = c;
        for (const auto& [from, to] : e.copies)
            source[static_cast<size_t>(to)] = source[static_cast<size_t>(from)];
        for (int32_t c = 0; c < kChannelCount; ++c)
            EXPECT_EQ(CurveSource(c), source[static_cast<size_t>(c)]) << "channel " << c;
        // Applying a setup replaces far more than one copied channel, so the design and notice
        // counts are checked only in rows without L. H merely writes lists and stays included.
        const bool loaded = std::string(row.events).find('L') != std::string::npos;
        if (!loaded) {
            // Copying is the only thing in these rows that may design: "W35" copies twice and so
            // must enter two exclusive sections.
            EXPECT_EQ(host.exclusiveSections, static_cast<int>(e.copies.size())) << "one design per copy";
            for (const ChannelState& channel : effect->channels)
                EXPECT_EQ(channel.dirty, 0);
        }
        // The current channel is itself a parameter, so notices are allowed once it has moved.
        // Pressing the button of the channel that is already current must still send none.
        const bool channelChanged = e.current != row.start.current;
        if (!loaded && !channelChanged) {
            EXPECT_EQ(host.notices, 0) << "the host hears nothing of grouping or channel bypass";
        }
        // The row lists only what it is about; this checks the rest, such as the filler and the
        // knob frames. Comparing with an empty vector prints every broken rule on failure.
        EXPECT_EQ(model->BrokenInvariants(), std::vector<std::string>{});
    }
}

// The copy takes the curve and the preset, and designs the one channel even
// when others are dirty; the host hears of no parameter.
TEST_F(Grouping, CopyChannelCurveDesignsOnlyTheTarget)
{
    // A preset is set by hand so that the copy has something other than kNoPreset to carry over.
    effect->channels[1].presetIndex = 2;
    // Channel 4 is the witness: a design of all dirty channels would clear its mark.
    effect->channels[4].dirty = 1;
    host = {};
    CopyChannelCurve(*effect, 1, 3);
    EXPECT_EQ(effect->channels[3].curve, effect->channels[1].curve);
    EXPECT_EQ(effect->channels[3].presetIndex, 2);
    EXPECT_EQ(effect->channels[3].dirty, 0) << "designed";
    EXPECT_EQ(effect->channels[4].dirty, 1) << "not designed";
    EXPECT_EQ(host.exclusiveSections, 1);
    EXPECT_EQ(host.notices, 0);
    // A source below the range, a target one past the last channel 5, and a copy onto itself.
    // Channel 2 takes part in all three, so its curve is the one to watch.
    for (const auto& [from, to] : {std::pair{-1, 2}, std::pair{2, 6}, std::pair{2, 2}}) {
        const EqCurve before = effect->channels[2].curve;
        CopyChannelCurve(*effect, from, to);
        EXPECT_EQ(effect->channels[2].curve, before) << from << " -> " << to;
    }
    EXPECT_EQ(host.exclusiveSections, 1) << "copies outside the channels or onto itself design nothing";
}

// A setup file whose groups may break every rule (counts and members out of
// range, channels listed twice or in both groups), applied while the gestures
// go on. Its curves let each group that survives the load share one curve,
// as a file saved from a grouped editor has them.
void LoadRandomGroups(PlugIn& effect, std::mt19937& random)
{
    // Both ranges reach past the valid ones on either side: a count should lie in 0..6 and a
    // member in 0..5.
    std::uniform_int_distribution<int32_t> count(-2, 9);
    std::uniform_int_distribution<int32_t> member(-3, 8);
    SetupRecord record = effect.PresentSetup();
    for (ChannelGroup* group : {&record.groupA, &record.groupB}) {
        group->count = count(random);
        for (int32_t& entry : group->members)
            entry = member(random);
    }
    // Sanitized copies foretell which groups survive. The record keeps its raw groups, so
    // ApplySetup still has to deal with them itself.
    ChannelGroup keptA = record.groupA;
    ChannelGroup keptB = record.groupB;
    SanitizeGroups(keptA, keptB);
    for (const ChannelGroup* kept : {&keptA, &keptB}) {
        // Without this a load could group channels with different curves, and the check after the
        // next curve change would fail although no gesture was wrong. Indexing by member is
        // allowed here because the lists are sanitized.
        for (int32_t i = 1; i < kept->count; ++i)
            record.channels[kept->members[i]].curve = record.channels[kept->members[0]].curve;
    }
    effect.ApplySetup(record);
}

// Random gestures and curve changes through the editor's commands: after
// every event the invariants hold, and after every curve change each
// group's members share one curve. ASan and UBSan check the indexing in the
// sanitizer build.
TEST_F(Grouping, RandomGestureSequencesKeepEveryInvariant)
{
    constexpr int kSequences = 10000;
    constexpr int kEventsPerSequence = 24;
    // The fixed seed makes a failing sequence come back on the next run with the same standard
    // library; the distributions may draw differently in another.
    std::mt19937 random(20261231u);
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        // The old model detaches first. The state is then cleared through the editor the effect
        // has without it, so no group carries over into the next sequence.
        model.reset();
        *effect->editor->Lock() = EditorState{};
        effect->SetLinkBands(0);
        effect->SetCurrentChannel(std::uniform_int_distribution<int>(1, kChannelCount)(random));
        for (int32_t c = 0; c < kChannelCount; ++c) {
            effect->channels[c].curve.fill(c + 1.0);
            effect->channels[c].channelBypass = 0;
        }
        // Made after the channel and the bypass flags are set, because its constructor refreshes
        // the buttons from them.
        model = std::make_unique<GroupingModel>(*effect);
        std::ostringstream trace;
        ChannelGrouping& g = model->grouping;
        for (int step = 0; step < kEventsPerSequence; ++step) {
            // Seventeen kinds with equal chances; clicks own three of them, since groups form and
            // dissolve through clicks. All three numbers are drawn at every step, even if the
            // event uses none.
            const int kind = std::uniform_int_distribution<int>(0, 16)(random);
            const int channel = std::uniform_int_distribution<int>(0, kChannelCount - 1)(random);
            const int band = std::uniform_int_distribution<int>(0, kBandCount - 1)(random);
            bool curveChanged = false;
            // Written before the event runs, so the trace of a failure ends with the step that
            // caused it.
            trace << kind << ':' << channel << ':' << band << ' ';
            switch (kind) {
            case 0:
                g.OnShiftDownOnEditor();
                break;
            case 1:
                g.OnShiftUpOnEditor();
                break;
            case 2:
                // The parity of the drawn channel serves as a coin toss, here and in the cases
                // below that need a flag.
                g.OnShiftDownFromWidget(channel % 2 == 0);
                break;
            case 3:
                g.OnShiftUpFromWidget();
                break;
            case 4:
                g.OnFocusLost(channel % 2 == 0);
                break;
            case 5:
            case 6:
            case 7:
                g.OnChannelButtonClicked(channel);
                break;
            case 8:
                model->MoveBand(band, std::uniform_real_distribution<double>(-25.0, 25.0)(random));
                // Marks the events after which the rest of a group must have followed the edited
                // channel.
                curveChanged = true;
                break;
            case 9:
                model->ChoosePreset(std::uniform_int_distribution<int>(0, effect->presetCount - 1)(random));
                curveChanged = true;
                break;
            case 10:
                model->Flatten();
                curveChanged = true;
                break;
            case 11:
                effect->SetLinkBands(channel % 2);
                break;
            case 12:
                model->DragKnob(band, true);
                break;
            case 13:
                model->DragKnob(band, false);
                break;
            case 14:
                // Changes the current channel behind the grouping's back, also while SHIFT is held
                // and channels are pending.
                effect->SetCurrentChannel(channel + 1);
                break;
            case 15:
                LoadRandomGroups(*effect, random);
                break;
            default: {
                // Copied out first: the drawn channel may be the current one, and SetCurve would
                // then read from the very curve it writes.
                const EqCurve written = effect->channels[channel].curve;
                effect->SetCurve(written.data(), effect->currentIndex);
                curveChanged = true;
                break;
            }
            }
            const std::vector<std::string> broken = model->BrokenInvariants();
            // The message is built only on failure, so front() is never called on an empty list.
            // ASSERT ends the test at the first broken step, before later events blur the cause.
            ASSERT_TRUE(broken.empty()) << broken.front() << " after sequence " << sequence << ": " << trace.str();
            if (curveChanged) {
                // An edit is made on the current channel alone, so this shows whether it reached
                // the other members of that channel's group and left the second group in
                // agreement.
                ASSERT_TRUE(model->SharesOneCurve(model->Snapshot().groupA)) << trace.str();
                ASSERT_TRUE(model->SharesOneCurve(model->Snapshot().groupB)) << trace.str();
            }
        }
    }
}

}  // namespace
}  // namespace velmora::testing
