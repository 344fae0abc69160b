#pragma once

// The channel grouping and the band selection over a real effect, with no
// window: the model is the effect's editor seam (so the effect's routines and
// loaders reach it as they reach the editor), six button states and thirty
// knob frames stand in for the widgets, and the editor's curve commands are
// done as the editor's handlers do them. Used by the property test and the
// loader fuzz target.

#include <string>
#include <utility>
#include <vector>

#include "editor/band_selection.h"
#include "editor/grouping.h"
#include "shell/plugin.h"

namespace velmora::testing {

// Empty when every invariant holds between the grouping, the effect, the
// six buttons' states and the thirty knob frames, else what broke: the lists
// well formed and disjoint, each button showing exactly what the lists and
// the effect say, the band selection exactly the marked knobs.
std::vector<std::string> BrokenGroupingInvariants(const ChannelGrouping& grouping, const PlugIn& effect,
                                                  const int32_t (&buttons)[kChannelCount],
                                                  const int32_t (&knobFrames)[kBandCount]);
// The members of a group share one curve.
bool SharesOneCurve(const PlugIn& effect, const ChannelGroup& group);

class GroupingModel final : public NoEditor, public ChannelButtonsPort, public KnobMarksPort {
public:
    explicit GroupingModel(PlugIn& effect);
    ~GroupingModel();
    GroupingModel(const GroupingModel&) = delete;
    GroupingModel& operator=(const GroupingModel&) = delete;

    // The editor's commands that change curves, with their designs.
    void MoveBand(int32_t band, double gainDb);
    void ChoosePreset(int32_t slot);
    void Flatten();
    void DragKnob(int32_t band, bool pressed);

    std::vector<std::string> BrokenInvariants() const
    {
        return BrokenGroupingInvariants(grouping, effect_, buttons, knobFrames);
    }
    bool SharesOneCurve(const ChannelGroup& group) const { return testing::SharesOneCurve(effect_, group); }

    ChannelGrouping grouping{*this, *this};
    int32_t buttons[kChannelCount] = {};
    int32_t knobFrames[kBandCount] = {};
    std::vector<std::pair<int32_t, int32_t>> copies;
    std::vector<int32_t> selected;
    int repaints = 0;

    // ChannelButtonsPort
    int32_t CurrentChannel() const override { return effect_.currentIndex; }
    int32_t ChannelBypass(int32_t channel) const override { return effect_.channels[channel].channelBypass; }
    void SetChannelBypass(int32_t channel, int32_t on) override { effect_.channels[channel].channelBypass = on; }
    int32_t ButtonState(int32_t channel) const override { return buttons[channel]; }
    int32_t ButtonStateCount(int32_t) const override { return kButtonFrames; }
    void ShowButtonState(int32_t channel, int32_t state) override;
    void CopyChannelCurve(const EditorSeam::Access& held, int32_t from, int32_t to) override;
    void DesignChannel(int32_t channel) override { effect_.DesignChannels(channel); }
    void SelectChannel(int32_t channel) override;
    void RepaintGraph() override { ++repaints; }

    // KnobMarksPort
    int32_t KnobFrame(int32_t band) const override { return knobFrames[band]; }
    int32_t KnobFrameCount(int32_t) const override { return kKnobFrames; }
    void ShowKnobFrame(int32_t band, int32_t frame) override { knobFrames[band] = frame; }

    // EditorSeam: the button calls reach the model; the rest shows nothing,
    // as with no editor.
    bool IsGroupEditing() override { return grouping.groupMode != 0; }
    int ChannelButtonStateCount(int) override { return kButtonFrames; }
    void SetChannelButtonState(int channel, int32_t state) override { ShowButtonState(channel, state); }
    void RefreshChannelButtons() override { grouping.RefreshChannelButtons(); }

    static constexpr int32_t kButtonFrames = 6;
    static constexpr int32_t kKnobFrames = 2;

private:
    void Design(int32_t result);

    PlugIn& effect_;
};

}  // namespace velmora::testing
