/*
 * Drives the grouping and the band selection against a real effect and checks that lists, buttons
 * and knobs agree. The model attaches itself as the effect's editor, so calls from the effect and
 * from the grouping end in the same button array. Curve commands change the effect first and then
 * design the channels their result calls for. The invariant check works out afresh what each
 * button and knob should show and returns every difference as text.
 */
#include "tests/editor/grouping_model.h"

#include <algorithm>
#include <string>

#include "engine/design.h"

namespace velmora::testing {

namespace {

namespace button = channel_button;

// A negative count lists nothing and a count of 9 searches only the six entries, so a malformed
// list is reported without reading past its array.
bool Lists(const int32_t* entries, int32_t count, int32_t value)
{
    return count >= 0 && std::find(entries, entries + std::min(count, kChannelCount), value) !=
                             entries + std::min(count, kChannelCount);
}

// Every entry up to the count a channel, the rest -1.
bool WellFormed(const int32_t* entries, int32_t count, int32_t capacity, int32_t limit)
{
    if (count < 0 || count > capacity)
        return false;
    for (int32_t i = 0; i < capacity; ++i) {
        const bool used = i < count;
        // With count 2, {0, 2, -1, -1, -1, -1} passes, but a 4 left at index 2 fails.
        if (used ? (entries[i] < 0 || entries[i] >= limit) : entries[i] != -1)
            return false;
    }
    return true;
}

}  // namespace

GroupingModel::GroupingModel(PlugIn& effect) : effect_(effect)
{
    // From here the effect calls into this object until the destructor detaches it, so the model
    // has to be destroyed before the effect.
    effect_.AttachEditor(*this);
    // The button array starts as zeros; this brings it in line with the current channel and the
    // bypass flags.
    grouping.RefreshChannelButtons();
}

GroupingModel::~GroupingModel()
{
    effect_.DetachEditor();
}

void GroupingModel::ShowButtonState(int32_t channel, int32_t state)
{
    // A state outside the frames is ignored and the button keeps its last one. The channel itself
    // is not checked.
    if (state >= 0 && state < kButtonFrames)
        buttons[channel] = state;
}

void GroupingModel::CopyChannelCurve(const EditorSeam::Access& held, int32_t from, int32_t to)
{
    // Noted before the copy is done, so the list holds the requests in the order the grouping made
    // them.
    copies.emplace_back(from, to);
    CopyChannelCurveHeld(effect_, held, from, to);
}

void GroupingModel::SelectChannel(int32_t channel)
{
    selected.push_back(channel);
    // The grouping counts channels from 0 and the effect from 1: button index 2 becomes channel 3.
    effect_.SetCurrentChannel(channel + 1);
}

void GroupingModel::Design(int32_t result)
{
    // Only kAllChannels widens the design; for every other result the current channel alone is
    // designed.
    effect_.DesignChannels(result == redesign::kAllChannels ? kAllChannels : effect_.currentIndex.Load());
}

void GroupingModel::MoveBand(int32_t band, double gainDb)
{
    Design(effect_.SetBandGain(effect_.currentIndex, band, gainDb));
}

void GroupingModel::ChoosePreset(int32_t slot)
{
    Design(effect_.SelectPreset(slot, effect_.currentIndex));
}

void GroupingModel::Flatten()
{
    Design(effect_.FlattenCurve(effect_.currentIndex));
}

void GroupingModel::DragKnob(int32_t band, bool pressed)
{
    // The temporary from Lock lives until the call returns, so the whole drag works on the
    // selection under one access.
    OnKnobDragged(Lock()->selection, *this, grouping.bandSelectMode != 0, band, pressed);
}

bool SharesOneCurve(const PlugIn& effect, const ChannelGroup& group)
{
    // Starting at 1 lets a group of none or one pass without reading any member.
    for (int32_t i = 1; i < group.count; ++i) {
        if (effect.channels[group.members[i]].curve != effect.channels[group.members[0]].curve)
            return false;
    }
    return true;
}

std::vector<std::string> BrokenGroupingInvariants(const ChannelGrouping& grouping, const PlugIn& effect,
                                                  const int32_t (&buttons)[kChannelCount],
                                                  const int32_t (&knobFrames)[kBandCount])
{
    std::vector<std::string> broken;
    // One snapshot serves all checks below, so groups and band selection are judged from the same
    // moment.
    const EditorState state = grouping.Snapshot();
    const ChannelGroup& a = state.groupA;
    const ChannelGroup& b = state.groupB;
    if (!WellFormed(a.members, a.count, kChannelCount, kChannelCount))
        broken.push_back("group A malformed");
    if (!WellFormed(b.members, b.count, kChannelCount, kChannelCount))
        broken.push_back("group B malformed");
    if (!WellFormed(grouping.pendingChannels, grouping.pendingCount, kChannelCount, kChannelCount))
        broken.push_back("pending list malformed");
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        // Counts over the whole arrays, not just up to each count; the -1 filler can't match a
        // channel.
        const auto listings = std::count(a.members, a.members + kChannelCount, channel) +
                              std::count(b.members, b.members + kChannelCount, channel) +
                              std::count(grouping.pendingChannels, grouping.pendingChannels + kChannelCount, channel);
        if (listings > 1)
            broken.push_back("channel " + std::to_string(channel) + " listed " + std::to_string(listings) + " times");
        int32_t expected = button::kNormal;
        // While grouping, only the lists decide: a current channel in no list shows normal, and
        // bypass is not shown.
        if (grouping.groupMode != 0) {
            if (Lists(a.members, a.count, channel))
                expected = button::kGroupA;
            else if (Lists(b.members, b.count, channel))
                expected = button::kGroupB;
            else if (Lists(grouping.pendingChannels, grouping.pendingCount, channel))
                expected = button::kCurrent;
        } else {
            // Outside grouping the groups leave no mark; only being current and being bypassed
            // matter.
            const bool bypassed = effect.channels[channel].channelBypass == 1;
            if (channel == effect.currentIndex)
                expected = bypassed ? button::kCurrentBypassed : button::kCurrent;
            else if (bypassed)
                expected = button::kBypassed;
        }
        if (buttons[channel] != expected)
            broken.push_back("button " + std::to_string(channel) + " shows " + std::to_string(buttons[channel]) +
                             ", not " + std::to_string(expected));
    }
    if (grouping.groupMode == 0 && grouping.pendingCount != 0)
        broken.push_back("channels pending outside grouping");
    if (grouping.groupMode != 0 && grouping.bandSelectMode != 0)
        broken.push_back("grouping and band selection at once");
    const BandSelection& selection = state.selection;
    if (!WellFormed(selection.bands, selection.count, kBandCount, kBandCount))
        broken.push_back("band selection malformed");
    for (int32_t band = 0; band < kBandCount; ++band) {
        const bool listed = std::count(selection.bands, selection.bands + kBandCount, band) == 1;
        // Both halves are needed: a band listed twice with its knob at frame 0 makes listed false,
        // which agrees with the frame, and only the second half catches it.
        if (listed != (knobFrames[band] == 1) || std::count(selection.bands, selection.bands + kBandCount, band) > 1)
            broken.push_back("band " + std::to_string(band) + " marked and listed differ");
    }
    return broken;
}

}  // namespace velmora::testing
