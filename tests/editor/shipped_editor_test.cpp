// The shipped DLL's editor under the real window manager: the window the
// effect makes for the host, and the controls worked by the user's input.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "editor/layout.h"
#include "host/state_chunk.h"
#include "tests/editor/editor_window_checks.h"
#include "tests/editor/picture_agreement.h"
#include "tests/editor/shipped_editor.h"
#include "tests/widgets/gallery/win32_capture.h"
#include "widgets/platform/canvas.h"

namespace velmora::testing {
namespace {

using namespace platform;
namespace layout = editor_layout;
namespace face = art::layout;

Point Centre(const Rect& rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool Contains(const std::vector<intptr_t>& values, intptr_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

TEST_F(ShippedEditorTest, TheEffectMakesItsEditorOwnedByTheHostsWindow)
{
    Load();
    const WindowHandle editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(IsHiddenEditorOwnedBy(editor, owner->window));
}

TEST_F(ShippedEditorTest, UnloadingDestroysTheEditorWindow)
{
    const int windowsBefore = WindowsOfThisThread();
    Load();
    const WindowHandle editor = Editor();
    ASSERT_NE(editor, nullptr);
    ShowEditor();
    EXPECT_GT(WindowsOfThisThread(), windowsBefore + 40) << "the editor and its widgets";
    Unload();
    EXPECT_FALSE(IsLiveWindow(editor));
    EXPECT_TRUE(IsLiveWindow(owner->window));
    EXPECT_EQ(WindowsOfThisThread(), windowsBefore);
}

TEST_F(ShippedEditorTest, WithoutTheHostsWindowThereIsNoEditor)
{
    Load(false);
    EXPECT_EQ(Slots().GetEditorWindow(), nullptr);
}

// Measured against the golden of the same default editor: the share of
// pixels more than 48 of 255 off stays within the 1.2 % that the editor's
// own Wine pictures are held to (see editor_pictures_test).
TEST_F(ShippedEditorTest, TheDllsEditorLooksLikeTheHeadlessOne)
{
    const std::uintptr_t token = StartCanvasSystem();  // to decode the golden file
    Load();
    ShowEditor();
    const gallery::Page page{"editor_default", ClientArea(Editor(), gallery::GrabScreen(Editor()))};
    const double share = DifferingShare(VELMORA_EDITOR_GOLDEN_DIR, page, 48);
    RecordProperty("editor_default", std::to_string(share));
    EXPECT_LE(share, 0.012);
    Unload();
    StopCanvasSystem(token);
}

TEST_F(ShippedEditorTest, ClickingBypassSwitchesTheEffectsBypass)
{
    Load();
    ShowEditor();
    ASSERT_EQ(IntParameter(parameter::kBypass), 0);
    ClickAt({face::kBypass.x + 11, face::kBypass.y + 10});
    EXPECT_EQ(IntParameter(parameter::kBypass), 1);
    EXPECT_TRUE(Contains(Notices(), parameter::kBypass));
    ClickAt({face::kBypass.x + 11, face::kBypass.y + 10});
    EXPECT_EQ(IntParameter(parameter::kBypass), 0);
}

// The knob starts at 0 dB in the middle of its track; dragged up it raises
// the band, and the curve is designed and announced.
TEST_F(ShippedEditorTest, DraggingABandSliderRaisesTheBand)
{
    Load();
    ShowEditor();
    constexpr int kBand = 12;
    const Rect slider = layout::BandSlider(kBand);
    const Point knob{Centre(slider).x, slider.top + (layout::kBandTrack.top + layout::kBandTrack.bottom) / 2};
    Drag(knob, {knob.x, knob.y - 30}, 6);
    const std::vector<double> curve = Curve();
    EXPECT_GT(curve[kBand], 3.0);
    for (int band = 0; band < 30; ++band) {
        if (band != kBand) {
            EXPECT_EQ(curve[static_cast<std::size_t>(band)], 0.0) << band;
        }
    }
    EXPECT_TRUE(SawExclusiveSection());
    EXPECT_TRUE(Contains(Notices(), parameter::kCurve));
}

TEST_F(ShippedEditorTest, ClickingAChannelButtonMakesItCurrent)
{
    Load();
    ShowEditor();
    for (const int channel : {3, 6, 1}) {
        ClickAt(Centre(layout::ChannelButton(channel - 1)));
        EXPECT_EQ(IntParameter(parameter::kCurrentChannel), channel);
    }
    EXPECT_TRUE(Contains(Notices(), parameter::kCurrentChannel));
}

// The curve switch opens the list; the second row is the built-in
// "Low Boost", which the current channel then takes.
TEST_F(ShippedEditorTest, APresetChosenFromTheListBecomesTheChannelsCurve)
{
    Load();
    ShowEditor();
    ClickAt({face::kCurve.x + 8, face::kCurve.y + 5});
    const Point secondRow{layout::kPresetListNarrowLeft + 30, layout::kPresetListTop + 14 + 7};
    ASSERT_NE(WindowAt(secondRow), Editor()) << "the preset list did not open";
    MoveTo(secondRow);
    ClickAt(secondRow);
    EXPECT_EQ(IntParameter(parameter::kPreset), 1);
    const std::vector<double> curve = Curve();
    EXPECT_NE(*std::max_element(curve.begin(), curve.end()), 0.0);
    EXPECT_TRUE(Contains(Notices(), parameter::kPreset));
}

// Each switch of the right-hand column and of the display turns the field it
// stands for on (or, "Sm", off): the host reads link from its parameter, the
// cut filters and the display's switches from the chunk the effect saves.
TEST_F(ShippedEditorTest, EverySwitchTurnsItsField)
{
    Load();
    ShowEditor();
    enum class Field { kLink, kHighCut, kLowCut, kFft, kRe, kSm };
    struct Case {
        const char* name;
        Point at;  // in the editor's client area
        Field field;
        int32_t before;
    };
    // The display's switches at its (472, y) in the editor at (11, 22).
    const Case cases[] = {{"link", {face::kLink.x + 10, face::kLink.y + 12}, Field::kLink, 0},
                          {"high cut", {face::kHighCut.x + 10, face::kHighCut.y + 7}, Field::kHighCut, 0},
                          {"low cut", {face::kLowCut.x + 10, face::kLowCut.y + 7}, Field::kLowCut, 0},
                          {"FFT", {face::kDisplay.x + 476, face::kDisplay.y + 33}, Field::kFft, 0},
                          {"Re", {face::kDisplay.x + 476, face::kDisplay.y + 118}, Field::kRe, 0},
                          {"Sm", {face::kDisplay.x + 476, face::kDisplay.y + 97}, Field::kSm, 1}};
    auto read = [this](Field field) {
        if (field == Field::kLink)
            return IntParameter(parameter::kLinkBands);
        host::StateChunk chunk;
        if (!host::StateChunk::FromBytes(host::SaveEffectState(host, Slots()), &chunk))
            return -1;
        switch (field) {
        case Field::kHighCut:
            return chunk.HighCut();
        case Field::kLowCut:
            return chunk.LowCut();
        case Field::kFft:
            return chunk.DisplaySwitch(0);
        case Field::kRe:
            return chunk.DisplaySwitch(2);
        default:
            return chunk.DisplaySwitch(3);
        }
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read(c.field), c.before) << c.name;
        ClickAt(c.at);
        EXPECT_EQ(read(c.field), 1 - c.before) << c.name;
    }
}

TEST_F(ShippedEditorTest, FlatClearsTheCurve)
{
    Load();
    ShowEditor();
    const Rect slider = layout::BandSlider(5);
    const Point knob{Centre(slider).x, slider.top + (layout::kBandTrack.top + layout::kBandTrack.bottom) / 2};
    Drag(knob, {knob.x, knob.y + 25}, 5);
    ASSERT_LT(Curve()[5], -2.0);
    ClickAt({face::kFlat.x + 10, face::kFlat.y + 9});
    const std::vector<double> curve = Curve();
    EXPECT_EQ(*std::min_element(curve.begin(), curve.end()), 0.0);
    EXPECT_EQ(*std::max_element(curve.begin(), curve.end()), 0.0);
}

// The caption's close button hides the editor; the host shows it again, and
// only unloading the effect destroys it.
TEST_F(ShippedEditorTest, ClosingTheEditorOnlyHidesIt)
{
    Load();
    ShowEditor();
    const WindowHandle editor = Editor();
    PostMessageTo(editor, wm::Close, 0, 0);
    RunLoop();
    EXPECT_TRUE(IsLiveWindow(editor));
    EXPECT_FALSE(IsWindowShown(editor));
    EXPECT_EQ(Editor(), editor);
    ShowEditor();
    EXPECT_TRUE(IsWindowShown(editor));
}

// What a property sheet and a project set: every routine that reaches the
// editor's controls.
void ApplyHostSetting(const host::EffectSlots& slots)
{
    auto setInt = [&slots](int32_t index, int32_t value) { slots.SetParameter(index, &value); };
    setInt(parameter::kBypass, 1);
    double gainDb = 4.5;
    slots.SetParameter(parameter::kMasterGain, &gainDb);
    setInt(parameter::kCurrentChannel, 3);
    double curve[30];
    for (int band = 0; band < 30; ++band)
        curve[band] = 12.0 * std::sin(0.3 * band);
    slots.SetParameter(parameter::kCurve, curve);
    setInt(parameter::kLinkBands, 1);
    setInt(parameter::kViewBars, 1);
    setInt(parameter::kFftFloor, -120);
    setInt(parameter::kAlgorithm, 1);
    slots.SetSampleRate(48000, kSelectSampleRate);
}

// The host's own thread makes the calls while the editor's thread runs no
// message loop at all: a call that sent to the editor's window, or waited
// for it, would not return. Once the loop runs, the editor shows exactly
// what the same calls show when made on its own thread (no pixel further
// than 8 of 255 off: both pictures come from the same renderer).
TEST_F(ShippedEditorTest, HostThreadCallsReachTheEditorThroughItsWindow)
{
    Load();
    ShowEditor();
    std::atomic<bool> done{false};
    std::thread hostThread([this, &done] {
        ApplyHostSetting(Slots());
        done.store(true);
    });
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool returnedAlone = done.load();
    while (!done.load())
        RunLoop(10);
    hostThread.join();
    EXPECT_TRUE(returnedAlone) << "a call from the host's thread waited for the editor's window";
    RunLoop(200);
    const gallery::Picture fromHostThread = ClientArea(Editor(), gallery::GrabScreen(Editor()));

    Load();
    ShowEditor();
    ApplyHostSetting(Slots());
    RunLoop(200);
    const gallery::Picture fromEditorThread = ClientArea(Editor(), gallery::GrabScreen(Editor()));
    EXPECT_EQ(DifferingShare(fromHostThread, fromEditorThread, 8), 0.0);
}

}  // namespace
}  // namespace velmora::testing
