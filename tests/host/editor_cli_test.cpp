#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display_velmora.h"
#include "editor/layout.h"
#include "engine/channel_state.h"
#include "host/cli/commands.h"
#include "presets/file_system.h"
#include "presets/setup_file.h"
#include "tests/host/host_command.h"
#include "tests/host/picture_checks.h"
#include "tests/support/plugin_path.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/gallery/gallery.h"
#include "widgets/platform/canvas.h"

namespace velmora::host::cli {
namespace {

using platform::Rect;
using velmora::testing::CommandResult;

// Natively the pictures come from the same headless screen as the editor's
// goldens: every channel of every pixel within 8 of 255 (the last bit of
// anti-aliasing between builds of cairo and FreeType). Under Wine GDI+ and
// FreeType draw the curves and the glyphs: the editor's own pictures differ
// from the goldens in 0.5 to 1.0 % of the pixels by more than 48 of 255, and
// 1.2 % still catches the smallest thing a picture could lose (a two-row
// menu is 0.8 % of the face).
// The plot alone holds the curves and little else: under Wine up to 3 % of
// it may differ, as the display's own pictures do (measured 1.2 to 2.3 %).
#ifdef _WIN32
constexpr int kChannelTolerance = 48;
constexpr double kDifferingShare = 0.012;
constexpr double kPlotDifferingShare = 0.03;
#else
constexpr int kChannelTolerance = 8;
constexpr double kDifferingShare = 0.0;
constexpr double kPlotDifferingShare = 0.0;
#endif

constexpr int kFaceWidth = 513;
constexpr int kFaceHeight = 340;
// The display's plot and its switch column, in the editor's coordinates.
constexpr Rect kPlotAndSwitches = {29, 39, 501, 163};
constexpr Rect kPlot = {31, 41, 475, 161};
constexpr int kRowHeight = 14;

double DifferingShare(const gallery::Picture& expected, const gallery::Picture& actual, const Rect& area)
{
    int differing = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            differing += gallery::ChannelDifference(expected.At(x, y), actual.At(x, y)) > kChannelTolerance ? 1 : 0;
    }
    return static_cast<double>(differing) / static_cast<double>(platform::WidthOf(area) * platform::HeightOf(area));
}

gallery::Picture Golden(const std::string& name)
{
    gallery::Picture picture;
    EXPECT_TRUE(gallery::ReadPngFile(std::string(VELMORA_EDITOR_GOLDEN_DIR) + "/" + name + ".png", &picture)) << name;
    return picture;
}

void CopyArea(const gallery::Picture& from, const Rect& area, gallery::Picture* to)
{
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x)
            to->pixels[static_cast<size_t>(y * to->width + x)] = from.At(x, y);
    }
}

// The picture a command should give: one golden picture with areas of
// others pasted in. A masked area is taken from the actual picture, which
// must differ there from another golden picture in 2 % of the pixels at
// least: something is drawn there that the other has not (a curve across
// the plot in place of the flat line is 4.5 % of it).
struct Paste {
    const char* golden;  // nullptr: masked
    Rect area;
    const char* differsFrom = nullptr;
};

gallery::Picture Expected(const char* base, const std::vector<Paste>& pastes, const gallery::Picture& actual)
{
    gallery::Picture expected = Golden(base);
    for (const Paste& paste : pastes)
        CopyArea(paste.golden != nullptr ? Golden(paste.golden) : actual, paste.area, &expected);
    return expected;
}

// The editor scenes' strong curve: a slow sine over the bands.
std::vector<double> StrongCurve()
{
    std::vector<double> gains;
    gains.reserve(kBandCount);
    for (int band = 0; band < kBandCount; ++band)
        gains.push_back(15.0 * std::sin(band * 0.35) - 3.0 * std::cos(band * 0.9));
    return gains;
}

std::string CurveText(const std::vector<double>& gains)
{
    std::string text;
    for (double gain : gains) {
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", gain);
        text += (text.empty() ? "" : ",") + std::string(number);
    }
    return text;
}

// The display's axes: log10(Hz) from 22 Hz to 22 kHz, +-24 dB, over the plot.
int PlotColumn(double hz)
{
    return kPlot.left + static_cast<int>(std::lround(std::log10(hz / 22.0) / 3.0 * platform::WidthOf(kPlot)));
}

int PlotRow(double gainDb)
{
    return kPlot.top + static_cast<int>(std::lround((24.0 - gainDb) / 48.0 * platform::HeightOf(kPlot)));
}

// Every test runs its own copy of the plug-in beside an empty "Preset
// KORALIN" folder, so that the preset list holds the four built-in curves
// and what the test saves.
class EditorCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        token = platform::StartCanvasSystem();
        plugin = velmora::testing::CopyPluginInto(folder);
        std::filesystem::create_directory(folder.Path("Preset KORALIN"));
    }
    void TearDown() override { platform::StopCanvasSystem(token); }

    CommandResult Run(int (*command)(Arguments&), std::vector<std::string> words)
    {
        return velmora::testing::RunHostCommand(command, std::move(words), plugin);
    }

    // The editor's picture for the options; an empty picture on failure.
    gallery::Picture Draw(std::vector<std::string> options)
    {
        const std::string png = folder.Path("editor.png");
        options.insert(options.begin(), {"--png", png});
        const CommandResult result = Run(RunEditor, options);
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        gallery::Picture picture;
        EXPECT_TRUE(gallery::ReadPngFile(png, &picture));
        EXPECT_EQ(picture.width, kFaceWidth);
        EXPECT_EQ(picture.height, kFaceHeight);
        return picture;
    }

    velmora::testing::TempFolder folder;
    std::string plugin;
    std::uintptr_t token = 0;
};

TEST_F(EditorCommand, PicturesAgreeWithTheEditorsOwn)
{
    const Rect list = {editor_layout::kPresetListNarrowLeft, editor_layout::kPresetListTop,
                       editor_layout::kPresetListNarrowLeft + editor_layout::kPresetListNarrowWidth,
                       editor_layout::kPresetListTop + 4 * kRowHeight};
    const Rect curveSwitch = {art::layout::kCurve.x, art::layout::kCurve.y, art::layout::kCurve.x + 16,
                              art::layout::kCurve.y + 11};
    const Rect menu = editor_layout::kSaveMenu;
    const Rect firstMenuRow = {menu.left, menu.top, menu.right, menu.top + kRowHeight};
    // The golden save menu has its second row under the pointer.
    const Rect secondMenuRow = {menu.left, menu.top + kRowHeight, menu.right, menu.bottom};
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* base;
        std::vector<Paste> pastes;
    };
    // The scenes' strong curve also shows the analyser over noise and every
    // display switch on: the plot and its switches are checked below.
    const Case cases[] = {
        {"default", {}, "editor_default", {}},
        {"strong curve on channel 2",
         {"--curve-2", CurveText(StrongCurve()), "--channel", "2", "--bypass", "--low-cut"},
         "editor_strong",
         {{nullptr, kPlotAndSwitches, "editor_default"}}},
        {"preset list",
         {"--open", "curve"},
         "editor_default",
         {{"editor_presets", list}, {"editor_presets", curveSwitch}}},
        {"save menu",
         {"--open", "save"},
         "editor_default",
         {{"editor_save_menu", firstMenuRow}, {nullptr, secondMenuRow, "editor_default"}}},
    };
    for (const Case& c : cases) {
        const gallery::Picture picture = Draw(c.options);
        if (picture.width != kFaceWidth || picture.height != kFaceHeight)
            continue;
        const gallery::Picture expected = Expected(c.base, c.pastes, picture);
        EXPECT_LE(DifferingShare(expected, picture, {0, 0, kFaceWidth, kFaceHeight}), kDifferingShare) << c.name;
        for (const Paste& masked : c.pastes) {
            if (masked.differsFrom != nullptr) {
                EXPECT_GE(DifferingShare(Golden(masked.differsFrom), picture, masked.area), 0.02) << c.name;
            }
        }
    }
}

// The smooth target passes through each band's gain at its centre: the
// curve crosses the band's column within two pixels of the gain's row, and
// the flat line of the default picture is gone there.
TEST_F(EditorCommand, StrongCurveIsDrawnForTheChannelShown)
{
    const std::vector<double> gains = StrongCurve();
    const gallery::Picture picture = Draw({"--curve-3", CurveText(gains), "--channel", "3"});
    const gallery::Picture flat = Golden("editor_default");
    ASSERT_EQ(picture.width, kFaceWidth);
    for (int band : {3, 8, 13, 20, 24, 28}) {
        ASSERT_GT(std::abs(gains[static_cast<size_t>(band)]), 3.0) << band;
        const int x = PlotColumn(velmora::kBandCentreHz[static_cast<size_t>(band)]);
        const int row = PlotRow(gains[static_cast<size_t>(band)]);
        bool crossed = false;
        for (int y = row - 2; y <= row + 2; ++y)
            crossed = crossed || gallery::ChannelDifference(picture.At(x, y), flat.At(x, y)) > 48;
        EXPECT_TRUE(crossed) << "band " << band << " at column " << x << ", row " << row;
        EXPECT_GT(gallery::ChannelDifference(picture.At(x, PlotRow(0.0)), flat.At(x, PlotRow(0.0))), 48)
            << "band " << band;
    }
    // Channel 1 keeps its flat curve.
    const gallery::Picture first = Draw({"--curve-3", CurveText(gains)});
    ASSERT_EQ(first.width, kFaceWidth);
    EXPECT_LE(DifferingShare(flat, first, kPlot), kPlotDifferingShare);
}

// A user preset in the folder beside the loaded plug-in is listed: the
// editor lists what the loaded library would.
TEST_F(EditorCommand, PresetListHoldsThePresetsBesideThePlugIn)
{
    const std::vector<double> gains = StrongCurve();
    const CommandResult saved = Run(RunPresets, {"--save", "Mine", "--curve", CurveText(gains)});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    const gallery::Picture picture = Draw({"--open", "curve"});
    ASSERT_EQ(picture.width, kFaceWidth);
    const Rect fifthRow = {editor_layout::kPresetListNarrowLeft, editor_layout::kPresetListTop + 4 * kRowHeight,
                           editor_layout::kPresetListNarrowLeft + editor_layout::kPresetListNarrowWidth,
                           editor_layout::kPresetListTop + 5 * kRowHeight};
    EXPECT_GT(DifferingShare(Golden("editor_default"), picture, fifthRow), 0.1);
    const Rect sixthRow = {fifthRow.left, fifthRow.bottom, fifthRow.right, fifthRow.bottom + kRowHeight};
    EXPECT_LE(DifferingShare(Golden("editor_default"), picture, sixthRow), kDifferingShare);
}

// A setup file carries the display's switches: with "Re" on beside "Sm",
// the editor shows the "Re" switch lit and is the fresh editor elsewhere
// (the plot, where the measured curve lies over the smooth one, aside).
TEST_F(EditorCommand, SetupFileGivesTheDisplaySwitches)
{
    const std::string sine = folder.Path("sine.wav");
    velmora::testing::WriteSineFile(sine, 440.0, 0.1);
    const std::string setup = folder.Path("setting.dat");
    const CommandResult saved = Run(RunProcess, {sine, folder.Path("out.wav"), "-q", "--save-setup", setup});
    ASSERT_EQ(saved.exitCode, 0) << saved.errors;
    SetupRecord record;
    ASSERT_TRUE(ReadSetupFile(SystemFileSystem(), setup.c_str(), record));
    record.displaySwitches[display_switch::kRe] = 1;
    record.displaySwitches[display_switch::kSm] = 1;
    ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), setup.c_str(), record));

    const gallery::Picture picture = Draw({"--setup", setup});
    ASSERT_EQ(picture.width, kFaceWidth);
    // The display's "Re" switch, one 16 x 11 frame at (472, 114) in the display.
    const Rect reSwitch = {11 + 472, 22 + 114, 11 + 472 + 16, 22 + 114 + 11};
    const gallery::Picture expected =
        Expected("editor_default", {{nullptr, kPlot}, {nullptr, reSwitch, "editor_default"}}, picture);
    EXPECT_LE(DifferingShare(expected, picture, {0, 0, kFaceWidth, kFaceHeight}), kDifferingShare);
    EXPECT_GE(DifferingShare(Golden("editor_default"), picture, reSwitch), 0.02);
}

TEST_F(EditorCommand, AnalyserShowsTheFileAtTheEnd)
{
    const std::string sine = folder.Path("sine.wav");
    velmora::testing::WriteSineFile(sine, 1000.0, 1.0);
    for (const char* pins : {"float64", "int16"}) {
        const gallery::Picture picture = Draw({"--analyse", sine, "--pin-format", pins});
        ASSERT_EQ(picture.width, kFaceWidth);
        // A pixel column is 0.68 % of a decade: within 5 % of 1 kHz.
        EXPECT_NEAR(velmora::testing::AnalyserPeakHz(picture, art::layout::kDisplay.x, art::layout::kDisplay.y), 1000.0,
                    50.0)
            << pins;
    }
}

TEST_F(EditorCommand, FailuresSayWhatHappened)
{
    const std::string kept = folder.Path("kept.png");
    velmora::testing::WriteBytes(kept, {1, 2, 3});
    const std::string sine = folder.Path("sine.wav");
    velmora::testing::WriteSineFile(sine, 440.0, 0.1);
    struct Case {
        std::vector<std::string> words;
        int exitCode;
        std::string phrase;
    };
    const Case cases[] = {
        {{"--png", kept, "--analyse", folder.Path("missing.wav")}, 1, "missing.wav"},
        {{"--png", kept, "--open", "list"}, 2, "--open"},
        {{"--png", folder.Path("no-folder") + "/editor.png"}, 1, "no-folder"},
        {{"--open", "save"}, 2, "--png"},
        {{"--png", kept, "--channel", "7"}, 2, "--channel"},
        {{"--png", kept, "--analyse", sine, "--channel", "2"}, 2, "--channel"},
        {{"--png", kept, "--analyse", sine, "--rate", "48000"}, 2, "--rate"},
    };
    for (const Case& c : cases) {
        const CommandResult result = Run(RunEditor, c.words);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.words.back();
        EXPECT_NE(result.errors.find(c.phrase), std::string::npos) << result.errors;
    }
    EXPECT_EQ(velmora::testing::ReadBytes(kept), (std::vector<uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace velmora::host::cli
