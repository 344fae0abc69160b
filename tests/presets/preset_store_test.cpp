/*
 * Runs the preset list through loading, saving, renaming and deleting against an in-memory folder,
 * and checks that files, table slots and channels' preset indices stay in step. Slots 0 to 3 hold
 * the built-in curves and user files follow from slot 4, up to 50 slots. PresetStoreTest owns the
 * table, the channels and the count, and the store works on them directly. WatchedLock and
 * RecordingUi show what happens around the lock: shared state changes while it is held, and calls
 * to the window or host come after it is released.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "presets/curve_file.h"
#include "presets/memory_file_system.h"
#include "presets/preset_store.h"

namespace velmora {
namespace {

using Bytes = std::vector<uint8_t>;
using ::testing::ElementsAre;

// Holds the title and text as strings, so a test can compare them after the call that passed the
// pointers has returned.
struct Message {
    MessageOwner owner;
    std::string title;
    std::string text;
};

// The lock the effect hands the store. It knows whether it is held, and
// each time it is taken it runs what a test gives it: a host thread's write
// that got the lock just before the store did.
class WatchedLock final : public PresetLock {
public:
    void lock() override
    {
        // Set before the callback runs, so that the callback acts as a thread already inside the
        // lock. The callback must not take the lock itself, as that would call it again without
        // end.
        held = true;
        if (onLock)
            onLock();
    }
    void unlock() override { held = false; }

    bool held = false;
    std::function<void()> onLock;
};

// A call made while the store holds its lock is marked: the lock's other
// holders may be waiting for the host or the window the call reaches.
class RecordingUi final : public PresetUi {
public:
    void ShowMessage(MessageOwner owner, const char* title, const char* text) override
    {
        messages.push_back({owner, title, text});
        // A message leaves a trace in events only when shown under the lock. A test that expects
        // events to be empty therefore checks this too, even where a message is due.
        if (Locked())
            events.push_back("message under the lock");
    }
    void PresetListChanged() override { Record("list"); }
    void PresetRowRenamed(int32_t slot) override { Record("row " + std::to_string(slot)); }
    void PresetSelectionChanged() override { Record("host 29/6"); }

    // While this is null no call counts as made under the lock, so a recorder must be given the
    // lock for its marks to mean anything.
    const WatchedLock* lock = nullptr;
    std::vector<Message> messages;
    std::vector<std::string> events;

private:
    bool Locked() const { return lock != nullptr && lock->held; }
    // The mark changes the event's text, so an exact comparison such as "list", "host 29/6" fails
    // by itself if either call was made under the lock.
    void Record(const std::string& event) { events.push_back(Locked() ? event + " under the lock" : event); }
};

EqCurve Ramp(double startDb)
{
    EqCurve curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = startDb + 0.25 * band;
    return curve;
}

// Uses the real encoder, so the files put in the folder have the layout that the store itself
// writes.
Bytes CurveFile(const EqCurve& curve)
{
    uint8_t bytes[kCurveFileSize];
    EncodeCurveFile(curve, bytes);
    return Bytes(bytes, bytes + sizeof bytes);
}

// Moves the 240 gain bytes from offset 32 to offset 40 behind the other magic. The filler is not
// zero, so reading from the wrong offset can't give the expected curve by luck.
Bytes OrvnFile(const EqCurve& curve)
{
    const Bytes written = CurveFile(curve);
    // Bytes 8..39 are not read.
    Bytes bytes(40 + 240, 0xEE);
    std::memcpy(bytes.data(), "CRV-ORVN", 8);
    std::memcpy(bytes.data() + 40, written.data() + 32, 240);
    return bytes;
}

// Gives each test a store over its own empty folder, with the table not yet loaded. A test calls
// LoadPresetList or ListUserCurves before it looks at slots, and may change the folder name or the
// channels in between, since the store sees the same memory.
class PresetStoreTest : public ::testing::Test {
protected:
    PresetStoreTest()
    {
        ui.lock = &lock;
        std::strcpy(presetFolder, kFolder);
        fileSystem.MakeFolder(kFolder);
    }
    // The slots hold plain pointers to their curves, so the table has to be emptied before the
    // array itself goes away.
    ~PresetStoreTest() override { EmptyPresetTable(presets); }

    static std::string InFolder(const std::string& name) { return std::string(kFolder) + kPathSeparator + name; }
    void PutCurve(const std::string& name, const EqCurve& curve) { fileSystem.PutFile(InFolder(name), CurveFile(curve)); }
    // User presets "User Curve 0" .. n-1 listed in slots 4 .. 4+n-1.
    void ListUserCurves(int count)
    {
        // User Curve i holds Ramp(i) and lands in slot 4 + i, because the memory folder lists
        // files in the order they were put. With a count of 3, slot 5 is "User Curve 1" with
        // Ramp(1). The tests below rely on this mapping.
        for (int i = 0; i < count; ++i)
            PutCurve("User Curve " + std::to_string(i) + ".prs", Ramp(i));
        LoadPresetList(store);
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < presetCount; ++i)
            names.emplace_back(presets[i].name);
        return names;
    }
    // States the rule for unused slots: from the given slot to the end of the table there is no
    // curve, no name and no file name. Leftovers from an earlier, longer list would break it.
    void ExpectEmptyFrom(int32_t first) const
    {
        for (int32_t i = first; i < kPresetSlotCount; ++i) {
            EXPECT_EQ(presets[i].curve, nullptr) << "slot " << i;
            EXPECT_STREQ(presets[i].name, "") << "slot " << i;
            EXPECT_STREQ(presets[i].fileName, "") << "slot " << i;
        }
    }

    static constexpr char kFolder[] = "presets";
    MemoryFileSystem fileSystem;
    RecordingUi ui;
    PresetSlot presets[kPresetSlotCount];
    int32_t presetCount = 0;
    char presetFolder[kFolderPathSize] = {};
    ChannelState channels[kChannelCount];
    int32_t currentIndex = 0;
    WatchedLock lock;
    // Built from the members above, so it has to stay declared after them: members are initialised
    // in the order of declaration.
    const PresetStore store{presets, presetCount, presetFolder, channels, currentIndex, fileSystem, ui, lock};
};

TEST_F(PresetStoreTest, AMissingFolderListsExactlyTheFourBuiltIns)
{
    // No such folder was made in the memory file system. Loading treats that as an empty folder
    // and shows no message, unlike saving.
    std::strcpy(presetFolder, "elsewhere");
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 4);
    EXPECT_THAT(Names(), ElementsAre("Comb Curve", "Low Boost", "High Boost", "Mid Cut"));
    // An empty file name goes with a built-in curve, since no file stands behind it.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(presets[i].fileName, "");
    ExpectEmptyFrom(4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PresetStoreTest, BuiltInCurvesHoldTheirGains)
{
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 4);
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ((*presets[0].curve)[band], band % 2 == 0 ? 6.0 : -6.0) << "Comb Curve band " << band;

    // Steps down from 6 to 2 by band 15, then goes on in steps of 1.5 from 0.0 at band 16 to -4.5
    // at band 19, and stays at -6 from band 20.
    auto lowBoost = [](int band) {
        if (band <= 11)
            return 6.0;
        if (band <= 13)
            return 4.0;
        if (band <= 15)
            return 2.0;
        if (band >= 20)
            return -6.0;
        const double middle[] = {0.0, -1.5, -3.0, -4.5};
        return middle[band - 16];
    };
    // Flat at -4 up to band 24, then rises by 2 per band from -2 at band 25 to 4 at band 28, which
    // band 29 repeats.
    auto highBoost = [](int band) {
        if (band <= 24)
            return -4.0;
        const double top[] = {-2.0, 0.0, 2.0, 4.0, 4.0};
        return top[band - 25];
    };
    const double midCut[kBandCount] = {2.4,  2.6,  2.8,  3.2,  3.0,   2.5,   1.3,  0.2,  -0.4, -0.5,
                                       -0.2, 0.2,  0.4,  0.3,  -0.3,  -1.6,  -3.4, -5.7, -8.2, -10.2,
                                       -10.9, -9.8, -7.4, -4.5, -2.3, -0.2, -0.1, 0.2,  1.3,  2.5};
    for (int band = 0; band < kBandCount; ++band) {
        EXPECT_EQ((*presets[1].curve)[band], lowBoost(band)) << "Low Boost band " << band;
        EXPECT_EQ((*presets[2].curve)[band], highBoost(band)) << "High Boost band " << band;
        EXPECT_EQ((*presets[3].curve)[band], midCut[band]) << "Mid Cut band " << band;
    }
}

TEST_F(PresetStoreTest, SixtyFilesListTheFirstFortySixInFolderOrderAndFillTheTable)
{
    // Made in a shuffled order: the store keeps the order of the listing.
    for (int i = 0; i < 60; ++i) {
        // 37 and 60 share no factor, so the sixty values of i give sixty different numbers in the
        // order 0, 37, 14, 51 and so on. A store that sorted by name or number would fail the loop
        // below.
        const int number = (i * 37) % 60;
        PutCurve("Curve " + std::to_string(number) + ".prs", Ramp(number * 0.1));
    }
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 50);
    // 50 slots less the 4 built-in ones leave 46 for files; the last 14 in the listing are left
    // out.
    for (int i = 0; i < 46; ++i) {
        const int number = (i * 37) % 60;
        EXPECT_EQ(std::string(presets[4 + i].name), "Curve " + std::to_string(number));
        EXPECT_EQ(std::string(presets[4 + i].fileName), "Curve " + std::to_string(number) + ".prs");
        EXPECT_EQ(*presets[4 + i].curve, Ramp(number * 0.1));
    }

    // With the table full the save must stop before it writes, as a file without a slot would
    // exist on disk but not in the list. Hence the check that no "User Curve 0.prs" appeared.
    EXPECT_EQ(SaveCurvePreset(store), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].owner, MessageOwner::kEditorWindow);
    EXPECT_EQ(ui.messages[0].title, "Warning");
    EXPECT_EQ(ui.messages[0].text, "The current preset was not saved\nThe list of presets is full");
    EXPECT_EQ(fileSystem.Find(InFolder("User Curve 0.prs")), nullptr);
    EXPECT_EQ(presetCount, 50);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(PresetStoreTest, ListsCurveFilesOfEitherLayoutWhateverTheirNames)
{
    // Eight bytes decide the layout, so a single wrong byte after "CRV-KRL" keeps an otherwise
    // complete file off the list.
    Bytes nearMagic = CurveFile(Ramp(1));
    nearMagic[7] = 'X';
    Bytes shortFile = CurveFile(Ramp(-3));
    // 72 bytes hold the header and five whole gains. The file is still listed, with zeros for
    // bands 5 to 29.
    shortFile.resize(32 + 8 * 5);
    fileSystem.PutFile(InFolder("notes.txt"), CurveFile(Ramp(2)));
    fileSystem.PutFile(InFolder("near.prs"), nearMagic);
    fileSystem.PutFile(InFolder("old.crv"), OrvnFile(Ramp(-1)));
    fileSystem.PutFile(InFolder("readme"), Bytes{'h', 'i'});
    fileSystem.PutFile(InFolder("a.b.prs"), CurveFile(Ramp(3)));
    fileSystem.PutFile(InFolder("abc"), CurveFile(Ramp(4)));
    fileSystem.PutFile(InFolder("short.prs"), shortFile);
    fileSystem.PutFile(InFolder("empty.prs"), Bytes{});
    fileSystem.MakeFolder(InFolder("sub.prs").c_str());
    fileSystem.PutFile(InFolder("locked.prs"), CurveFile(Ramp(5)));
    fileSystem.unreadable.insert(InFolder("locked.prs"));

    LoadPresetList(store);
    // A name is the file name up to its last dot: "a.b.prs" gives "a.b", and "abc" without a dot
    // stays whole. The near match, the text, the empty file, the folder and the unreadable file
    // take no slot, so the others close up.
    EXPECT_THAT(Names(), ElementsAre("Comb Curve", "Low Boost", "High Boost", "Mid Cut", "notes", "old", "a.b", "abc",
                                     "short"));
    EXPECT_STREQ(presets[4].fileName, "notes.txt");
    EXPECT_STREQ(presets[5].fileName, "old.crv");
    EXPECT_EQ(*presets[5].curve, Ramp(-1));
    EXPECT_STREQ(presets[6].fileName, "a.b.prs");
    EXPECT_STREQ(presets[7].fileName, "abc");
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_EQ((*presets[8].curve)[band], band < 5 ? Ramp(-3)[band] : 0.0) << "band " << band;
    ExpectEmptyFrom(9);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PresetStoreTest, GainsOfAFileAreMadeSafeWhenListed)
{
    // The encoder is handed these gains directly, so the limits seen in the table come from the
    // file's way through loading. Band 5 holds 1.25 and shows that ordinary gains pass untouched.
    EqCurve wild = Ramp(0);
    wild[0] = std::numeric_limits<double>::quiet_NaN();
    wild[1] = std::numeric_limits<double>::infinity();
    wild[2] = -std::numeric_limits<double>::infinity();
    wild[3] = 40.0;
    wild[4] = -18.5;
    PutCurve("wild.prs", wild);
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 5);
    const EqCurve& listed = *presets[4].curve;
    EXPECT_EQ(listed[0], 0.0);
    EXPECT_EQ(listed[1], 18.0);
    EXPECT_EQ(listed[2], -18.0);
    EXPECT_EQ(listed[3], 18.0);
    EXPECT_EQ(listed[4], -18.0);
    EXPECT_EQ(listed[5], wild[5]);
}

TEST_F(PresetStoreTest, LongNamesAreCutAndOverlongFileNamesSkipped)
{
    // The 150-letter stem is cut to 99 for display, while the 154-character file name is kept
    // whole, since rename and delete need it to find the file. The 300-letter name is skipped
    // without using up a slot, which puts "ok" in slot 5.
    const std::string longStem(150, 'n');
    const std::string overlong(300, 'o');
    PutCurve(longStem + ".prs", Ramp(0));
    PutCurve(overlong, Ramp(1));
    PutCurve("ok.prs", Ramp(2));
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 6);
    EXPECT_EQ(std::string(presets[4].name), longStem.substr(0, 99));
    EXPECT_EQ(std::string(presets[4].fileName), longStem + ".prs");
    EXPECT_STREQ(presets[5].name, "ok");
}

TEST_F(PresetStoreTest, RebuildingEmptiesTheTableFirst)
{
    ListUserCurves(3);
    ASSERT_EQ(presetCount, 7);
    // Taken from the folder behind the store's back, so the table still lists it until the
    // rebuild. The list then shrinks from 7 to 6, and the old last slot must come out empty.
    ASSERT_TRUE(fileSystem.RemoveFile(InFolder("User Curve 1.prs").c_str()));
    LoadPresetList(store);
    EXPECT_THAT(Names(), ElementsAre("Comb Curve", "Low Boost", "High Boost", "Mid Cut", "User Curve 0",
                                     "User Curve 2"));
    ExpectEmptyFrom(6);
}

TEST_F(PresetStoreTest, SavingWritesTheLowestFreeNumberAndAppendsTheSlot)
{
    struct Case {
        std::vector<int> onDisk;
        int expected;
    };
    // The number chosen is the first gap, not one past the highest: 0 and 2 on disk give 1, and 1,
    // 2 and 3 give 0.
    const Case cases[] = {{{}, 0}, {{0, 1}, 2}, {{0, 2}, 1}, {{1, 2, 3}, 0}};
    for (const Case& c : cases) {
        // Each case has its own disk, recorder and channels but shares the fixture's table, which
        // LoadPresetList empties of the previous case's list.
        MemoryFileSystem disk;
        disk.MakeFolder(kFolder);
        for (int number : c.onDisk)
            disk.PutFile(InFolder("User Curve " + std::to_string(number) + ".prs"), CurveFile(Ramp(number)));
        RecordingUi recorder;
        recorder.lock = &lock;
        ChannelState local[kChannelCount];
        // A current channel other than 0 shows that the save reads the curve through currentIndex.
        // Channel 2 must get the new preset's index, and channel 0 must keep kNoPreset.
        int32_t current = 2;
        local[current].curve = Ramp(-7);
        const PresetStore other{presets, presetCount, presetFolder, local, current, disk, recorder, lock};
        LoadPresetList(other);
        const int32_t countBefore = presetCount;

        ASSERT_EQ(SaveCurvePreset(other), 1);
        const std::string name = "User Curve " + std::to_string(c.expected);
        const MemoryFileSystem::Entry* written = disk.Find(InFolder(name + ".prs"));
        ASSERT_NE(written, nullptr) << name;
        EXPECT_EQ(written->bytes, CurveFile(Ramp(-7)));
        EXPECT_EQ(written->bytes.size(), 272u);
        ASSERT_EQ(presetCount, countBefore + 1);
        // The new preset goes to the end of the table even when its number fills a gap: with files
        // 0 and 2, "User Curve 1" lands in slot 6.
        const PresetSlot& slot = presets[presetCount - 1];
        EXPECT_EQ(std::string(slot.name), name);
        EXPECT_EQ(std::string(slot.fileName), name + ".prs");
        EXPECT_EQ(*slot.curve, Ramp(-7));
        EXPECT_EQ(local[current].presetIndex, presetCount - 1);
        EXPECT_EQ(local[0].presetIndex, kNoPreset);
        EXPECT_THAT(recorder.events, ElementsAre("list", "host 29/6"));
        EXPECT_TRUE(recorder.messages.empty());
    }
}

TEST_F(PresetStoreTest, SavingIntoAMissingFolderShowsTheErrorAndWritesNothing)
{
    // Loading from the missing folder still gives the four built-in curves, so there is room in
    // the table and the folder is the reason the save is refused.
    std::strcpy(presetFolder, "gone");
    LoadPresetList(store);
    EXPECT_EQ(SaveCurvePreset(store), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].owner, MessageOwner::kNone);
    EXPECT_EQ(ui.messages[0].title, "Error");
    EXPECT_EQ(ui.messages[0].text, "Preset Folder not found!");
    EXPECT_EQ(presetCount, 4);
    EXPECT_EQ(channels[0].presetIndex, kNoPreset);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(PresetStoreTest, AFileThatCannotBeCreatedFailsSilently)
{
    LoadPresetList(store);
    // Set after the list is loaded, so the folder exists and the failure comes at the write
    // itself. No slot may be added for a file that was not written, and the channel keeps its
    // index.
    fileSystem.writesFail = true;
    EXPECT_EQ(SaveCurvePreset(store), 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.events.empty());
    EXPECT_EQ(presetCount, 4);
    ExpectEmptyFrom(4);
    EXPECT_EQ(channels[0].presetIndex, kNoPreset);
}

TEST_F(PresetStoreTest, SavingPassesOverANameTakenByAFolderOrAnUnreadableFile)
{
    // Neither entry is listed, so the table alone would suggest that number 0 is free. The number
    // has to be chosen by what exists in the folder, otherwise the save would run into the folder
    // or write over the file.
    fileSystem.MakeFolder(InFolder("User Curve 0.prs").c_str());
    PutCurve("User Curve 1.prs", Ramp(0));
    fileSystem.unreadable.insert(InFolder("User Curve 1.prs"));
    LoadPresetList(store);
    ASSERT_EQ(SaveCurvePreset(store), 1);
    EXPECT_STREQ(presets[presetCount - 1].fileName, "User Curve 2.prs");
}

// A host thread edits the channels under the lock the store is handed. The
// store copies the curve it saves while it holds the lock, so it saves the
// curve a host wrote just before; and it names the new preset for the
// channel only while the channel still holds that curve, not when a host
// wrote another once the file was written.
TEST_F(PresetStoreTest, ASaveTakesTheCurveAsItStandsUnderTheLock)
{
    struct Case {
        const char* name;
        bool hostWritesAfterTheFile;
        EqCurve savedDb;
        int32_t presetIndex;
    };
    const Case cases[] = {
        {"host writes before the save reads", false, Ramp(5), 4},
        {"host writes once the file is written", true, Ramp(1), kNoPreset},
    };
    for (const Case& c : cases) {
        // Both cases start from the same state: the first case's file is removed before loading,
        // so that the next save gets "User Curve 0.prs" and slot 4 again.
        EmptyPresetTable(presets);
        fileSystem.RemoveFile(InFolder("User Curve 0.prs").c_str());
        LoadPresetList(store);
        ui.events.clear();
        channels[0].curve = Ramp(1);
        channels[0].presetIndex = kNoPreset;
        bool hostWrote = false;
        // Acts once, at the first taking of the lock on the chosen side of the file write; whether
        // the file exists tells the two sides apart. In the first case Ramp(5) arrives before the
        // copy and is saved, and the channel gets index 4. In the second, Ramp(1) is already on
        // disk when Ramp(6) arrives, so the channel keeps kNoPreset.
        lock.onLock = [&] {
            const bool fileWritten = fileSystem.Find(InFolder("User Curve 0.prs")) != nullptr;
            if (hostWrote || fileWritten != c.hostWritesAfterTheFile)
                return;
            channels[0].curve = c.hostWritesAfterTheFile ? Ramp(6) : Ramp(5);
            channels[0].presetIndex = kNoPreset;
            hostWrote = true;
        };
        ASSERT_EQ(SaveCurvePreset(store), 1) << c.name;
        // The callback refers to locals of this round, so it has to be dropped before they go out
        // of scope and before the next load takes the lock.
        lock.onLock = nullptr;
        // Without this check a store that did not take the lock at that point would leave the hook
        // idle, and the case would not have tested the host's write.
        EXPECT_TRUE(hostWrote) << c.name << ": the store never took the lock there";
        EXPECT_FALSE(lock.held) << c.name;
        EXPECT_EQ(*presets[4].curve, c.savedDb) << c.name;
        EXPECT_EQ(fileSystem.Find(InFolder("User Curve 0.prs"))->bytes, CurveFile(c.savedDb)) << c.name;
        EXPECT_EQ(channels[0].presetIndex, c.presetIndex) << c.name;
        EXPECT_THAT(ui.events, ElementsAre("list", "host 29/6")) << c.name;
    }
}

// The channels' preset indices follow a rename or a delete in one hold of
// the lock: a preset a host gave a channel just before is followed too.
TEST_F(PresetStoreTest, RenameAndDeleteFollowThePresetIndicesUnderTheLock)
{
    struct Case {
        const char* name;
        int32_t (*change)(const PresetStore& store);
        int32_t hostSelects;
        int32_t presetIndex;
    };
    // Renaming slot 5 clears an index of 5. Deleting slot 5 moves slot 6 down, so an index of 6
    // becomes 5.
    const Case cases[] = {
        {"rename slot 5", [](const PresetStore& s) { return RenamePreset(s, 5, "Vocal"); }, 5, kNoPreset},
        {"delete slot 5", [](const PresetStore& s) { return DeletePreset(s, 5); }, 6, 5},
    };
    for (const Case& c : cases) {
        EmptyPresetTable(presets);
        // Assigned in place, so the store keeps working on the same object while the folder starts
        // afresh without the files of the previous case.
        fileSystem = MemoryFileSystem();
        fileSystem.MakeFolder(kFolder);
        ListUserCurves(3);
        ui.events.clear();
        channels[3].presetIndex = 4;
        // Runs each time the lock is taken, not just once. If the store updated the indices in one
        // hold and took the lock again, the host's value would be put back and the check on
        // channel 3 would fail.
        lock.onLock = [&] { channels[3].presetIndex = c.hostSelects; };
        ASSERT_EQ(c.change(store), 1) << c.name;
        lock.onLock = nullptr;
        EXPECT_FALSE(lock.held) << c.name;
        EXPECT_EQ(channels[3].presetIndex, c.presetIndex) << c.name;
        for (const std::string& event : ui.events)
            EXPECT_EQ(event.find("under the lock"), std::string::npos) << c.name << ": " << event;
    }
}

// A rebuild lists the folder into a table of its own and swaps it in under
// the lock: a host thread that takes the lock meanwhile finds the old table
// whole, and the new one once the lock is let go.
TEST_F(PresetStoreTest, ARebuildSwapsTheNewTableInUnderTheLock)
{
    ListUserCurves(2);
    // Put in the folder after loading, so the old table has 6 presets and the new one 7, and a
    // reader can tell which of the two it sees.
    PutCurve("User Curve 2.prs", Ramp(2));
    std::vector<std::string> namesWhenTaken;
    std::vector<EqCurve> curvesWhenTaken;
    // Copies the curves by value, since the swap replaces the table they belong to. The list of
    // curves grows with each taking of the lock, so a size of 6 below also shows that the lock was
    // taken once.
    lock.onLock = [&] {
        namesWhenTaken = Names();
        for (int32_t i = 0; i < presetCount; ++i)
            curvesWhenTaken.push_back(*presets[i].curve);
    };
    LoadPresetList(store);
    lock.onLock = nullptr;
    EXPECT_FALSE(lock.held);
    EXPECT_THAT(namesWhenTaken,
                ElementsAre("Comb Curve", "Low Boost", "High Boost", "Mid Cut", "User Curve 0", "User Curve 1"));
    ASSERT_EQ(curvesWhenTaken.size(), 6u);
    EXPECT_EQ(curvesWhenTaken[5], Ramp(1));
    ASSERT_EQ(presetCount, 7);
    EXPECT_EQ(*presets[6].curve, Ramp(2));
    ExpectEmptyFrom(7);
}

TEST_F(PresetStoreTest, RenamingGivesTheFileAndTheSlotTheNewName)
{
    ListUserCurves(3);
    // Two channels use the preset to be renamed and one uses its neighbour. The first two lose
    // their index although the slot stays where it is; the neighbour's index is left alone.
    channels[0].presetIndex = 5;
    channels[1].presetIndex = 4;
    channels[2].presetIndex = 5;
    ASSERT_EQ(RenamePreset(store, 5, "Vocal"), 1);
    EXPECT_EQ(fileSystem.Find(InFolder("User Curve 1.prs")), nullptr);
    const MemoryFileSystem::Entry* renamed = fileSystem.Find(InFolder("Vocal.prs"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(renamed->bytes, CurveFile(Ramp(1)));
    EXPECT_STREQ(presets[5].name, "Vocal");
    EXPECT_STREQ(presets[5].fileName, "Vocal.prs");
    EXPECT_EQ(*presets[5].curve, Ramp(1));
    EXPECT_EQ(channels[0].presetIndex, kNoPreset);
    EXPECT_EQ(channels[1].presetIndex, 4);
    EXPECT_EQ(channels[2].presetIndex, kNoPreset);
    // The order and length of the list stay the same, so one row is reported and not a changed
    // list.
    EXPECT_THAT(ui.events, ElementsAre("row 5", "host 29/6"));
}

TEST_F(PresetStoreTest, RenamingAnOrvnFileGivesItThePrsExtensionAndKeepsItsContent)
{
    const Bytes orvn = OrvnFile(Ramp(-2));
    fileSystem.PutFile(InFolder("old.crv"), orvn);
    LoadPresetList(store);
    ASSERT_EQ(RenamePreset(store, 4, "New"), 1);
    const MemoryFileSystem::Entry* renamed = fileSystem.Find(InFolder("New.prs"));
    ASSERT_NE(renamed, nullptr);
    // The file is renamed and not written anew: its bytes, down to the filler before the gains,
    // stay in the older layout although the extension is now .prs. Loading goes by content, so it
    // can still be read.
    EXPECT_EQ(renamed->bytes, orvn);
    EXPECT_STREQ(presets[4].fileName, "New.prs");
}

TEST_F(PresetStoreTest, RenamingOntoAnExistingFileFailsAndLeavesBothFiles)
{
    ListUserCurves(2);
    // Added after the list was loaded, so no slot mentions it and the clash can be found only in
    // the folder.
    PutCurve("Vocal.prs", Ramp(9));
    channels[0].presetIndex = 4;
    EXPECT_EQ(RenamePreset(store, 4, "Vocal"), 0);
    EXPECT_NE(fileSystem.Find(InFolder("User Curve 0.prs")), nullptr);
    EXPECT_EQ(fileSystem.Find(InFolder("Vocal.prs"))->bytes, CurveFile(Ramp(9)));
    EXPECT_STREQ(presets[4].name, "User Curve 0");
    EXPECT_EQ(channels[0].presetIndex, 4);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(PresetStoreTest, RefusesNamesThatAreNotPlainFileNamesOfTheSlotsWidth)
{
    ListUserCurves(1);
    // Separators of either platform and the colon are refused, as they could lead the file out of
    // the preset folder. 100 letters are one too many for a slot's name; 99 is the widest that
    // fits and is accepted below.
    const std::string refused[] = {"", "a/b", "a\\b", "C:x", "..\\up", "../up", std::string(100, 'x')};
    for (const std::string& name : refused) {
        EXPECT_EQ(RenamePreset(store, 4, name.c_str()), 0) << name;
        EXPECT_STREQ(presets[4].name, "User Curve 0") << name;
    }
    EXPECT_EQ(RenamePreset(store, 4, nullptr), 0);
    EXPECT_NE(fileSystem.Find(InFolder("User Curve 0.prs")), nullptr);
    EXPECT_TRUE(ui.events.empty());

    const std::string widest(99, 'w');
    ASSERT_EQ(RenamePreset(store, 4, widest.c_str()), 1);
    EXPECT_EQ(std::string(presets[4].name), widest);
    EXPECT_NE(fileSystem.Find(InFolder(widest + ".prs")), nullptr);
}

TEST_F(PresetStoreTest, OnlyUsedUserSlotsCanBeRenamedOrDeleted)
{
    ListUserCurves(2);
    // With two user presets, slots 4 and 5 may be changed. The others are a negative index,
    // built-in slots, the first unused slot, the last slot of the table and two indices past its
    // end.
    const int32_t slots[] = {-1, 0, 2, 3, 6, 49, 50, 1000};
    for (int32_t slot : slots) {
        EXPECT_EQ(RenamePreset(store, slot, "X"), 0) << slot;
        EXPECT_EQ(DeletePreset(store, slot), 0) << slot;
    }
    EXPECT_EQ(presetCount, 6);
    EXPECT_STREQ(presets[2].name, "High Boost");
    EXPECT_TRUE(fileSystem.PathExists(kFolder));
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(PresetStoreTest, DeletingClosesTheGap)
{
    ListUserCurves(3);
    ASSERT_EQ(presetCount, 7);
    channels[0].presetIndex = 4;
    channels[1].presetIndex = 6;
    channels[2].presetIndex = 5;
    // Kept to compare after the delete: slot 4 must hold the same curve object with new content,
    // so closing the gap copies gains down and does not move the pointers.
    EqCurve* const slotFourCurve = presets[4].curve;

    ASSERT_EQ(DeletePreset(store, 4), 1);
    EXPECT_EQ(fileSystem.Find(InFolder("User Curve 0.prs")), nullptr);
    ASSERT_EQ(presetCount, 6);
    EXPECT_THAT(Names(), ElementsAre("Comb Curve", "Low Boost", "High Boost", "Mid Cut", "User Curve 1",
                                     "User Curve 2"));
    EXPECT_STREQ(presets[4].fileName, "User Curve 1.prs");
    EXPECT_EQ(presets[4].curve, slotFourCurve);
    EXPECT_EQ(*presets[4].curve, Ramp(1));
    EXPECT_EQ(*presets[5].curve, Ramp(2));
    ExpectEmptyFrom(6);
    // The deleted preset's channel gets kNoPreset. If it kept 4, it would seem to use "User Curve
    // 1", which has moved into that slot.
    EXPECT_EQ(channels[0].presetIndex, kNoPreset);
    // An ASSERT, because the index is used to reach into the table a few lines below, and
    // kNoPreset there would read outside it.
    ASSERT_EQ(channels[1].presetIndex, 5) << "follows User Curve 2 to its new slot";
    EXPECT_EQ(channels[2].presetIndex, 4) << "follows User Curve 1 to its new slot";
    EXPECT_EQ(*presets[static_cast<size_t>(channels[1].presetIndex)].curve, Ramp(2));
    EXPECT_THAT(ui.events, ElementsAre("list", "host 29/6"));
}

TEST_F(PresetStoreTest, ARefusedDeleteOrRenameChangesNothing)
{
    ListUserCurves(2);
    channels[0].presetIndex = 4;
    // The files stay in place and the file system refuses both operations, so the table, the
    // channels and the window must be left as they were: they may change only once the file has.
    fileSystem.removalsFail = true;
    fileSystem.renamesFail = true;
    EXPECT_EQ(DeletePreset(store, 4), 0);
    EXPECT_EQ(RenamePreset(store, 4, "Other"), 0);
    EXPECT_EQ(presetCount, 6);
    EXPECT_STREQ(presets[4].name, "User Curve 0");
    EXPECT_EQ(channels[0].presetIndex, 4);
    EXPECT_TRUE(ui.events.empty());
}

TEST_F(PresetStoreTest, DeletingAFileGoneFromTheFolderFails)
{
    ListUserCurves(1);
    // The slot still names the file, but its removal now fails. The preset then stays listed, with
    // the count at 5, until a rebuild.
    ASSERT_TRUE(fileSystem.RemoveFile(InFolder("User Curve 0.prs").c_str()));
    EXPECT_EQ(DeletePreset(store, 4), 0);
    EXPECT_EQ(presetCount, 5);
}

TEST_F(PresetStoreTest, SaveRenameDeleteAndRebuildAgree)
{
    ListUserCurves(2);
    channels[0].curve = Ramp(-5);
    // The new preset goes to slot 6 as "User Curve 2", becomes "Bright", and moves to slot 5 when
    // slot 4 is deleted.
    ASSERT_EQ(SaveCurvePreset(store), 1);
    ASSERT_EQ(RenamePreset(store, 6, "Bright"), 1);
    ASSERT_EQ(DeletePreset(store, 4), 1);
    const std::vector<std::string> before = Names();
    // Loading anew from the folder must give the same names in the same order, which shows that
    // the changes made to the table step by step match those made to the files.
    LoadPresetList(store);
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(*presets[5].curve, Ramp(-5));
}

}  // namespace
}  // namespace velmora
