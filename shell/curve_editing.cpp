// Curve changes: presets, whole curves, single bands and flattening, under
// the channel groups, band linking and the editor's band selection. These
// routines only edit curves and mark channels dirty; callers redesign.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "dsp/primitives.h"
#include "presets/gain_limits.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

namespace {

// A stored gain: within the limits, and neither NaN nor a positive denormal.
double StoredGain(double gainDb)
{
    // A NaN passes through std::clamp because its comparisons are false, so the NaN test has to
    // follow; an infinite gain comes out as the limit.
    const double clamped = std::clamp(gainDb, -kBandGainLimitDb, kBandGainLimitDb);
    if (std::isnan(clamped) || (clamped > 0 && clamped < DBL_MIN))
        return 0.0;
    return clamped;
}

bool IsChannel(int32_t channel)
{
    return channel >= 0 && channel < kChannelCount;
}

bool IsMember(const ChannelGroup& group, int32_t channel)
{
    const int32_t count = std::clamp(group.count, 0, kChannelCount);
    return std::find(group.members, group.members + count, channel) != group.members + count;
}
}  // namespace

// Lists the channels an edit must reach: the members of the channel's group, or the channel alone.
// Group A wins when both groups hold the channel. Member numbers outside the channel range are
// dropped, but a lone channel is passed on unchecked, so callers test it first. They also hold the
// editor lock, since the groups are read here.
int PlugIn::CurveTargets(const EditorState& state, int32_t channel, int32_t (&targets)[kChannelCount],
                         bool* grouped) const
{
    const ChannelGroup* group = nullptr;
    if (IsMember(state.groupA, channel))
        group = &state.groupA;
    else if (IsMember(state.groupB, channel))
        group = &state.groupB;
    *grouped = group != nullptr;
    if (group == nullptr) {
        targets[0] = channel;
        return 1;
    }
    int count = 0;
    for (int32_t i = 0; i < std::clamp(group->count, 0, kChannelCount); ++i)
        if (IsChannel(group->members[i]))
            targets[count++] = group->members[i];
    return count;
}

void PlugIn::NotifyCurveOf(int32_t channel)
{
    if (channel != currentIndex)
        return;
    Notify(parameter::kPreset);
    Notify(parameter::kCurve);
}

EqCurve PlugIn::CurveOf(int32_t channel) const
{
    if (!IsChannel(channel))
        return EqCurve{};
    // The curve is copied out before the lock is released, so the caller never sees one that
    // another lock holder is halfway through writing.
    const EditorSeam::Access held = editor->Lock();
    return channels[channel].curve;
}

int32_t PlugIn::PresetIndexOf(int32_t channel) const
{
    if (!IsChannel(channel))
        return kNoPreset;
    const EditorSeam::Access held = editor->Lock();
    return channels[channel].presetIndex;
}

// Moves the whole curve so that `band` reaches gainDb, then clamps; a NaN
// target would poison every band, so NaN results are stored as 0.
void PlugIn::LinkShift(int32_t channel, int32_t band, double gainDb)
{
    EqCurve& curve = channels[channel].curve;
    // The distance is taken before any band moves. Raising a band from 2 to 5 adds 3 to the whole
    // curve; bands that reach the limit stop there, so shifting back need not restore the old
    // shape.
    const double shift = gainDb - curve[static_cast<size_t>(band)];
    VecAddConstInPlace(shift, curve.data(), kBandCount);
    VecClampInPlace(curve.data(), kBandCount, kBandGainLimitDb);
    for (double& gain : curve)
        if (std::isnan(gain))
            gain = 0.0;
}

void PlugIn::SetBand(int32_t channel, int32_t band, double gainDb)
{
    if (!IsChannel(channel) || band < 0 || band >= kBandCount)
        return;
    // Only the band selection applies here; groups, linking, the dirty flag and the preset number
    // are left alone, unlike in SetBandGain.
    const EditorSeam::Access state = editor->Lock();
    SetBandOf(state->selection, channel, band, gainDb);
}

void PlugIn::SetBandOf(const BandSelection& selection, int32_t channel, int32_t band, double gainDb)
{
    EqCurve& curve = channels[channel].curve;
    if (selection.count <= 1) {
        curve[static_cast<size_t>(band)] = StoredGain(gainDb);
        return;
    }
    // Measured before the loop, because the loop may overwrite this band. With the band at 1 and a
    // target of 4, each selected band rises by 3 from its own gain. Out-of-range entries in the
    // selection are skipped.
    const double shift = gainDb - curve[static_cast<size_t>(band)];
    for (int32_t i = 0; i < std::min(selection.count, kBandCount); ++i) {
        const int32_t selected = selection.bands[i];
        if (selected >= 0 && selected < kBandCount)
            curve[static_cast<size_t>(selected)] = StoredGain(curve[static_cast<size_t>(selected)] + shift);
    }
}

// Each routine picks its targets and writes their curves in one hold of the
// editor-side lock, so a group changed or loaded meanwhile is never half
// applied; the host hears of the change once the lock is released.
int32_t PlugIn::SelectPreset(int32_t preset, int32_t channel)
{
    if (!IsChannel(channel))
        return redesign::kNone;
    int32_t result = redesign::kNone;
    {
        const EditorSeam::Access state = editor->Lock();
        if (preset == channels[channel].presetIndex)
            return redesign::kNone;
        if (preset != kNoPreset && presetCount <= 0)
            return redesign::kNone;
        // Choosing no preset only forgets the number: the curve stays, no redesign is asked for,
        // but the host is still notified.
        if (preset == kNoPreset)
            channels[channel].presetIndex = kNoPreset;
        else
            result = ApplyPreset(*state, preset, channel);
    }
    NotifyCurveOf(channel);
    return result;
}

// With an empty table there is nothing to select; the caller has seen to it.
int32_t PlugIn::ApplyPreset(const EditorState& state, int32_t preset, int32_t channel)
{
    // An empty table would make the upper bound -1, below the lower one, which std::clamp does not
    // allow. With 10 presets, a request for 12 selects slot 9.
    const int32_t slot = std::clamp(preset, 0, presetCount - 1);
    channels[channel].presetIndex = slot;
    int32_t targets[kChannelCount];
    bool grouped = false;
    const int count = CurveTargets(state, channel, targets, &grouped);
    const EqCurve* source = presets[slot].curve;
    for (int t = 0; t < count; ++t) {
        ChannelState& target = channels[targets[t]];
        target.dirty = 1;
        for (int band = 0; band < kBandCount; ++band)
            target.curve[static_cast<size_t>(band)] =
                source != nullptr ? StoredGain((*source)[static_cast<size_t>(band)]) : 0.0;
    }
    return grouped ? redesign::kAllChannels : redesign::kCurrentChannel;
}

int32_t PlugIn::SetCurve(const double* values, int32_t channel)
{
    if (values == nullptr || !IsChannel(channel))
        return redesign::kNone;
    int32_t result = redesign::kNone;
    {
        const EditorSeam::Access state = editor->Lock();
        int32_t targets[kChannelCount];
        bool grouped = false;
        const int count = CurveTargets(*state, channel, targets, &grouped);
        for (int band = 0; band < kBandCount; ++band) {
            // Bands that already match are skipped, so an identical curve changes nothing and
            // keeps its preset. The test looks at this channel only: in a group without linking,
            // the other members keep their own gains in the skipped bands.
            if (values[band] == channels[channel].curve[static_cast<size_t>(band)])
                continue;
            channels[channel].presetIndex = kNoPreset;
            // A whole curve is written as given: the editor's band selection
            // belongs to band-gain edits only.
            for (int t = 0; t < count; ++t) {
                ChannelState& target = channels[targets[t]];
                target.dirty = 1;
                if (linkBands == 1)
                    LinkShift(targets[t], band, values[band]);
                else
                    target.curve[static_cast<size_t>(band)] = StoredGain(values[band]);
            }
            result = grouped ? redesign::kAllChannels : redesign::kCurrentChannel;
            // With linking, the first differing band moves the whole curve and the remaining
            // values are ignored: 0, 0, 0 given 0, 3, 5 becomes 3, 3, 3.
            if (linkBands == 1)
                break;
        }
    }
    if (result != redesign::kNone)
        NotifyCurveOf(channel);
    return result;
}

void PlugIn::LoadCurve(int32_t channel, const EqCurve& curve)
{
    if (!IsChannel(channel))
        return;
    bool changed = false;
    {
        const EditorSeam::Access held = editor->Lock();
        changed = StoreCurve(channel, curve);
    }
    if (changed)
        NotifyCurveOf(channel);
}

bool PlugIn::StoreCurve(int32_t channel, const EqCurve& curve)
{
    ChannelState& target = channels[channel];
    // Compares the values as given, before StoredGain limits them, so a curve holding a NaN or a
    // gain beyond the limit counts as a change each time. The caller holds the lock and has
    // checked the channel.
    if (curve == target.curve)
        return false;
    for (size_t band = 0; band < target.curve.size(); ++band)
        target.curve[band] = StoredGain(curve[band]);
    target.dirty = 1;
    return true;
}

int32_t PlugIn::UsedPresetOrNone(int32_t presetIndex) const
{
    return presetIndex >= 0 && presetIndex < presetCount ? presetIndex : kNoPreset;
}

int32_t PlugIn::SetBandGain(int32_t channel, int32_t band, double gainDb)
{
    if (!IsChannel(channel) || band < 0 || band >= kBandCount)
        return redesign::kNone;
    const EditorSeam::Access state = editor->Lock();
    if (gainDb == channels[channel].curve[static_cast<size_t>(band)])
        return redesign::kNone;
    channels[channel].presetIndex = kNoPreset;
    int32_t targets[kChannelCount];
    bool grouped = false;
    const int count = CurveTargets(*state, channel, targets, &grouped);
    for (int t = 0; t < count; ++t) {
        channels[targets[t]].dirty = 1;
        // Linking takes precedence over the band selection. Each target works out its own shift,
        // so for a gain of 5 a channel at 2 moves by 3 and one at 4 by 1, and each keeps its own
        // shape up to the limits.
        if (linkBands == 1)
            LinkShift(targets[t], band, gainDb);
        else
            SetBandOf(state->selection, targets[t], band, gainDb);
    }
    return grouped ? redesign::kAllChannels : redesign::kCurrentChannel;
}

int32_t PlugIn::FlattenCurve(int32_t channel)
{
    if (!IsChannel(channel))
        return redesign::kNone;
    bool grouped = false;
    {
        const EditorSeam::Access state = editor->Lock();
        int32_t targets[kChannelCount];
        const int count = CurveTargets(*state, channel, targets, &grouped);
        for (int t = 0; t < count; ++t) {
            ChannelState& target = channels[targets[t]];
            target.dirty = 1;
            // Each flattened channel loses its preset number, whereas ApplyPreset and SetBandGain
            // change only that of the channel they were called for. There is no test for an
            // already flat curve, so a redesign is asked for either way.
            target.presetIndex = kNoPreset;
            target.curve.fill(0.0);
        }
    }
    NotifyCurveOf(channel);
    return grouped ? redesign::kAllChannels : redesign::kCurrentChannel;
}

}  // namespace velmora
