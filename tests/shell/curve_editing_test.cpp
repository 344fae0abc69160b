// Curve changes under channel groups, band linking and the band selection.

#include <cmath>
#include <limits>

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

// Sets up groups, band selections and presets directly in the state, so that each test goes
// through the effect only for the edit it checks.
class CurveEditing : public EffectFixture {
protected:
    void Group(ChannelGroup& group, std::initializer_list<int32_t> members)
    {
        group = ChannelGroup{};
        for (int32_t member : members)
            group.members[group.count++] = member;
    }
    // The access is held in a variable, so the selection is replaced under a single lock.
    void Select(std::initializer_list<int32_t> bands)
    {
        const EditorSeam::Access state = editor.Lock();
        BandSelection& selection = state->selection;
        selection = BandSelection{};
        for (int32_t band : bands)
            selection.bands[selection.count++] = band;
    }
    // Preset i is flat at gain i, so any copied band tells which preset it came from.
    void FillPresets(int count)
    {
        EmptyPresetTable(effect->presets);
        for (int i = 0; i < count; ++i) {
            effect->presets[i].curve = new EqCurve{};
            effect->presets[i].curve->fill(static_cast<double>(i));
        }
        effect->presetCount = count;
    }
    EqCurve& Curve(int channel) { return effect->channels[channel].curve; }
};

TEST_F(CurveEditing, BandGainReachesEveryGroupMember)
{
    // The temporary from Lock lives until the end of the statement, so the access lasts while
    // Group writes.
    Group(editor.Lock()->groupA, {0, 2});
    effect->channels[0].presetIndex = 1;
    effect->channels[2].presetIndex = 1;
    // An edit that reaches a group returns 4; a channel on its own returns 3, and an edit that
    // changes nothing returns 0.
    EXPECT_EQ(effect->SetBandGain(2, 5, 6.0), 4);
    EXPECT_EQ(Curve(0)[5], 6.0);
    EXPECT_EQ(Curve(2)[5], 6.0);
    EXPECT_EQ(Curve(1)[5], 0.0);
    EXPECT_EQ(effect->channels[0].dirty, 1);
    EXPECT_EQ(effect->channels[2].dirty, 1);
    // -99 is the index of a channel without a preset.
    EXPECT_EQ(effect->channels[2].presetIndex, -99);
    EXPECT_EQ(effect->channels[0].presetIndex, 1) << "only the edited channel leaves its preset";
    EXPECT_TRUE(Notified().empty()) << "the editor notifies for band moves";
}

TEST_F(CurveEditing, ALoneChannelGivesResultThree)
{
    EXPECT_EQ(effect->SetBandGain(3, 0, -2.0), 3);
    EXPECT_EQ(effect->SetBandGain(3, 0, -2.0), 0) << "unchanged value";
    EXPECT_EQ(effect->SetBandGain(3, 30, 1.0), 0) << "band outside the table";
    EXPECT_EQ(effect->SetBandGain(6, 0, 1.0), 0) << "channel outside the table";
}

TEST_F(CurveEditing, AChannelInBothGroupsFollowsGroupA)
{
    Group(editor.Lock()->groupA, {1, 4});
    Group(editor.Lock()->groupB, {4, 5});
    // Channel 4 is in both groups: channel 1 from group A follows the edit, while channel 5 from
    // group B stays flat.
    effect->SetBandGain(4, 10, 3.0);
    EXPECT_EQ(Curve(1)[10], 3.0);
    EXPECT_EQ(Curve(5)[10], 0.0);
}

TEST_F(CurveEditing, LinkedCurveShiftsWholeAndStopsAfterTheFirstDifference)
{
    effect->SetLinkBands(1);
    double values[30] = {};
    values[3] = 4.0;
    values[10] = 9.0;  // never looked at
    // Band 3 is the first to differ, by 4.0, and that difference is added to all 30 bands. The 9.0
    // in band 10 has no effect.
    EXPECT_EQ(effect->SetCurve(values, 0), 3);
    for (double gain : Curve(0))
        EXPECT_EQ(gain, 4.0);
}

TEST_F(CurveEditing, LinkedShiftClampsEachBand)
{
    effect->SetLinkBands(1);
    Curve(0)[7] = 16.0;
    effect->SetBandGain(0, 0, 4.0);
    // The shift of 4.0 would take band 7 to 20.0; the limit of 18.0 applies to each band alone, so
    // the others still get the full shift.
    EXPECT_EQ(Curve(0)[7], 18.0);
    EXPECT_EQ(Curve(0)[0], 4.0);
    EXPECT_EQ(Curve(0)[29], 4.0);
}

TEST_F(CurveEditing, LinkedShiftTowardsNaNStoresZero)
{
    effect->SetLinkBands(1);
    Curve(0).fill(2.0);
    // The difference to NaN is NaN, and so is every shifted gain; each is stored as 0.0 instead of
    // keeping its old 2.0.
    effect->SetBandGain(0, 4, std::numeric_limits<double>::quiet_NaN());
    for (double gain : Curve(0))
        EXPECT_EQ(gain, 0.0);
}

TEST_F(CurveEditing, AWholeCurveIsWrittenAsGivenWhateverBandsAreSelected)
{
    Select({2, 3, 4});
    double values[30];
    // Gains rise from -7.0 in half steps, so every band has a value of its own and a shifted or
    // skipped band would be noticed.
    for (int band = 0; band < 30; ++band)
        values[band] = band * 0.5 - 7.0;
    values[29] = 25.0;
    EXPECT_EQ(effect->SetCurve(values, 0), 3);
    for (int band = 0; band < 29; ++band)
        EXPECT_EQ(Curve(0)[static_cast<size_t>(band)], values[band]) << band;
    EXPECT_EQ(Curve(0)[29], 18.0) << "still clamped";
    // Band 3 goes from -5.5 to 0.0, a shift of 5.5, which takes selected band 2 from -6.0 to -0.5
    // and band 4 from -5.0 to 0.5.
    EXPECT_EQ(effect->SetBandGain(0, 3, 0.0), 3);
    EXPECT_EQ(Curve(0)[2], values[2] - values[3]) << "a band-gain edit still moves the selection";
    EXPECT_EQ(Curve(0)[4], values[4] - values[3]);
}

TEST_F(CurveEditing, IdenticalCurveChangesNothing)
{
    Curve(0)[2] = 1.5;
    double values[30] = {};
    values[2] = 1.5;
    // With no difference the call ends without marking the channel dirty or telling the host.
    EXPECT_EQ(effect->SetCurve(values, 0), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(effect->channels[0].dirty, 0);
}

TEST_F(CurveEditing, CurveOfTheCurrentChannelNotifiesPresetThenCurve)
{
    double values[30] = {};
    values[0] = 1.0;
    effect->SetCurve(values, 0);
    // Channel 0 is the current one here; the order matters, the preset notice 6 comes before the
    // curve notice 7.
    EXPECT_EQ(Notified(), (std::vector<intptr_t>{6, 7}));
    ClearCalls();
    effect->SetCurve(values, 3);
    EXPECT_TRUE(Notified().empty()) << "another channel is not reported";
}

TEST_F(CurveEditing, StoredGains)
{
    // Gains are limited to -18.0 and 18.0, infinity included, while NaN and denormal numbers
    // become 0.0. An ordinary value such as -7.25 is kept exactly.
    const struct {
        double requested, stored;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {25.0, 18.0},
        {-1e9, -18.0},
        {std::numeric_limits<double>::infinity(), 18.0},
        {std::numeric_limits<double>::denorm_min(), 0.0},
        {-7.25, -7.25},
    };
    for (const auto& c : cases) {
        effect->SetBand(0, 12, c.requested);
        EXPECT_EQ(Curve(0)[12], c.stored) << c.requested;
    }
}

TEST_F(CurveEditing, SelectedBandsMoveTogether)
{
    Select({3, 7, 9});
    // Moving band 7 by 2.0 would take this one to 19.0, so it stops at 18.0. Band 8 lies between
    // selected bands but is not selected itself, and stays.
    Curve(0)[9] = 17.0;
    effect->SetBandGain(0, 7, 2.0);
    EXPECT_EQ(Curve(0)[3], 2.0);
    EXPECT_EQ(Curve(0)[7], 2.0);
    EXPECT_EQ(Curve(0)[9], 18.0);
    EXPECT_EQ(Curve(0)[8], 0.0);
}

TEST_F(CurveEditing, PresetSelectionClampsAndCopies)
{
    FillPresets(6);
    Group(editor.Lock()->groupA, {0, 1});
    effect->channels[1].presetIndex = 2;
    // Index 9 is beyond the six presets and becomes 5, the last one, whose curve is flat at 5.0.
    // The group's other channel gets the curve too.
    EXPECT_EQ(effect->SelectPreset(9, 0), 4);
    EXPECT_EQ(effect->channels[0].presetIndex, 5);
    EXPECT_EQ(effect->channels[1].presetIndex, 2) << "only the chosen channel's index changes";
    EXPECT_EQ(Curve(0)[0], 5.0);
    EXPECT_EQ(Curve(1)[29], 5.0);
    EXPECT_EQ(Notified(), (std::vector<intptr_t>{6, 7}));

    ClearCalls();
    EXPECT_EQ(effect->SelectPreset(5, 0), 0) << "already selected";
    EXPECT_TRUE(calls.empty());
}

TEST_F(CurveEditing, NoPresetKeepsTheCurve)
{
    FillPresets(2);
    effect->SelectPreset(1, 0);
    // Only the link to the preset is dropped: the gains copied from preset 1 stay, and the result
    // is 0 although the index changed.
    EXPECT_EQ(effect->SelectPreset(-99, 0), 0);
    EXPECT_EQ(effect->channels[0].presetIndex, -99);
    EXPECT_EQ(Curve(0)[0], 1.0);
}

TEST_F(CurveEditing, PresetWithAnEmptyTableChangesNothing)
{
    FillPresets(0);
    // With no presets there is no last index to fall back to, so the channel ends up without one
    // and keeps its curve.
    EXPECT_EQ(effect->SelectPreset(3, 0), 0);
    EXPECT_EQ(effect->channels[0].presetIndex, -99);
}

TEST_F(CurveEditing, FlatteningAFlatCurveStillMarksDirty)
{
    Group(editor.Lock()->groupB, {2, 3});
    effect->channels[3].presetIndex = 4;
    // Unlike SetCurve with identical values, flattening does not look for a difference first, so
    // both group members are marked dirty although nothing moved.
    EXPECT_EQ(effect->FlattenCurve(2), 4);
    EXPECT_EQ(effect->channels[2].dirty, 1);
    EXPECT_EQ(effect->channels[3].dirty, 1);
    EXPECT_EQ(effect->channels[3].presetIndex, -99) << "every target leaves its preset";
    EXPECT_TRUE(Notified().empty()) << "channel 2 is not current";
}

TEST_F(CurveEditing, HostWritesOfPresetCurveAndFlatRedesign)
{
    double values[30] = {};
    values[16] = 12.0;
    // Takes the host's route instead of calling SetCurve. The filter is designed within the call,
    // which clears dirty, and the editor is told of the curve before it is asked to refresh
    // channel 0.
    effect->SetParameter(parameter::kCurve, values, 0);
    EXPECT_EQ(Curve(0)[16], 12.0);
    EXPECT_EQ(effect->channels[0].dirty, 0) << "designed right away";
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"curve", "refresh 0"}));

    // Needs no value, so a null pointer is passed; the request alone resets the curve.
    effect->SetParameter(parameter::kFlatten, nullptr, 0);
    EXPECT_EQ(Curve(0)[16], 0.0);
}

}  // namespace
}  // namespace velmora::testing
