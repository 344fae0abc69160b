/*
 * Checks which folder is chosen for presets: "Preset KORALIN" beside the library, or else the same
 * name two levels down under the user's data folder. The PresetFolderTest cases run
 * ResolvePresetFolder on an in-memory file system, where a folder can be declared impossible to
 * make. The PresetFolderOnThisMachine cases use the real disk and platform_fs, so they note what
 * existed beforehand or work in a temporary folder, and clean up after themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "presets/memory_file_system.h"
#include "presets/platform_fs.h"
#include "presets/preset_folder.h"
#include "tests/support/temp_folder.h"

namespace velmora {
namespace {

// Joins the parts with the platform's separator, so the same expectations hold on Windows and
// elsewhere. No separator is put before the first part, which keeps the paths relative.
std::string PathOf(std::initializer_list<const char*> parts)
{
    std::string path;
    for (const char* part : parts) {
        if (!path.empty())
            path += kPathSeparator;
        path += part;
    }
    return path;
}

// Starts with the library's folder and the data folder in place but no preset folder in either, so
// a test that finds one knows that it put it there or that the resolver made it.
class PresetFolderTest : public ::testing::Test {
protected:
    PresetFolderTest()
    {
        fileSystem.MakeFolder("root");
        fileSystem.MakeFolder(PathOf({"root", "lib"}).c_str());
        fileSystem.MakeFolder("home");
        fileSystem.MakeFolder(PathOf({"home", "data"}).c_str());
    }

    // The Windows rule unless told otherwise: the library's folder is made.
    std::string Resolve(const std::string& modulePath, const char* localDataFolder,
                        LibraryFolderRule rule = LibraryFolderRule::kFindOrMake)
    {
        // Filling the buffer with 'x' means the returned string is right only if the resolver
        // writes its own terminator, also when the result is empty.
        char folder[kFolderPathSize];
        std::memset(folder, 'x', sizeof folder);
        ResolvePresetFolder(fileSystem, modulePath.c_str(), localDataFolder, folder, rule);
        return folder;
    }

    MemoryFileSystem fileSystem;
    const std::string library = PathOf({"root", "lib", "velmora.dll"});
    const std::string nextToLibrary = PathOf({"root", "lib", "Preset KORALIN"});
    const std::string localData = PathOf({"home", "data"});
    const std::string underLocalData = PathOf({"home", "data", "Tarvo", "Halvora", "Preset KORALIN"});
};

TEST_F(PresetFolderTest, UsesTheFolderNextToTheLibraryWhenItExists)
{
    fileSystem.MakeFolder(nextToLibrary.c_str());
    EXPECT_EQ(Resolve(library, localData.c_str()), nextToLibrary);
    // The first level of the fallback must be absent: finding a folder beside the library may not
    // leave stray folders under the data folder.
    EXPECT_FALSE(fileSystem.PathExists(PathOf({"home", "data", "Tarvo"}).c_str()));
}

TEST_F(PresetFolderTest, MakesTheFolderNextToTheLibraryWhenItCan)
{
    EXPECT_EQ(Resolve(library, localData.c_str()), nextToLibrary);
    EXPECT_TRUE(fileSystem.PathExists(nextToLibrary.c_str()));
}

// The native rule: a folder next to the library is used, never made.
TEST_F(PresetFolderTest, FindOnlyUsesAnExistingFolderNextToTheLibrary)
{
    fileSystem.MakeFolder(nextToLibrary.c_str());
    EXPECT_EQ(Resolve(library, localData.c_str(), LibraryFolderRule::kFindOnly), nextToLibrary);
    EXPECT_FALSE(fileSystem.PathExists(PathOf({"home", "data", "Tarvo"}).c_str()));
}

TEST_F(PresetFolderTest, FindOnlyGoesUnderTheDataFolderWithoutMakingOneNextToTheLibrary)
{
    // Nothing is marked unmakeable here, so the missing folder beside the library is due to the
    // rule and not to a failed attempt.
    EXPECT_EQ(Resolve(library, localData.c_str(), LibraryFolderRule::kFindOnly), underLocalData);
    EXPECT_TRUE(fileSystem.PathExists(underLocalData.c_str()));
    EXPECT_FALSE(fileSystem.PathExists(nextToLibrary.c_str()));
}

TEST_F(PresetFolderTest, FallsBackUnderTheLocalDataFolderMakingEachLevel)
{
    // Making the folder beside the library now fails, which is what sends the default rule on to
    // the data folder. Three levels have to be made there, parent first.
    fileSystem.unmakeable.insert(nextToLibrary);
    EXPECT_EQ(Resolve(library, localData.c_str()), underLocalData);
    EXPECT_TRUE(fileSystem.PathExists(underLocalData.c_str()));
}

TEST_F(PresetFolderTest, FallsBackOverLevelsThatExistAlready)
{
    fileSystem.unmakeable.insert(nextToLibrary);
    // A level that is already there must not count as a failure and stop the levels below it from
    // being made.
    fileSystem.MakeFolder(PathOf({"home", "data", "Tarvo"}).c_str());
    EXPECT_EQ(Resolve(library, localData.c_str()), underLocalData);
    EXPECT_TRUE(fileSystem.PathExists(underLocalData.c_str()));
}

TEST_F(PresetFolderTest, TheFallbackIsUsedEvenWhenItCannotBeMade)
{
    // With the first level unmakeable the deeper ones cannot exist either, yet the path is still
    // returned. A caller therefore can't take a non-empty result as proof that the folder exists.
    fileSystem.unmakeable.insert(nextToLibrary);
    fileSystem.unmakeable.insert(PathOf({"home", "data", "Tarvo"}));
    EXPECT_EQ(Resolve(library, localData.c_str()), underLocalData);
    EXPECT_FALSE(fileSystem.PathExists(underLocalData.c_str()));
}

TEST_F(PresetFolderTest, AModulePathWithoutAFolderOrTooLongIsNotUsed)
{
    // The three paths are a bare file name, an empty string and one of 9 + 270 = 279 characters.
    // None gives a usable library folder, so the result comes from the data folder.
    const std::string tooLong = PathOf({"root", "lib", std::string(270, 'v').c_str()});
    for (const std::string& modulePath : {std::string("velmora.dll"), std::string(), tooLong}) {
        EXPECT_EQ(Resolve(modulePath, localData.c_str()), underLocalData) << modulePath;
        // These are the places a preset folder would land if an empty library folder were joined
        // with the name, with or without a separator: the root or the working folder.
        EXPECT_FALSE(fileSystem.PathExists((std::string(1, kPathSeparator) + "Preset KORALIN").c_str()));
        EXPECT_FALSE(fileSystem.PathExists("Preset KORALIN"));
    }
}

TEST_F(PresetFolderTest, NothingThatFitsLeavesTheFolderEmpty)
{
    fileSystem.unmakeable.insert(nextToLibrary);
    EXPECT_EQ(Resolve(library, nullptr), "");
    // Below 250 letters the fallback adds 29 more characters, 279 in total. A path that does not
    // fit must come back empty, not cut short, since a cut path would name another folder.
    const std::string deep(250, 'd');
    EXPECT_EQ(Resolve(library, deep.c_str()), "");
}

TEST(PresetFolderOnThisMachine, ModulePathIsThisProgram)
{
    char path[kFolderPathSize] = {};
    ASSERT_TRUE(platform_fs::ModulePath(path, sizeof path));
    const std::string name = std::filesystem::path(path).filename().string();
#ifdef _WIN32
    EXPECT_EQ(name, "presets_tests.exe");
#else
    EXPECT_EQ(name, "presets_tests");
#endif
    // Four bytes can't hold the path, and the call has to report that instead of returning a
    // shortened one.
    char tooSmall[4];
    EXPECT_FALSE(platform_fs::ModulePath(tooSmall, sizeof tooSmall));
}

TEST(PresetFolderOnThisMachine, ResolvesNextToThisProgram)
{
    char modulePath[kFolderPathSize] = {};
    ASSERT_TRUE(platform_fs::ModulePath(modulePath, sizeof modulePath));
    const std::string programFolder = std::filesystem::path(modulePath).parent_path().string();
    const std::string expected = programFolder + kPathSeparator + "Preset KORALIN";
    // Noted before anything is made, so that the cleanup below removes the folder only if this
    // test brought it into being.
    const bool existed = SystemFileSystem().PathExists(expected.c_str());
#ifndef _WIN32
    // Natively the folder next to the library is used only when it is there.
    std::filesystem::create_directory(expected);
#endif

    char folder[kFolderPathSize] = {};
    ResolvePresetFolder(SystemFileSystem(), folder);
    EXPECT_EQ(std::string(folder), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    // remove() takes away a folder only while it is empty, and the error_code overload keeps a
    // failure from throwing out of the test.
    if (!existed) {
        std::error_code error;
        std::filesystem::remove(expected, error);
    }
}

#ifdef _WIN32
TEST(PresetFolderOnThisMachine, FallsBackUnderTheLocalApplicationDataFolder)
{
    char localData[kFolderPathSize] = {};
    ASSERT_TRUE(platform_fs::LocalDataFolder(localData, sizeof localData));
    ASSERT_TRUE(std::filesystem::is_directory(localData));
    const std::string maker = std::string(localData) + "\\Tarvo";
    // remove_all below deletes the whole tree, so it may run only when this test created the top
    // folder; otherwise a user's own presets would go with it.
    const bool makerExisted = std::filesystem::exists(maker);

    char folder[kFolderPathSize] = {};
    ResolvePresetFolder(SystemFileSystem(), "Q:\\velmora-nowhere\\velmora.dll", localData, folder);
    const std::string expected = maker + "\\Halvora\\Preset KORALIN";
    EXPECT_EQ(std::string(folder), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    if (!makerExisted) {
        std::error_code error;
        std::filesystem::remove_all(maker, error);
    }
}
#else
// Sets a variable for the length of a scope and puts the former state back on leaving it, so later
// tests in the same process see their own environment. The name is kept as a pointer and must
// outlive the object; the callers pass literals.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        const char* previous = std::getenv(name);
        // Copied into a string before setenv runs, because the pointer from getenv may not stay
        // valid once the variable changes.
        if (previous != nullptr)
            previous_ = previous;
        hadValue_ = previous != nullptr;
        setenv(name, value, 1);
    }
    ~EnvironmentVariable()
    {
        // A variable that was unset must be unset again, not left empty, and previous_ alone can't
        // tell those two states apart.
        if (hadValue_)
            setenv(name_, previous_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string previous_;
    bool hadValue_ = false;
};

TEST(PresetFolderOnThisMachine, FallsBackUnderXdgDataHome)
{
    // Declared before the variable, so the variable is restored first and the folder it points to
    // goes afterwards.
    testing::TempFolder temp;
    const std::string dataHome = temp.Path("data");
    EnvironmentVariable xdg("XDG_DATA_HOME", dataHome.c_str());
    char localData[kFolderPathSize] = {};
    ASSERT_TRUE(platform_fs::LocalDataFolder(localData, sizeof localData));
    EXPECT_EQ(std::string(localData), dataHome);

    char folder[kFolderPathSize] = {};
    ResolvePresetFolder(SystemFileSystem(), "/velmora-nowhere/lib/libvelmora.so", localData, folder);
    const std::string expected = dataHome + "/Tarvo/Halvora/Preset KORALIN";
    EXPECT_EQ(std::string(folder), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

TEST(PresetFolderOnThisMachine, WithoutAnAbsoluteXdgDataHomeUsesTheHomeFolder)
{
    testing::TempFolder temp;
    EnvironmentVariable home("HOME", temp.Folder().c_str());
    // An empty value and a relative one are both passed over in favour of HOME. The second round
    // finds .local/share already made by the first and must accept it.
    for (const char* dataHome : {"", "relative/data"}) {
        EnvironmentVariable xdg("XDG_DATA_HOME", dataHome);
        char localData[kFolderPathSize] = {};
        ASSERT_TRUE(platform_fs::LocalDataFolder(localData, sizeof localData));
        EXPECT_EQ(std::string(localData), temp.Path(".local/share"));
        EXPECT_TRUE(std::filesystem::is_directory(localData));
    }
}
#endif

}  // namespace
}  // namespace velmora
