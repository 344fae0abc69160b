// Setup files written and read by the effect: the round trip, the order in
// which a load reaches the routines, partial and foreign files.

#include <cstdio>
#include <cstring>

#include "tests/support/temp_folder.h"
#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

// The folder is a member, so each test writes into one of its own, and it goes with the fixture
// object.
class SetupFileIo : public EffectFixture {
protected:
    // Sets recognisable values in both the effect and the editor. Some go through the setters and
    // some straight into the fields. The edited curve belongs to channel 4 while channel 3 is
    // current, so the tests also see whether a channel that is not the current one is stored.
    void Change()
    {
        effect->SetCurrentChannel(3);
        effect->SetAlgorithm(1);
        effect->SetFirResolution(1024);
        effect->channels[4].curve[9] = -6.5;
        effect->channels[4].presetIndex = 2;
        effect->channels[1].channelBypass = 1;
        effect->SetBypass(1);
        effect->SetLinkBands(1);
        effect->highCut = 1;
        effect->SetMasterGain(-4.5);
        editor.Lock()->displaySwitches[1] = 1;
        editor.Lock()->groupA.count = 2;
        editor.Lock()->groupA.members[0] = 0;
        editor.Lock()->groupA.members[1] = 5;
        effect->SetFftFloor(-120);
    }
    TempFolder folder;
};

TEST_F(SetupFileIo, RoundTripRestoresTheWholeSetting)
{
    Change();
    const std::string path = folder.Path("mix");
    ASSERT_TRUE(effect->SaveSetupTo(path.c_str()));
    const auto bytes = ReadBytes(path + ".dat");
    ASSERT_EQ(bytes.size(), 1640u) << "saved with .dat appended";

    // The switches are noted before the editor is reset, because Change sets only switch 1 and the
    // other three keep whatever they held before.
    const int32_t savedSwitches[4] = {editor.Snapshot().displaySwitches[0], editor.Snapshot().displaySwitches[1],
                                      editor.Snapshot().displaySwitches[2], editor.Snapshot().displaySwitches[3]};
    *editor.Lock() = EditorState{};
    // Forced to 0, whatever a default EditorState holds, so that the 1 expected after the load can
    // only come from the file.
    editor.Lock()->displaySwitches[1] = 0;
    Remake();
    ASSERT_TRUE(effect->LoadSetupFrom((path + ".dat").c_str()));
    EXPECT_EQ(effect->currentChannel, 3);
    EXPECT_EQ(effect->algorithm, 1);
    EXPECT_EQ(effect->firLength, 1024);
    EXPECT_EQ(effect->channels[4].curve[9], -6.5);
    EXPECT_EQ(effect->channels[4].presetIndex, 2);
    EXPECT_EQ(effect->channels[1].channelBypass, 1);
    EXPECT_EQ(effect->bypass, 1);
    EXPECT_EQ(effect->linkBands, 1);
    EXPECT_EQ(effect->highCut, 1);
    // Change set highCut but not lowCut, so a 0 here shows that the two flags are not read from
    // each other's place.
    EXPECT_EQ(effect->lowCut, 0);
    EXPECT_EQ(effect->masterGainDb, -4.5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(editor.Snapshot().displaySwitches[i], savedSwitches[i]) << i;
    EXPECT_EQ(editor.Snapshot().groupA.count, 2);
    EXPECT_EQ(editor.Snapshot().groupA.members[1], 5);
    EXPECT_EQ(effect->fftFloorDb, -120);
    for (const ChannelState& channel : effect->channels)
        EXPECT_EQ(channel.dirty, 0) << "designed after the load";

    // Saved again, the file is byte for byte the same.
    const std::string again = folder.Path("again.dat");
    ASSERT_TRUE(effect->SaveSetupTo(again.c_str()));
    EXPECT_EQ(ReadBytes(again), bytes);
}

// Saved and loaded back, every curve is what it was, whatever groups, link
// and band selection are in force when the file is read.
TEST_F(SetupFileIo, ALoadWritesTheCurvesAsSaved)
{
    // Channel c climbs from -3 in steps of (c + 1) * 0.25 and starts again every 7 bands: band 6
    // is -1.5 in channel 0 and 6.0 in channel 5. The values are multiples of 0.25, which a double
    // holds exactly, so comparing for equality is sound.
    for (int c = 0; c < 6; ++c)
        for (int band = 0; band < 30; ++band)
            effect->channels[c].curve[static_cast<size_t>(band)] = (c + 1) * 0.25 * (band % 7) - 3.0;
    const std::string path = folder.Path("curves.dat");
    ASSERT_TRUE(effect->SaveSetupTo(path.c_str()));
    EqCurve saved[6];
    for (int c = 0; c < 6; ++c) {
        saved[c] = effect->channels[c].curve;
        // No saved curve is flat at 1.0, so a curve that the load left alone would fail the
        // comparison.
        effect->channels[c].curve.fill(1.0);
    }
    effect->SetLinkBands(1);
    // The group joins channels 0, 1 and 4, whose saved curves differ, so a value spread from one
    // member to another during the load would show.
    editor.Lock()->groupA.count = 3;
    editor.Lock()->groupA.members[0] = 0;
    editor.Lock()->groupA.members[1] = 1;
    editor.Lock()->groupA.members[2] = 4;
    editor.Lock()->selection.count = 2;
    editor.Lock()->selection.bands[0] = 3;
    editor.Lock()->selection.bands[1] = 9;
    ASSERT_TRUE(effect->LoadSetupFrom(path.c_str()));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(effect->channels[c].curve, saved[c]) << "channel " << c;
}

TEST_F(SetupFileIo, PresetIndicesAndChannelBypassAreMadeValid)
{
    // The table below expects preset 3 to be accepted, which needs at least four presets.
    ASSERT_GE(effect->presetCount, 4);
    // Starting from the effect's own record leaves the other fields as they are; only two fields
    // per channel vary.
    SetupRecord record = effect->PresentSetup();
    // An index outside 0 to presetCount - 1 becomes -99, and -99 itself stays; presetCount is the
    // first index past the end. Bypass values 2 and 7 become 1 but -1 becomes 0, so being nonzero
    // is not enough to count as on.
    const struct {
        int32_t presetIndex, expectedIndex, channelBypass, expectedBypass;
    } cases[6] = {{60, -99, 2, 1}, {-5, -99, -1, 0}, {-99, -99, 1, 1},
                  {3, 3, 0, 0},    {0, 0, 7, 1},     {effect->presetCount, -99, 0, 0}};
    for (int c = 0; c < 6; ++c) {
        record.channels[c].presetIndex = cases[c].presetIndex;
        record.channels[c].channelBypass = cases[c].channelBypass;
    }
    // Applied directly with no file in between, so a failure here points at ApplySetup and not at
    // reading or writing.
    effect->ApplySetup(record);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(effect->channels[c].presetIndex, cases[c].expectedIndex) << c;
        EXPECT_EQ(effect->channels[c].channelBypass, cases[c].expectedBypass) << c;
    }
}

TEST_F(SetupFileIo, ALoadNotifiesInFileOrder)
{
    Change();
    const std::string path = folder.Path("order.dat");
    ASSERT_TRUE(effect->SaveSetupTo(path.c_str()));
    Remake();
    // The list is compared whole, so a setting notified twice, left out or moved within the load
    // fails the test. Notifications caused by Change must not be in the log any more.
    ASSERT_TRUE(effect->LoadSetupFrom(path.c_str()));
    // channel (4, 6, 7), algorithm 5, resolution 9 (the current channel's
    // curve is unchanged, so no 6, 7 for it), the preset index once more 6,
    // bypass 0, link 2, gain 3, analyser floor 12.
    const std::vector<intptr_t> expected = {4, 6, 7, 5, 9, 6, 0, 2, 3, 12};
    EXPECT_EQ(Notified(), expected);
    const std::vector<std::string>& shown = editor.calls;
    // Only the last two editor calls are pinned; the check on the size keeps the index size() - 2
    // valid.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[shown.size() - 2], "curve") << "the sliders follow the current channel";
    EXPECT_EQ(shown.back(), "refresh 2");
}

TEST_F(SetupFileIo, APartialFileKeepsWhatItDoesNotHold)
{
    Change();
    const std::string path = folder.Path("full.dat");
    ASSERT_TRUE(effect->SaveSetupTo(path.c_str()));
    auto bytes = ReadBytes(path);
    // The cut drops the last 100 of 1640 bytes. The current channel and the curves lie before it,
    // while bypass, the cuts, the master gain and the analyser floor lie behind it.
    bytes.resize(1540);  // ends after the channel data
    const std::string partial = folder.Path("partial.dat");
    WriteBytes(partial, bytes);

    Remake();
    // 7.0 and -60 differ from the -4.5 and -120 in the full file, so the checks tell a kept value
    // from a loaded one.
    effect->SetMasterGain(7.0);
    effect->SetFftFloor(-60);
    ASSERT_TRUE(effect->LoadSetupFrom(partial.c_str()));
    EXPECT_EQ(effect->currentChannel, 3) << "as read";
    EXPECT_EQ(effect->channels[4].curve[9], -6.5);
    EXPECT_EQ(effect->bypass, 0) << "not in the file: as it was";
    EXPECT_EQ(effect->masterGainDb, 7.0);
    EXPECT_EQ(effect->fftFloorDb, -60);
    EXPECT_EQ(effect->highCut, 0);
}

TEST_F(SetupFileIo, ForeignAndMissingFilesChangeNothing)
{
    const std::string foreign = folder.Path("foreign.dat");
    // The file has the full length of a setup file, so it can only be refused for its content and
    // not for being short.
    std::vector<uint8_t> bytes(1640, 0);
    const char magic[] = "KORALIX";
    std::copy(magic, magic + 7, bytes.begin());
    WriteBytes(foreign, bytes);
    EXPECT_FALSE(effect->LoadSetupFrom(foreign.c_str()));
    EXPECT_FALSE(effect->LoadSetupFrom(folder.Path("absent.dat").c_str()));
    EXPECT_FALSE(effect->LoadSetupFrom(""));
    // An applied setting would notify the host, so an empty log shows that each refusal came
    // before anything was applied.
    EXPECT_TRUE(calls.empty());
}

TEST_F(SetupFileIo, OutOfRangeValuesPassThroughTheRoutines)
{
    const std::string path = folder.Path("wild.dat");
    ASSERT_TRUE(effect->SaveSetupTo(path.c_str()));
    auto bytes = ReadBytes(path);
    // Overwrites four bytes in place and does not grow the file, so offset + 4 must stay within
    // the bytes read.
    auto put = [&](size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); };
    put(44, 7);      // algorithm
    put(48, 5000);   // resolution
    // The count claims 9 members, but the loop supplies six, channels 0 to 5 in bytes 1584 to
    // 1607. They are distinct and valid, so the load is expected to end with a count of 6.
    put(1580, 9);    // group A count
    for (int i = 0; i < 6; ++i)
        put(1584 + 4 * static_cast<size_t>(i), i);
    WriteBytes(path, bytes);
    // Values out of range do not make the load fail; they are replaced on the way in. Algorithm 7
    // ends as 0 and resolution 5000 as 8192.
    ASSERT_TRUE(effect->LoadSetupFrom(path.c_str()));
    EXPECT_EQ(effect->algorithm, 0);
    EXPECT_EQ(effect->firLength, 8192);
    EXPECT_EQ(editor.Snapshot().groupA.count, 6);
}

TEST_F(SetupFileIo, ConstructionFillsTheBuiltInPresets)
{
    // Must hold before presets[3] is read below, hence an assertion that ends the test.
    ASSERT_GE(effect->presetCount, 4);
    EXPECT_STREQ(effect->presets[0].name, "Comb Curve");
    EXPECT_STREQ(effect->presets[3].name, "Mid Cut");
    ASSERT_NE(effect->presets[1].curve, nullptr);
}

}  // namespace
}  // namespace velmora::testing
