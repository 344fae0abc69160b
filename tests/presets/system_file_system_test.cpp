/*
 * Runs the system's FileSystem implementation against a real temporary folder, first by itself and
 * then underneath the preset store. The fixture gives each test its own TempFolder, and its Write
 * and Read helpers turn bare names into paths inside it. The store tests assemble a PresetStore
 * from local variables, let its functions work on them, and compare the table in memory with the
 * files on disk. The last test, built only outside Windows, makes sure a scan of the folder cannot
 * hang on a FIFO.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "presets/curve_file.h"
#include "presets/file_system.h"
#include "presets/preset_store.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace velmora {
namespace {

using ::testing::UnorderedElementsAre;

class SystemFileSystemTest : public ::testing::Test {
protected:
    bool Write(const std::string& name, const std::string& text)
    {
        return fileSystem.WriteBytes(folder.Path(name).c_str(), reinterpret_cast<const uint8_t*>(text.data()),
                                     text.size());
    }
    // Returns at most 64 bytes, so test texts must be shorter than that. A failed read gives a
    // marker text, which keeps it distinct from an empty file.
    std::string Read(const std::string& name)
    {
        uint8_t bytes[64];
        size_t size = 0;
        if (!fileSystem.ReadBytes(folder.Path(name).c_str(), bytes, sizeof bytes, size))
            return "<unreadable>";
        return std::string(bytes, bytes + size);
    }

    testing::TempFolder folder;
    FileSystem& fileSystem = SystemFileSystem();
};

TEST_F(SystemFileSystemTest, WritesAndReadsBytesUnchanged)
{
    // The length is passed because the text holds a zero byte, where a plain C string would end.
    // Carriage returns, line feeds and 0x1A are what a Windows text-mode stream would change or
    // stop at, so they show that the file is opened as binary.
    const std::string text("line\r\nnext\n\x1a\0end", 16);
    ASSERT_TRUE(Write("bytes.bin", text));
    EXPECT_EQ(Read("bytes.bin"), text);
    // A buffer smaller than the file is no error: the read fills it and reports 4 bytes. A caller
    // that must notice a longer file has to offer more room than it expects to need.
    uint8_t head[4];
    size_t size = 0;
    ASSERT_TRUE(fileSystem.ReadBytes(folder.Path("bytes.bin").c_str(), head, sizeof head, size));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(Read("missing"), "<unreadable>");
}

TEST_F(SystemFileSystemTest, ListsEveryEntryButTheDotEntries)
{
    ASSERT_TRUE(Write("a.prs", "a"));
    ASSERT_TRUE(Write("b", "b"));
    ASSERT_TRUE(fileSystem.MakeFolder(folder.Path("sub").c_str()));
    std::vector<std::string> names;
    ASSERT_TRUE(fileSystem.ListFolder(folder.Folder().c_str(), names));
    // Folder order depends on the system, so only the set of names is compared. Subfolders are
    // listed as well, and telling them from files is left to the caller.
    EXPECT_THAT(names, UnorderedElementsAre("a.prs", "b", "sub"));
    std::vector<std::string> none;
    EXPECT_FALSE(fileSystem.ListFolder(folder.Path("missing").c_str(), none));
}

TEST_F(SystemFileSystemTest, RenamingNeverReplacesAFile)
{
    ASSERT_TRUE(Write("old.prs", "old"));
    ASSERT_TRUE(Write("taken.prs", "taken"));
    // POSIX rename() silently replaces an existing target, so the refusal has to come from
    // RenameEntry itself. Both files must keep their contents.
    EXPECT_FALSE(fileSystem.RenameEntry(folder.Path("old.prs").c_str(), folder.Path("taken.prs").c_str()));
    EXPECT_EQ(Read("old.prs"), "old");
    EXPECT_EQ(Read("taken.prs"), "taken");
    ASSERT_TRUE(fileSystem.RenameEntry(folder.Path("old.prs").c_str(), folder.Path("new.prs").c_str()));
    EXPECT_EQ(Read("new.prs"), "old");
    EXPECT_FALSE(fileSystem.PathExists(folder.Path("old.prs").c_str()));
    EXPECT_FALSE(fileSystem.RenameEntry(folder.Path("old.prs").c_str(), folder.Path("again.prs").c_str()));
}

TEST_F(SystemFileSystemTest, RemovesFilesButNotFolders)
{
    ASSERT_TRUE(Write("gone.prs", "x"));
    ASSERT_TRUE(fileSystem.MakeFolder(folder.Path("keep").c_str()));
    EXPECT_TRUE(fileSystem.RemoveFile(folder.Path("gone.prs").c_str()));
    EXPECT_FALSE(fileSystem.PathExists(folder.Path("gone.prs").c_str()));
    EXPECT_FALSE(fileSystem.RemoveFile(folder.Path("gone.prs").c_str()));
    // The folder is empty, which is the telling case: the C function remove() would delete an
    // empty folder on POSIX systems.
    EXPECT_FALSE(fileSystem.RemoveFile(folder.Path("keep").c_str()));
    EXPECT_TRUE(fileSystem.PathExists(folder.Path("keep").c_str()));
    // Creating a folder that already exists reports false, so that result alone does not mean the
    // folder is absent.
    EXPECT_FALSE(fileSystem.MakeFolder(folder.Path("keep").c_str()));
}

// Stands in for the user interface and counts messages, so a test can show that none was raised.
class NoUi final : public PresetUi {
public:
    void ShowMessage(MessageOwner, const char*, const char*) override { ++messages; }
    void PresetListChanged() override {}
    void PresetRowRenamed(int32_t) override {}
    void PresetSelectionChanged() override {}
    int messages = 0;
};

TEST_F(SystemFileSystemTest, TheStoreKeepsARealFolderAndItsTableInStep)
{
    PresetSlot presets[kPresetSlotCount];
    int32_t presetCount = 0;
    char presetFolder[kFolderPathSize] = {};
    ASSERT_LT(folder.Folder().size(), sizeof presetFolder);
    std::strcpy(presetFolder, folder.Folder().c_str());
    static ChannelState channels[kChannelCount];
    int32_t currentIndex = 1;
    NoUi ui;
    UnsharedPresets unshared;
    // The store works on these variables rather than on copies: presetCount and presets are read
    // below after its functions have changed them. They must outlive each use of the store.
    const PresetStore store{presets, presetCount, presetFolder, channels, currentIndex, fileSystem, ui, unshared};
    // Channel 1 is the current one, so its curve is what gets saved. Each band has its own gain,
    // from -7 to 7.5, so a shifted or swapped band would show after reloading.
    for (int band = 0; band < kBandCount; ++band)
        channels[1].curve[band] = band * 0.5 - 7.0;

    LoadPresetList(store);
    ASSERT_EQ(SaveCurvePreset(store), 1);
    ASSERT_EQ(SaveCurvePreset(store), 1);
    EXPECT_EQ(std::filesystem::file_size(folder.Path("User Curve 0.prs")), 272u);
    EXPECT_EQ(std::filesystem::file_size(folder.Path("User Curve 1.prs")), 272u);
    // The built-in presets fill slots 0 to 3, so the two saved curves are in slots 4 and 5.
    ASSERT_EQ(RenamePreset(store, 4, "Vocal"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Vocal.prs")));
    // The name now belongs to slot 4, so the rename is refused. Slot 5 keeps its old file name,
    // which the deletion below relies on.
    EXPECT_EQ(RenamePreset(store, 5, "Vocal"), 0);
    ASSERT_EQ(DeletePreset(store, 5), 1);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("User Curve 1.prs")));

    // Loading again rebuilds the table from disk. The count of 5, four built-ins and Vocal, shows
    // that a second load does not append to the first.
    LoadPresetList(store);
    ASSERT_EQ(presetCount, 5);
    EXPECT_STREQ(presets[4].name, "Vocal");
    EXPECT_EQ(*presets[4].curve, channels[1].curve);
    EXPECT_EQ(ui.messages, 0);
    EmptyPresetTable(presets);
}

#ifndef _WIN32
// A FIFO named like a preset: opening it for reading would wait for a
// writer, and the effect's construction with it.
TEST_F(SystemFileSystemTest, AFifoInThePresetFolderIsNeitherOpenedNorListed)
{
    const std::string fifo = folder.Path("Trap.prs");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    uint8_t curve[kCurveFileSize];
    EncodeCurveFile(EqCurve{}, curve);
    // A genuine curve file beside the FIFO shows that the scan passes over the trap and still
    // lists what is valid.
    ASSERT_TRUE(fileSystem.WriteBytes(folder.Path("Real.prs").c_str(), curve, sizeof curve));
    PresetSlot presets[kPresetSlotCount];
    int32_t presetCount = 0;
    char presetFolder[kFolderPathSize] = {};
    ASSERT_LT(folder.Folder().size(), sizeof presetFolder);
    std::strcpy(presetFolder, folder.Folder().c_str());
    static ChannelState channels[kChannelCount];
    int32_t currentIndex = 0;
    NoUi ui;
    UnsharedPresets unshared;
    const PresetStore store{presets, presetCount, presetFolder, channels, currentIndex, fileSystem, ui, unshared};

    // The scan runs on its own thread so that a blocked open can be noticed. The time limit
    // matters only on failure, as wait_for returns as soon as the scan is done.
    auto scan = std::async(std::launch::async, [&] { LoadPresetList(store); });
    const bool finished = scan.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished) {
        // Give the blocked reader a writer, so that the test can end.
        const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails instead of waiting when nobody is reading. If it
        // succeeds, closing at once gives the blocked reader an end of file.
        if (writer >= 0)
            close(writer);
    }
    // Wait for the thread before touching presetCount or presets, which it writes.
    scan.get();
    EXPECT_TRUE(finished) << "the scan blocked on the FIFO";
    ASSERT_EQ(presetCount, 5) << "the built-ins and the one curve file";
    EXPECT_STREQ(presets[4].name, "Real");
    EmptyPresetTable(presets);
}
#endif

}  // namespace
}  // namespace velmora
