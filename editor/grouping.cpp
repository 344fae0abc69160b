#include "editor/grouping.h"

#include <algorithm>

#include "shell/plugin.h"

namespace velmora {

namespace {

namespace button = channel_button;

bool IsChannel(int32_t channel)
{
    return channel >= 0 && channel < kChannelCount;
}

// A count read as the number of entries it may cover.
int32_t Listed(int32_t count)
{
    return std::clamp(count, 0, kChannelCount);
}

bool Lists(const int32_t* entries, int32_t count, int32_t channel)
{
    const int32_t listed = Listed(count);
    return std::find(entries, entries + listed, channel) != entries + listed;
}

bool Lists(const ChannelGroup& group, int32_t channel)
{
    return Lists(group.members, group.count, channel);
}

void Append(int32_t* entries, int32_t& count, int32_t channel)
{
    count = Listed(count);
    if (count < kChannelCount)
        entries[count++] = channel;
}

// Later entries move up one place and the freed last entry becomes -1.
void Remove(int32_t* entries, int32_t& count, int32_t channel)
{
    const int32_t listed = Listed(count);
    int32_t* const end = entries + listed;
    int32_t* const found = std::find(entries, end, channel);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    entries[listed - 1] = -1;
    count = listed - 1;
}

}  // namespace

void CopyChannelCurve(PlugIn& effect, int32_t from, int32_t to)
{
    bool copied = false;
    {
        const EditorSeam::Access held = effect.editor->Lock();
        copied = CopyChannelCurveHeld(effect, held, from, to);
    }
    if (copied)
        effect.DesignChannels(to);
}

bool CopyChannelCurveHeld(PlugIn& effect, const EditorSeam::Access&, int32_t from, int32_t to)
{
    if (!IsChannel(from) || !IsChannel(to) || from == to)
        return false;
    ChannelState& target = effect.channels[to];
    target.curve = effect.channels[from].curve;
    target.presetIndex = effect.channels[from].presetIndex;
    target.dirty = 1;
    return true;
}

template <typename Step>
void ChannelGrouping::Run(Step step)
{
    Deferred deferred;
    {
        const EditorSeam::Access held = seam_.Lock();
        state_ = &*held;
        held_ = &held;
        deferred_ = &deferred;
        if (groupMode != 0)
            DropPendingGroupMembers();
        step();
        state_ = nullptr;
        held_ = nullptr;
        deferred_ = nullptr;
    }
    Finish(deferred);
}

// Buttons first, as the gesture showed them; then each copy's design; the
// channel change last, as its notices reach the host.
void ChannelGrouping::Finish(const Deferred& deferred)
{
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        if (deferred.shown[channel] >= 0)
            port_.ShowButtonState(channel, deferred.shown[channel]);
    }
    for (int32_t i = 0; i < deferred.copiedCount; ++i)
        port_.DesignChannel(deferred.copied[i]);
    if (deferred.selected >= 0)
        port_.SelectChannel(deferred.selected);
    if (deferred.repaint)
        port_.RepaintGraph();
}

int32_t ChannelGrouping::Shown(int32_t channel) const
{
    const int32_t shown = deferred_->shown[channel];
    return shown >= 0 ? shown : port_.ButtonState(channel);
}

// As the button itself does: a state it has no frame for is not shown.
void ChannelGrouping::Show(int32_t channel, int32_t state)
{
    if (state >= 0 && state < port_.ButtonStateCount(channel))
        deferred_->shown[channel] = state;
}

void ChannelGrouping::Copy(int32_t from, int32_t to)
{
    port_.CopyChannelCurve(*held_, from, to);
    if (IsChannel(from) && IsChannel(to) && from != to && deferred_->copiedCount < kChannelCount * 2)
        deferred_->copied[deferred_->copiedCount++] = to;
}

void ChannelGrouping::RefreshChannelButtons()
{
    Run([this] { RefreshHeld(); });
}

void ChannelGrouping::RefreshHeld()
{
    if (groupMode == 0)
        RefreshOutsideGrouping();
    else
        RefreshWhileGrouping();
}

void ChannelGrouping::RefreshOutsideGrouping()
{
    const int32_t current = port_.CurrentChannel();
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        const bool bypassed = port_.ChannelBypass(channel) == 1;
        if (channel == current)
            Show(channel, bypassed ? button::kCurrentBypassed : button::kCurrent);
        else
            Show(channel, bypassed ? button::kBypassed : button::kNormal);
    }
}

// Members of the groups, then the pending channels, then the current channel
// when it belongs to no group: it becomes pending.
void ChannelGrouping::RefreshWhileGrouping()
{
    DropPendingGroupMembers();
    int32_t shown[kChannelCount] = {};
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        if (Lists(state_->groupA, channel))
            shown[channel] = button::kGroupA;
        else if (Lists(state_->groupB, channel))
            shown[channel] = button::kGroupB;
        else if (IsPending(channel))
            shown[channel] = button::kCurrent;
    }
    const int32_t current = port_.CurrentChannel();
    if (IsChannel(current) && shown[current] == button::kNormal) {
        shown[current] = button::kCurrent;
        Append(pendingChannels, pendingCount, current);
    }
    for (int32_t channel = 0; channel < kChannelCount; ++channel)
        Show(channel, shown[channel]);
}

// A host thread's load may have put pending channels into a group since the
// last refresh; its own refresh of the buttons comes later, posted to the
// window. Every operation first takes such channels off the pending list, so
// that no click lists a channel in a group and among the pending ones.
void ChannelGrouping::DropPendingGroupMembers()
{
    for (int32_t channel = 0; channel < kChannelCount; ++channel) {
        if (!IsPending(channel))
            continue;
        if (Lists(state_->groupA, channel)) {
            Remove(pendingChannels, pendingCount, channel);
            Show(channel, button::kGroupA);
        } else if (Lists(state_->groupB, channel)) {
            Remove(pendingChannels, pendingCount, channel);
            Show(channel, button::kGroupB);
        }
    }
}

void ChannelGrouping::EnterGrouping()
{
    Run([this] { EnterHeld(); });
}

void ChannelGrouping::EnterHeld()
{
    if (groupMode != 0)
        return;
    groupMode = 1;
    RefreshHeld();
}

void ChannelGrouping::LeaveGrouping()
{
    Run([this] { LeaveHeld(); });
}

void ChannelGrouping::LeaveHeld()
{
    if (groupMode == 0)
        return;
    DropPending();
    groupMode = 0;
    RefreshHeld();
    deferred_->repaint = true;
}

// The band selection and grouping exclude each other at their start: SHIFT
// held on a slider keeps selecting bands when the focus moves to the editor.
void ChannelGrouping::OnShiftDownOnEditor()
{
    if (bandSelectMode != 0)
        return;
    Run([this] {
        EnterHeld();
        shiftStartState = CurrentButtonState();
    });
}

// SHIFT released wherever the focus is ends the band selection too.
void ChannelGrouping::OnShiftUpOnEditor()
{
    LeaveGrouping();
    bandSelectMode = 0;
}

void ChannelGrouping::OnShiftDownFromWidget(bool fromBandSlider)
{
    if (fromBandSlider) {
        if (groupMode == 0)
            bandSelectMode = 1;
        return;
    }
    if (bandSelectMode == 0 && groupMode == 0) {
        Run([this] {
            EnterHeld();
            shiftStartState = CurrentButtonState();
        });
    }
}

void ChannelGrouping::OnShiftUpFromWidget()
{
    LeaveGrouping();
    bandSelectMode = 0;
}

void ChannelGrouping::OnFocusLost(bool nowOnChannelButton)
{
    if (!nowOnChannelButton)
        LeaveGrouping();
}

void ChannelGrouping::OnChannelButtonClicked(int32_t channel)
{
    if (!IsChannel(channel))
        return;
    Run([this, channel] {
        if (groupMode == 0) {
            ClickOutsideGrouping(channel);
            return;
        }
        const int32_t shown = Shown(channel);
        if (pendingCount == 0)
            ClickWithoutPending(channel, shown);
        else
            ClickWithPending(channel, shown);
    });
}

// The current channel's button switches its equalizer off and on; any
// button makes its channel current.
void ChannelGrouping::ClickOutsideGrouping(int32_t channel)
{
    if (channel == port_.CurrentChannel()) {
        const int32_t shown = Shown(channel);
        if (shown == button::kCurrent) {
            port_.SetChannelBypass(channel, 1);
            Show(channel, button::kCurrentBypassed);
        } else if (shown == button::kCurrentBypassed) {
            port_.SetChannelBypass(channel, 0);
            Show(channel, button::kCurrent);
        }
    }
    deferred_->selected = channel;
}

// No channel is pending: a member leaves its group (a group left with one
// member dissolves), any other channel joins the group grouping started
// from, or else becomes the one pending channel.
void ChannelGrouping::ClickWithoutPending(int32_t channel, int32_t shown)
{
    if (shown == button::kGroupA || shown == button::kGroupB) {
        LeaveGroup(shown == button::kGroupA ? state_->groupA : state_->groupB, channel);
        DissolveSingleMember(state_->groupA);
        DissolveSingleMember(state_->groupB);
        return;
    }
    if (Lists(state_->groupA, channel) || Lists(state_->groupB, channel))
        return;
    if (shiftStartState == button::kGroupA) {
        JoinGroup(state_->groupA, channel, button::kGroupA);
    } else if (shiftStartState == button::kGroupB) {
        JoinGroup(state_->groupB, channel, button::kGroupB);
    } else {
        Append(pendingChannels, pendingCount, channel);
        Show(channel, button::kCurrent);
    }
}

// Channels are pending: a click on a member moves them into its group;
// any other click adds or removes a pending channel, and the pending
// channels form group A, else group B, while one of them is free.
void ChannelGrouping::ClickWithPending(int32_t channel, int32_t shown)
{
    const int32_t current = port_.CurrentChannel();
    const bool currentWasPending = IsPending(current);
    if (shown == button::kGroupA || shown == button::kGroupB) {
        ChannelGroup& group = shown == button::kGroupA ? state_->groupA : state_->groupB;
        if (Lists(group, channel))
            PendingJoinGroup(group, shown);
    } else {
        if (IsPending(channel)) {
            Remove(pendingChannels, pendingCount, channel);
            Show(channel, button::kNormal);
        } else if (!Lists(state_->groupA, channel) && !Lists(state_->groupB, channel)) {
            Append(pendingChannels, pendingCount, channel);
            Show(channel, button::kCurrent);
        }
        if (Listed(state_->groupA.count) == 0)
            PendingFormGroup(state_->groupA, button::kGroupA);
        else if (Listed(state_->groupB.count) == 0)
            PendingFormGroup(state_->groupB, button::kGroupB);
    }
    if (currentWasPending)
        deferred_->selected = current;
}

void ChannelGrouping::LeaveGroup(ChannelGroup& group, int32_t channel)
{
    Remove(group.members, group.count, channel);
    Show(channel, button::kNormal);
}

void ChannelGrouping::DissolveSingleMember(ChannelGroup& group)
{
    if (Listed(group.count) != 1)
        return;
    const int32_t member = group.members[0];
    Remove(group.members, group.count, member);
    if (IsChannel(member))
        Show(member, button::kNormal);
}

// The newcomer takes the group's curve; a group left empty by its last
// members takes the newcomer as its first.
void ChannelGrouping::JoinGroup(ChannelGroup& group, int32_t channel, int32_t shown)
{
    Append(group.members, group.count, channel);
    Show(channel, shown);
    if (group.members[0] != channel)
        Copy(group.members[0], channel);
}

void ChannelGrouping::PendingJoinGroup(ChannelGroup& group, int32_t shown)
{
    const int32_t first = group.members[0];
    for (int32_t i = 0; i < Listed(pendingCount); ++i) {
        const int32_t channel = pendingChannels[i];
        Show(channel, shown);
        Append(group.members, group.count, channel);
        Copy(first, channel);
    }
    DropPending();
    shiftStartState = CurrentButtonState();
}

// The first pending channel (the current one, when grouping started from
// it) gives its curve to the others.
void ChannelGrouping::PendingFormGroup(ChannelGroup& group, int32_t shown)
{
    group = ChannelGroup{};
    for (int32_t i = 0; i < Listed(pendingCount); ++i) {
        const int32_t channel = pendingChannels[i];
        Append(group.members, group.count, channel);
        if (i > 0)
            Copy(group.members[0], channel);
        Show(channel, shown);
    }
    DropPending();
    shiftStartState = CurrentButtonState();
}

void ChannelGrouping::DropPending()
{
    std::fill(std::begin(pendingChannels), std::end(pendingChannels), -1);
    pendingCount = 0;
}

bool ChannelGrouping::IsPending(int32_t channel) const
{
    return Lists(pendingChannels, pendingCount, channel);
}

int32_t ChannelGrouping::CurrentButtonState() const
{
    const int32_t current = port_.CurrentChannel();
    return IsChannel(current) ? Shown(current) : button::kNormal;
}

}  // namespace velmora
