// The file layer under the tool's outputs and whole-file inputs: a target
// keeps its bytes until a complete replacement is renamed over it, paths
// that name one file are known as one, and inputs that never end are
// refused before they are opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "host/files/file_status.h"
#include "host/files/input_file.h"
#include "host/files/safe_output.h"
#include "tests/support/temp_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace velmora::host::files {
namespace {

using velmora::testing::ReadBytes;
using velmora::testing::TempFolder;
using velmora::testing::WriteBytes;

// The two contents differ in length as well as in bytes, so a half-written target equals neither.
const std::vector<uint8_t> kOldBytes = {'o', 'l', 'd'};
const std::vector<uint8_t> kNewBytes = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

// Lists whatever is in the folder, so a leftover temporary is noticed under any name. Directory
// order is unspecified, hence the sort before comparing.
std::vector<std::string> Entries(const TempFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(SafeOutput, CommitPutsTheCompleteFileInPlaceAndLeavesNothingElse)
{
    TempFolder folder;
    const std::string target = folder.Path("out.wav");
    WriteBytes(target, kOldBytes);
    SafeOutput output;
    std::string error;
    ASSERT_TRUE(output.Open(target, &error)) << error;
    EXPECT_NE(output.TemporaryPath(), target);
    // The temporary must share the target's folder: a rename replaces a file in one step only
    // within one file system.
    EXPECT_EQ(std::filesystem::path(output.TemporaryPath()).parent_path(), std::filesystem::path(target).parent_path());
    WriteBytes(output.TemporaryPath(), kNewBytes);
    EXPECT_EQ(ReadBytes(target), kOldBytes) << "the target changed before the commit";
    ASSERT_TRUE(output.Commit(&error)) << error;
    EXPECT_EQ(ReadBytes(target), kNewBytes);
    EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.wav"});
}

// Covers both ways of giving up, an explicit Discard and plain destruction, each with and without
// an earlier target.
TEST(SafeOutput, AnOutputNeverCommittedLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        bool targetExists;
        bool discardExplicitly;
    };
    for (const Case& c : {Case{"discarded", true, true}, Case{"dropped", true, false},
                          Case{"new file discarded", false, true}, Case{"new file dropped", false, false}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string target = folder.Path("state.bin");
        if (c.targetExists)
            WriteBytes(target, kOldBytes);
        {
            // The inner scope ends the output's life before the folder is checked; in the dropped
            // cases its destructor does the cleaning up.
            SafeOutput output;
            std::string error;
            ASSERT_TRUE(output.Open(target, &error)) << error;
            WriteBytes(output.TemporaryPath(), kNewBytes);
            if (c.discardExplicitly)
                output.Discard();
        }
        if (c.targetExists) {
            EXPECT_EQ(ReadBytes(target), kOldBytes);
            EXPECT_EQ(Entries(folder), std::vector<std::string>{"state.bin"});
        } else {
            // With no earlier target the folder must be empty, so not even an empty file may
            // remain under the target's name.
            EXPECT_TRUE(Entries(folder).empty());
        }
    }
}

TEST(SafeOutput, TargetsThatCannotBeFilesAreRefusedAtOpen)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path("sub"));
    struct Case {
        std::string target;
        const char* phrase;
    };
    std::vector<Case> cases = {{folder.Path("sub"), "is a folder"},
                               {folder.Path("missing") + "/" + "out.wav", "cannot create"}};
#ifndef _WIN32
    // Opening a pipe for writing normally blocks until a reader appears, so it has to be
    // recognised by its type first; otherwise the test would hang here.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    cases.push_back({folder.Path("pipe"), "pipe or a device"});
    cases.push_back({"/dev/null", "pipe or a device"});
#endif
    // Taken after the pipe is made, so that the comparison at the end shows only what the refused
    // opens left behind. The absent folder must not have been created either.
    const std::vector<std::string> before = Entries(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SafeOutput output;
        std::string error;
        EXPECT_FALSE(output.Open(c.target, &error));
        EXPECT_NE(error.find(c.phrase), std::string::npos) << error;
        EXPECT_FALSE(output.IsOpen());
    }
    EXPECT_EQ(Entries(folder), before);
}

#ifndef _WIN32
// The child opens an output, fills its temporary and is stopped by the
// signal; what it leaves behind is the old target only.
TEST(SafeOutput, SigintAndSigtermRemoveTheTemporaryAndKeepTheTarget)
{
    for (int signalNumber : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signalNumber);
        TempFolder folder;
        const std::string target = folder.Path("out.wav");
        WriteBytes(target, kOldBytes);
        // The signal ends the process that receives it, so a child takes it and the parent
        // inspects the folder afterwards.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SafeOutput output;
            std::string error;
            // _exit skips the exit handlers and buffered output inherited from the test program.
            // Status 3 means the open failed, and 4 below means the child survived the signal.
            if (!output.Open(target, &error))
                _exit(3);
            WriteBytes(output.TemporaryPath(), kNewBytes);
            // A process ended by a signal runs no destructors, so the temporary has to be removed
            // while the signal is being handled.
            std::raise(signalNumber);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must die of the signal itself and not turn it into an exit status, so that
        // whoever started it can see why it ended.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signalNumber);
        EXPECT_EQ(ReadBytes(target), kOldBytes);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"out.wav"});
    }
}

TEST(SafeOutput, AReplacedFileKeepsItsPermissionsAndALinkStaysALink)
{
    TempFolder folder;
    const std::string real = folder.Path("real.dat");
    const std::string link = folder.Path("link.dat");
    WriteBytes(real, kOldBytes);
    // An unusual mode, unlike the common 0644 or 0600 of a newly made file, so a match shows that
    // it was carried over.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    SafeOutput output;
    std::string error;
    // The output is opened through the link. A rename over the link's own name would replace it
    // with a plain file and leave real.dat with the old bytes.
    ASSERT_TRUE(output.Open(link, &error)) << error;
    WriteBytes(output.TemporaryPath(), kNewBytes);
    ASSERT_TRUE(output.Commit(&error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(real), kNewBytes);
    struct stat status {};
    ASSERT_EQ(stat(real.c_str(), &status), 0);
    // st_mode also holds the file type; the mask keeps just the permission and special bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

TEST(SameFile, PathsThatNameOneFileAreOneFile)
{
    TempFolder folder;
    const std::string a = folder.Path("a.wav");
    const std::string b = folder.Path("b.wav");
    // Both files hold the same bytes, so comparing contents would wrongly call them one file.
    WriteBytes(a, kOldBytes);
    WriteBytes(b, kOldBytes);
    const std::string dot = folder.Folder() + "/./a.wav";
    struct Case {
        std::string first;
        std::string second;
        bool same;
    };
    // A file that does not exist has no identity to ask the file system for, so two such paths can
    // only match by name once "/./" is resolved.
    std::vector<Case> cases = {
        {a, a, true},
        {a, dot, true},
        {a, b, false},
        {a, folder.Path("missing.wav"), false},
        {folder.Path("missing.wav"), folder.Folder() + "/./missing.wav", true},
        {folder.Path("missing.wav"), folder.Path("other.wav"), false},
    };
#ifndef _WIN32
    // A hard link is a second name with no trace in the path, so only the file system's own
    // identity can reveal it.
    ASSERT_EQ(link(a.c_str(), folder.Path("hard.wav").c_str()), 0);
    ASSERT_EQ(symlink(a.c_str(), folder.Path("soft.wav").c_str()), 0);
    cases.push_back({a, folder.Path("hard.wav"), true});
    cases.push_back({folder.Path("soft.wav"), a, true});
    cases.push_back({folder.Path("soft.wav"), b, false});
#else
    // Windows file names ignore case by default, so both spellings lead to the same file.
    cases.push_back({a, folder.Path("A.WAV"), true});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        EXPECT_EQ(SameFile(c.first, c.second), c.same);
    }
}

TEST(InputFile, OnlyPlainFilesWithinTheBoundAreRead)
{
    TempFolder folder;
    WriteBytes(folder.Path("small.bin"), kNewBytes);
    // Longer than the reader's first piece, and not a multiple of it.
    std::vector<uint8_t> large(200001);
    // i * 7 alone repeats every 256 bytes; adding i / 256 shifts each block by one, so byte 0 is 0
    // and byte 256 is 1. Pieces joined in the wrong place therefore tend to show.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7 + i / 256);
    WriteBytes(folder.Path("large.bin"), large);
    const auto largeSize = static_cast<int64_t>(large.size());
    std::filesystem::create_directory(folder.Path("sub"));
    struct Case {
        std::string path;
        int64_t maxBytes;
        const char* phrase;  // nullptr: read
        const std::vector<uint8_t>* content;
    };
    // The bound is inclusive: the nine-byte file is read with a limit of 9 and refused with 8, and
    // the large one likewise at 200001 and 200000.
    std::vector<Case> cases = {
        {folder.Path("small.bin"), static_cast<int64_t>(kNewBytes.size()), nullptr, &kNewBytes},
        {folder.Path("small.bin"), 16 << 20, nullptr, &kNewBytes},
        {folder.Path("small.bin"), static_cast<int64_t>(kNewBytes.size()) - 1, "more than", nullptr},
        {folder.Path("large.bin"), largeSize, nullptr, &large},
        {folder.Path("large.bin"), 1 << 20, nullptr, &large},
        {folder.Path("large.bin"), largeSize - 1, "more than", nullptr},
        {folder.Path("sub"), 100, "is a folder", nullptr},
        {folder.Path("missing.bin"), 100, "no such file", nullptr},
    };
#ifndef _WIN32
    // Neither of these may be opened: a pipe without a writer would block, and /dev/zero has no
    // end.
    ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
    cases.push_back({folder.Path("pipe"), 100, "pipe or a device", nullptr});
    cases.push_back({"/dev/zero", 100, "pipe or a device", nullptr});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<uint8_t> bytes;
        std::string error;
        const bool read = ReadInputFile(c.path, c.maxBytes, &bytes, &error);
        EXPECT_EQ(read, c.phrase == nullptr) << error;
        // The vectors are compared inside EXPECT_TRUE so that a failure prints the size instead of
        // the contents.
        if (c.phrase == nullptr)
            EXPECT_TRUE(bytes == *c.content) << bytes.size() << " bytes read";
        else
            EXPECT_NE(error.find(c.phrase), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace velmora::host::files
