#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/cli/commands.h"
#include "tests/host/host_command.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::cli {
namespace {

using velmora::testing::CommandResult;

#ifndef _WIN32

TEST(GuiCommand, NativelySaysItNeedsTheWindowsBuild)
{
    const CommandResult result = velmora::testing::RunHostCommand(RunGui, {}, velmora::testing::PluginPath());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("needs the Windows build"), std::string::npos) << result.errors;
}

#else

// Every test runs its own copy of the plug-in beside a short 2-channel file.
class GuiCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = folder.Path(std::filesystem::path(velmora::testing::PluginPath()).filename().string());
        std::filesystem::copy_file(velmora::testing::PluginPath(), plugin);
        std::filesystem::create_directory(folder.Path("Preset KORALIN"));
        input = folder.Path("in.wav");
        const CommandResult made = velmora::testing::RunHostCommand(
            RunGenerate, {input, "--seconds", "1.5", "--channels", "2", "--rate", "44100"}, std::string());
        ASSERT_EQ(made.exitCode, 0) << made.errors;
    }

    CommandResult Run(int (*command)(Arguments&), std::vector<std::string> words)
    {
        return velmora::testing::RunHostCommand(command, std::move(words), plugin);
    }

    velmora::testing::TempFolder folder;
    std::string plugin;
    std::string input;
};

TEST_F(GuiCommand, UsageErrors)
{
    struct Case {
        std::vector<std::string> words;
        std::string phrase;
    };
    const Case cases[] = {{{input}, "no file or two"},
                          {{"--quit-after", "-1"}, "--quit-after"},
                          {{input, folder.Path("o.wav"), "--save-setup", folder.Path("s.dat")}, "save menu"}};
    for (const Case& c : cases) {
        const CommandResult result = Run(RunGui, c.words);
        EXPECT_EQ(result.exitCode, 2) << c.phrase;
        EXPECT_NE(result.errors.find(c.phrase), std::string::npos) << result.errors;
    }
}

#endif

}  // namespace
}  // namespace velmora::host::cli
