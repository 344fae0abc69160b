#pragma once

// Channel groups gathered with SHIFT held on the channel buttons: the state
// behind the gestures and the buttons' states that show it, with no window of
// its own. The editor drives it from its handlers; the groups themselves are
// the editor-side state that the effect's curve routines obey.

#include <cstdint>

#include "engine/relaxed.h"
#include "shell/editor_seam.h"

namespace velmora {

class PlugIn;

// Channel `to` gets channel `from`'s curve (30 gains) and preset index, is
// marked dirty and alone is designed with the active algorithm. No host
// notification.
void CopyChannelCurve(PlugIn& effect, int32_t from, int32_t to);
// The copy alone, by a caller that holds the effect's editor-side lock (the
// access shows it); `to` is left dirty for the caller to design once it has
// let go. False when nothing was copied (a channel outside 0..5, or from and
// to the same).
bool CopyChannelCurveHeld(PlugIn& effect, const EditorSeam::Access& held, int32_t from, int32_t to);

// What the gestures read and change outside the groups: the effect's current
// channel and channel-bypass flags, the six buttons, and the curves.
class ChannelButtonsPort {
public:
    virtual int32_t CurrentChannel() const = 0;  // 0..5
    virtual int32_t ChannelBypass(int32_t channel) const = 0;
    // No host notification.
    virtual void SetChannelBypass(int32_t channel, int32_t on) = 0;
    virtual int32_t ButtonState(int32_t channel) const = 0;
    virtual int32_t ButtonStateCount(int32_t channel) const = 0;
    // The button shows state (and is redrawn) when it differs from the present
    // one and the strip has that many frames; otherwise nothing changes.
    virtual void ShowButtonState(int32_t channel, int32_t state) = 0;
    // Channel `to` takes `from`'s curve and preset index while the
    // editor-side lock is held (the access shows it)...
    virtual void CopyChannelCurve(const EditorSeam::Access& held, int32_t from, int32_t to) = 0;
    // ...and is designed alone once the lock is released.
    virtual void DesignChannel(int32_t channel) = 0;
    // The channel becomes current (the effect's routine, with its notices),
    // the sliders follow its curve and the display shows its curves.
    virtual void SelectChannel(int32_t channel) = 0;
    // The display's graph drawn again and shown at once.
    virtual void RepaintGraph() = 0;

protected:
    ChannelButtonsPort() = default;
    ChannelButtonsPort(const ChannelButtonsPort&) = default;
    ChannelButtonsPort& operator=(const ChannelButtonsPort&) = default;
    ~ChannelButtonsPort() = default;
};

// Invariants kept by every operation: a channel is in at most one of group A,
// group B and the pending list; entries beyond a count are -1. While grouping,
// a button shows 1 for a member of group A, 2 for group B, 3 for a pending
// channel and 0 otherwise; outside grouping 3 or 4 for the current channel
// (4 with its equalizer off), 5 for another channel whose equalizer is off,
// else 0.
//
// Host threads load and edit the groups meanwhile. Each operation works on
// them, and copies the curves a change of group calls for, in one hold of
// the seam's lock; what it shows, designs and selects waits until the lock
// is released, since those draw windows and call the host.
class ChannelGrouping {
public:
    ChannelGrouping(EditorSeam& seam, ChannelButtonsPort& port) : seam_(seam), port_(port) {}
    ChannelGrouping(const ChannelGrouping&) = delete;
    ChannelGrouping& operator=(const ChannelGrouping&) = delete;
    ~ChannelGrouping() = default;

    // The six buttons from the effect and the groups, for the present mode.
    // While grouping it first drops from the pending list any channel that a
    // load has just put in a group.
    void RefreshChannelButtons();
    void EnterGrouping();
    // The groups stay; only the pending list is dropped.
    void LeaveGrouping();

    // SHIFT on the editor window itself.
    void OnShiftDownOnEditor();
    void OnShiftUpOnEditor();
    // WN_SHIFTDOWN / WN_SHIFTUP from a widget; band sliders start the band
    // selection instead of grouping.
    void OnShiftDownFromWidget(bool fromBandSlider);
    void OnShiftUpFromWidget();
    // A channel button or band slider (WN_FOCUSLOST), or the editor window,
    // lost the focus; moving it to another channel button keeps grouping.
    void OnFocusLost(bool nowOnChannelButton);
    // WN_CLICKED from channel button `channel` (0..5; others are ignored).
    void OnChannelButtonClicked(int32_t channel);

    // The groups and the band selection as they stand now.
    EditorState Snapshot() const { return seam_.Snapshot(); }

    // The effect's routines ask for it from host threads too.
    Relaxed<int32_t> groupMode = 0;
    int32_t bandSelectMode = 0;
    int32_t pendingChannels[kChannelCount] = {-1, -1, -1, -1, -1, -1};
    int32_t pendingCount = 0;
    // The current channel's button when grouping began or the groups last
    // changed from the pending list: 1 or 2 means clicks add to that group.
    int32_t shiftStartState = 0;

private:
    // What one operation leaves for after the lock: the buttons' last states,
    // the channels given a curve, a channel made current, the graph redrawn.
    struct Deferred {
        int32_t shown[kChannelCount] = {-1, -1, -1, -1, -1, -1};
        int32_t copied[kChannelCount * 2] = {};
        int32_t copiedCount = 0;
        int32_t selected = -1;
        bool repaint = false;
    };
    // Runs `step` with the state held, then does what it deferred.
    template <typename Step>
    void Run(Step step);
    void Finish(const Deferred& deferred);
    // The button as the operation leaves it so far.
    int32_t Shown(int32_t channel) const;
    void Show(int32_t channel, int32_t state);
    void Copy(int32_t from, int32_t to);

    void RefreshHeld();
    void EnterHeld();
    void LeaveHeld();
    void RefreshOutsideGrouping();
    void RefreshWhileGrouping();
    void DropPendingGroupMembers();
    void ClickOutsideGrouping(int32_t channel);
    void ClickWithoutPending(int32_t channel, int32_t shown);
    void ClickWithPending(int32_t channel, int32_t shown);
    void LeaveGroup(ChannelGroup& group, int32_t channel);
    void DissolveSingleMember(ChannelGroup& group);
    void JoinGroup(ChannelGroup& group, int32_t channel, int32_t shown);
    void PendingJoinGroup(ChannelGroup& group, int32_t shown);
    void PendingFormGroup(ChannelGroup& group, int32_t shown);
    void DropPending();
    bool IsPending(int32_t channel) const;
    int32_t CurrentButtonState() const;

    EditorSeam& seam_;
    ChannelButtonsPort& port_;
    // While an operation runs: the held state and what it defers.
    EditorState* state_ = nullptr;
    const EditorSeam::Access* held_ = nullptr;
    Deferred* deferred_ = nullptr;
};

}  // namespace velmora
