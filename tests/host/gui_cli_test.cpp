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
#include "tests/host/picture_checks.h"
#include "tests/host/read_samples.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"
#ifdef _WIN32
#include "tests/widgets/gallery/win32_capture.h"
#endif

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

using velmora::testing::ReadAll;

BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM list)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId())
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The top-level windows of this process, the host's frame and the editor
// it owns among them.
std::vector<HWND> OwnWindows()
{
    std::vector<HWND> windows;
    EnumWindows(&CollectOwnWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

HWND FindFrame()
{
    return FindWindowA("VelmoraHostFrame", nullptr);
}

// The frame once the command has made it (within five seconds), or null.
HWND AwaitFrame()
{
    HWND frame = nullptr;
    for (int i = 0; i < 100 && frame == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        frame = FindFrame();
    }
    return frame;
}

// The visible window the frame owns: the effect's editor.
HWND FindEditor(HWND frame)
{
    for (HWND window : OwnWindows()) {
        if (GetWindow(window, GW_OWNER) == frame && IsWindowVisible(window))
            return window;
    }
    return nullptr;
}

// The editor once the command shows it (within ten seconds; the audio
// thread is playing by then), or null.
HWND AwaitEditor()
{
    const HWND frame = AwaitFrame();
    HWND editor = nullptr;
    for (int i = 0; i < 100 && frame != nullptr && editor == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        editor = FindEditor(frame);
    }
    return editor;
}

// Every test plays a short 2-channel file with a curve through its own copy
// of the plug-in, and compares OUT with what process writes for the same
// setting.
class GuiCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        plugin = velmora::testing::CopyPluginInto(folder);
        std::filesystem::create_directory(folder.Path("Preset KORALIN"));
        input = folder.Path("in.wav");
        const CommandResult made = velmora::testing::RunHostCommand(
            RunGenerate, {input, "--seconds", "1.5", "--channels", "2", "--rate", "44100"}, std::string());
        ASSERT_EQ(made.exitCode, 0) << made.errors;
        const CommandResult processed = Run(RunProcess, Setting({input, folder.Path("processed.wav")}));
        ASSERT_EQ(processed.exitCode, 0) << processed.errors;
        processed_ = ReadAll(folder.Path("processed.wav"), &processedInfo_);
    }

    CommandResult Run(int (*command)(Arguments&), std::vector<std::string> words)
    {
        return velmora::testing::RunHostCommand(command, std::move(words), plugin);
    }

    static std::vector<std::string> Setting(std::vector<std::string> words)
    {
        words.insert(words.end(), {"--curve",
                                   "6,6,3,0,-3,-6,-9,-6,-3,0,3,6,9,12,9,6,3,0,-3,-"
                                   "6,-9,-12,-9,-6,-3,0,3,6,3,0",
                                   "--block", "2048", "-q"});
        return words;
    }

    // OUT is the first frames of process's output: float32 files of the
    // same samples (the host's pin scale is a power of two), so equal.
    void ExpectPrefixOfProcessed(const std::string& output, int64_t minimumFrames)
    {
        audio::AudioFileInfo info;
        const std::vector<double> played = ReadAll(output, &info);
        ASSERT_EQ(info.channels, processedInfo_.channels);
        EXPECT_GE(info.frames, minimumFrames);
        ASSERT_LE(info.frames, processedInfo_.frames);
        for (size_t i = 0; i < played.size(); ++i)
            ASSERT_EQ(played[i], processed_[i]) << "sample " << i;
    }

    velmora::testing::TempFolder folder;
    std::string plugin;
    std::string input;
    std::vector<double> processed_;
    audio::AudioFileInfo processedInfo_;
};

TEST_F(GuiCommand, PlaysTheFileThroughTheEditorsEffectAndLeavesNoWindow)
{
    const size_t windowsBefore = OwnWindows().size();
    const std::string output = folder.Path("played.wav");
    const CommandResult result = Run(RunGui, Setting({input, output, "--quit-after", "2.5"}));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ExpectPrefixOfProcessed(output, processedInfo_.frames);
    EXPECT_EQ(OwnWindows().size(), windowsBefore);
    EXPECT_EQ(FindFrame(), nullptr);
}

// Closing the frame stops the audio at once: OUT holds what has played.
TEST_F(GuiCommand, ClosingTheFrameStopsTheAudioAndWritesWhatPlayed)
{
    std::thread closer([] {
        const HWND editor = AwaitEditor();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        if (editor != nullptr)
            PostMessageA(FindFrame(), WM_CLOSE, 0, 0);
    });
    const std::string output = folder.Path("played.wav");
    const CommandResult result = Run(RunGui, Setting({input, output, "--quit-after", "30"}));
    closer.join();
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    // Real-time pace: 0.6 s after the editor came up not all of the 1.5 s
    // can have played.
    audio::AudioFileInfo info;
    ReadAll(output, &info);
    EXPECT_LT(info.frames, processedInfo_.frames);
    ExpectPrefixOfProcessed(output, 1);
}

// The editor is the effect's own window, owned by the host's frame, with
// the face's client area; closing it (it hides itself) ends the session.
TEST_F(GuiCommand, TheEditorIsOwnedByTheFrameAndClosingItEndsTheSession)
{
    RECT client{};
    bool owned = false;
    std::thread closer([&] {
        const HWND editor = AwaitEditor();
        owned = editor != nullptr;
        GetClientRect(editor, &client);
        PostMessageA(editor, WM_CLOSE, 0, 0);
    });
    const CommandResult result = Run(RunGui, Setting({"--quit-after", "30"}));
    closer.join();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(owned);
    EXPECT_EQ(client.right, 513);
    EXPECT_EQ(client.bottom, 340);
    EXPECT_EQ(FindFrame(), nullptr);
}

// The window under a point of a parent's client area, one level down.
HWND ChildAt(HWND parent, int x, int y)
{
    return ChildWindowFromPointEx(parent, {x, y}, CWP_SKIPINVISIBLE);
}

// While a 1 kHz sine plays, the user switches the analyser on: a second
// later the display shows the sine's peak. The effect's own analyser sees
// the samples at the scale the host application gives them.
TEST_F(GuiCommand, TheAnalyserFollowsThePlayingFile)
{
    const std::string sine = folder.Path("sine.wav");
    velmora::testing::WriteSineFile(sine, 1000.0, 4.0);
    double peakHz = 0.0;
    std::thread user([&] {
        const HWND editor = AwaitEditor();
        if (editor == nullptr)
            return;
        // The display at (11, 22) in the editor, its "FFT" switch at (472, 29) in the display.
        const HWND display = ChildAt(editor, 11 + 5, 22 + 5);
        const HWND fftSwitch = ChildAt(display, 472 + 5, 29 + 5);
        PostMessageA(fftSwitch, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(fftSwitch, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        peakHz = velmora::testing::AnalyserPeakHz(gallery::GrabScreen(display));
        PostMessageA(FindFrame(), WM_CLOSE, 0, 0);
    });
    const CommandResult result = Run(RunGui, {sine, folder.Path("played.wav"), "--quit-after", "30", "-q"});
    user.join();
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    // A pixel column is 0.68 % of a decade: within 5 % of 1 kHz.
    EXPECT_NEAR(peakHz, 1000.0, 50.0);
}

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
