/*
 * Drives the band and gain sliders with simulated mouse, wheel and keyboard input and checks the
 * knob row, the value, the drawing and the messages the parent receives. Row and value are tied by
 * a linear mapping with the maximum at the top of the track. User input reaches the parent as a
 * change in value, while SetValue stays silent. Several tests first click a slider to give it the
 * focus and then clear the parent's record, so that only the input under test is counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/widgets/headless_widget_test.h"
#include "widgets/messages.h"
#include "widgets/slider_mapping.h"
#include "widgets/sliders.h"

namespace velmora::testing {
namespace {

using namespace platform;
using headless::Button;

// The band slider as the editor builds band 0, and the master-gain slider.
constexpr Rect kBandWindow{31, 185, 46, 334};
// Knob rows run from 14 to 132, 118 steps with the middle at 73. The columns 6 to 9 decide where a
// paint drag takes hold.
constexpr Rect kBandTrack{6, 14, 9, 132};
constexpr Rect kGainTrack{0, 4, 10, 93};
// The sliders compute in double and store floats: a change is exact to
// float rounding of two values of at most 18 in magnitude.
constexpr float kChangeTolerance = 1e-5f;

class SliderTest : public HeadlessWidgetTest {
protected:
    std::unique_ptr<SliderPngFx> MakeBand(std::int32_t id = 0)
    {
        return std::make_unique<SliderPngFx>(id, parent->window, kBandWindow, kBandTrack, -18.0f, 18.0f);
    }

    // Uses the widgets' own mapping, so the slider tests check agreement with it, while the
    // SliderMapping test pins the mapping itself. Row 73 gives 18 - 59 * 36 / 118 = 0.
    float Expected(std::int32_t row) const { return ValueFromKnobRow(row, -18.0f, 18.0f, kBandTrack); }

    // The knob's centre on the screen.
    Point Knob(const SliderPngFx& slider) const { return At(slider.window, 8, slider.knobY); }

    std::vector<float> Changes() const
    {
        std::vector<float> changes;
        for (const Notification& n : parent->Of(WN_VALUECHANGED))
            changes.push_back(n.change);
        return changes;
    }
};

TEST_F(SliderTest, BandSliderStartsAtTheCentre)
{
    auto band = MakeBand();
    ASSERT_NE(band->window, nullptr);
    EXPECT_EQ(band->knobY, 73);
    EXPECT_EQ(band->value, 0.0f);
    EXPECT_EQ(band->knobWidth, 15);
    EXPECT_EQ(band->knobHeight, 28);
    const Rect place = WindowRectOf(band->window);
    EXPECT_EQ(place.left, kParentLeft + 31);
    EXPECT_EQ(place.top, kParentTop + 185);
}

// The middle of 4 to 93 is 48.5, cut to row 48. That row would map to about 0.13, so the starting
// value of 0 cannot be read back from the knob. Place and size are the slider's own, as the
// constructor takes no window rectangle.
TEST_F(SliderTest, GainSliderSitsAtItsFixedPlaceAndStartsAtTheCentre)
{
    SliderFx gain(parent->window, kGainTrack, -12.0f, 12.0f);
    ASSERT_NE(gain.window, nullptr);
    EXPECT_EQ(gain.knobY, 48);
    EXPECT_EQ(gain.value, 0.0f);
    const Rect place = WindowRectOf(gain.window);
    EXPECT_EQ(place.left, kParentLeft + 5);
    EXPECT_EQ(place.top, kParentTop + 31);
    EXPECT_EQ(WidthOf(place), 11);
    EXPECT_EQ(HeightOf(place), 97);
}

TEST(SliderMapping, EndsOfTheTrackAreTheEndsOfTheRange)
{
    struct Case {
        Rect track;
        float minValue;
        float maxValue;
    };
    for (const Case& c : {Case{kBandTrack, -18.0f, 18.0f}, Case{kGainTrack, -12.0f, 12.0f}}) {
        EXPECT_EQ(ValueFromKnobRow(c.track.top, c.minValue, c.maxValue, c.track), c.maxValue);
        EXPECT_EQ(ValueFromKnobRow(c.track.bottom, c.minValue, c.maxValue, c.track), c.minValue);
        EXPECT_EQ(KnobRowFromValue(c.maxValue, c.minValue, c.maxValue, c.track), c.track.top);
        EXPECT_EQ(KnobRowFromValue(c.minValue, c.minValue, c.maxValue, c.track), c.track.bottom);
    }
    // One band pixel is 36/118 dB; rows truncate toward zero.
    EXPECT_EQ(KnobRowFromValue(5.5, -18.0f, 18.0f, kBandTrack), 54);
    // So large a value gives a hugely negative row that no int32 can hold. The result must be the
    // lowest int32, and a plain cast would not promise that, since C++ leaves an out-of-range
    // conversion undefined.
    EXPECT_EQ(KnobRowFromValue(1e300, -18.0f, 18.0f, kBandTrack), std::numeric_limits<std::int32_t>::min());
}

// 5.5 works out at row 14 + 12.5 * 118 / 36 = 54.97, cut to 54. Row 54 maps back to about 5.80,
// yet 5.5 is what stays stored: the slider keeps the given value, not the knob's.
TEST_F(SliderTest, SetValueClampsToTheNearerEndAndKeepsValuesInside)
{
    auto band = MakeBand();
    struct Case {
        float given;
        std::int32_t row;
        float stored;
    };
    for (const Case& c : {Case{25.0f, 14, 18.0f}, Case{-40.0f, 132, -18.0f}, Case{5.5f, 54, 5.5f},
                          Case{-18.0f, 132, -18.0f}, Case{18.0f, 14, 18.0f}}) {
        band->SetValue(c.given);
        EXPECT_EQ(band->knobY, c.row) << c.given;
        EXPECT_EQ(band->value, c.stored) << c.given;
    }
    // Values set by code are not reported, so an owner that sets a slider gets no echo.
    EXPECT_EQ(parent->Count(WN_VALUECHANGED), 0);
}

TEST_F(SliderTest, SetValueWithTheCurrentValueDoesNotRedraw)
{
    auto band = MakeBand();
    band->SetValue(3.0f);
    int paints = 0;
    headless::SetMessageSpy([&paints, &band](const headless::MessageRecord& record) {
        if (record.window == band->window && record.message == wm::Paint)
            ++paints;
    });
    band->SetValue(3.0f);
    EXPECT_EQ(paints, 0);
    band->SetValue(4.0f);
    // Nothing is pumped in between, so the redraw has to happen inside SetValue.
    EXPECT_EQ(paints, 1);
    // The spy refers to paints and band, which end with this test, so it must be removed before
    // they go.
    headless::SetMessageSpy(nullptr);
}

// Plain arrows move two rows, Control four and Shift eight. With both held Control wins, the
// reverse of the wheel.
TEST_F(SliderTest, KeysStepTwoFourOrEightPixels)
{
    struct Case {
        std::vector<int> held;
        int key;
        std::int32_t move;
    };
    const std::vector<Case> cases{
        {{}, vk::Up, -2},
        {{}, vk::Down, 2},
        {{vk::LControl}, vk::Up, -4},
        {{vk::RControl}, vk::Down, 4},
        {{vk::LShift}, vk::Up, -8},
        {{vk::RShift}, vk::Down, 8},
        {{vk::LControl, vk::LShift}, vk::Up, -4},
    };
    for (const Case& c : cases) {
        auto band = MakeBand();
        // The click is there to give the slider the keyboard; (1, 1) is off both the knob and the
        // track, so the knob stays at row 73.
        headless::ClickMouse(Button::Left, At(band->window, 1, 1));
        for (int key : c.held)
            headless::PressKey(key);
        // Drops what the click and the held keys reported, as Shift sends a message of its own.
        parent->Clear();
        headless::PressKey(c.key);
        for (int key : c.held)
            headless::ReleaseKey(key);
        EXPECT_EQ(band->knobY, 73 + c.move);
        ASSERT_EQ(Changes().size(), 1u);
        EXPECT_NEAR(Changes()[0], Expected(73 + c.move) - Expected(73), kChangeTolerance);
        EXPECT_EQ(parent->Of(WN_VALUECHANGED)[0].wparam, 0);
    }
}

// The key is reported even though the knob cannot move, so a parent must cope with a change of 0.
// The wparam carries the slider's id.
TEST_F(SliderTest, UpArrowAtTheTopReportsAZeroChange)
{
    auto band = MakeBand(7);
    band->SetValue(18.0f);
    headless::ClickMouse(Button::Left, At(band->window, 1, 1));
    headless::PressKey(vk::Up);
    EXPECT_EQ(band->knobY, 14);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0], 0.0f);
    EXPECT_EQ(parent->Of(WN_VALUECHANGED)[0].wparam, 7);
}

// A turn of 120 is one row, so 60 comes to none, yet it still sends a report with a change of 0.
// Control makes it four rows and Shift eight.
TEST_F(SliderTest, WheelStepsWithShiftWinningOverControl)
{
    struct Case {
        std::vector<int> held;
        int delta;
        std::int32_t move;
    };
    const std::vector<Case> cases{
        {{}, 120, -1}, {{}, -240, 2}, {{}, 60, 0}, {{vk::Control}, 120, -4}, {{vk::Shift}, -120, 8},
        {{vk::Control, vk::Shift}, 120, -8},
    };
    for (const Case& c : cases) {
        auto band = MakeBand();
        headless::ClickMouse(Button::Left, At(band->window, 1, 1));
        for (int key : c.held)
            headless::PressKey(key);
        parent->Clear();
        headless::TurnWheel(At(band->window, 1, 1), c.delta);
        for (int key : c.held)
            headless::ReleaseKey(key);
        EXPECT_EQ(band->knobY, 73 + c.move) << c.delta;
        ASSERT_EQ(Changes().size(), 1u) << c.delta;
        EXPECT_NEAR(Changes()[0], Expected(73 + c.move) - Expected(73), kChangeTolerance) << c.delta;
    }
}

// The report is the difference, 0 - 6 = -6. A slider already at the centre still reports, with 0.
TEST_F(SliderTest, DoubleClickReportsTheWayBackToTheCentre)
{
    auto band = MakeBand();
    band->SetValue(6.0f);
    headless::DoubleClick(Button::Left, At(band->window, 1, 1));
    EXPECT_EQ(band->value, 0.0f);
    EXPECT_EQ(band->knobY, 73);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0], -6.0f);

    SliderFx gain(parent->window, kGainTrack, -12.0f, 12.0f);
    parent->Clear();
    headless::DoubleClick(Button::Left, At(gain.window, 1, 1));
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_EQ(Changes()[0], 0.0f);
}

TEST_F(SliderTest, KnobDragIsRelativeAndReportsOnlyWhatHappened)
{
    auto band = MakeBand(3);
    // Rows are cut, not rounded, so a value a hair too high would land on 19; the assertion below
    // guards the sums that build on row 20.
    band->SetValue(Expected(20));
    ASSERT_EQ(band->knobY, 20);
    const Point start = Knob(*band);
    headless::PressMouse(Button::Left, start);
    EXPECT_EQ(band->dragging, 1);
    EXPECT_EQ(CaptureWindow(), band->window);
    auto drags = parent->Of(WN_DRAG);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].wparam, 3);
    EXPECT_EQ(drags[0].lparam, 1);

    // Row 20 less 30 would be -10, so the knob stops at 14 and only the six rows it really moved
    // are reported, about 1.83.
    headless::MoveMouse({start.x, start.y - 30});
    EXPECT_EQ(band->knobY, 14);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_NEAR(Changes()[0], 18.0f - Expected(20), kChangeTolerance);

    // Held against the top, the knob comes back with the first move down,
    // far above the track.
    headless::MoveMouse({start.x + 40, start.y - 29});
    // Moves count from the previous pointer position. Measured from the press, 20 - 29 would still
    // be clamped to 14.
    EXPECT_EQ(band->knobY, 15);

    headless::ReleaseMouse(Button::Left, {start.x + 40, start.y - 29});
    EXPECT_EQ(band->dragging, 0);
    EXPECT_EQ(CaptureWindow(), nullptr);
    drags = parent->Of(WN_DRAG);
    ASSERT_EQ(drags.size(), 2u);
    EXPECT_EQ(drags[1].lparam, 0);
}

// The knob is 28 rows high and centred on row 73, so a press at row 120 misses it and starts no
// drag. The next move sets the knob straight to the pointer's row, but only within the track's
// columns. As the value began at 0, the change equals the new value.
TEST_F(SliderTest, PressBesideTheKnobThenPaintDragJumpsToThePointer)
{
    auto band = MakeBand();
    headless::PressMouse(Button::Left, At(band->window, 7, 120));
    EXPECT_EQ(band->dragging, 0);
    EXPECT_EQ(parent->Count(WN_DRAG), 0);
    headless::MoveMouse(At(band->window, 7, 100));
    EXPECT_EQ(band->knobY, 100);
    ASSERT_EQ(Changes().size(), 1u);
    EXPECT_NEAR(Changes()[0], Expected(100), kChangeTolerance);
    headless::MoveMouse(At(band->window, 3, 90));  // left of the track
    EXPECT_EQ(band->knobY, 100);
    headless::ReleaseMouse(Button::Left, At(band->window, 3, 90));
}

// The second window starts at x = 46, where the first ends. It can receive the move only because a
// paint drag does not capture the mouse.
TEST_F(SliderTest, PaintDragAcrossTwoSlidersMovesEachOnce)
{
    auto first = MakeBand(0);
    auto second = std::make_unique<SliderPngFx>(1, parent->window, Rect{46, 185, 61, 334}, kBandTrack, -18.0f, 18.0f);
    headless::PressMouse(Button::Left, At(first->window, 1, 140));
    headless::MoveMouse(At(first->window, 7, 40));
    headless::MoveMouse(At(second->window, 7, 40));
    headless::ReleaseMouse(Button::Left, At(second->window, 7, 40));
    EXPECT_EQ(first->knobY, 40);
    EXPECT_EQ(second->knobY, 40);
    const auto changes = parent->Of(WN_VALUECHANGED);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].wparam, 0);
    EXPECT_EQ(changes[1].wparam, 1);
}

// With Shift down the mouse messages carry more than the left-button flag, and the move is
// ignored.
TEST_F(SliderTest, PaintDragNeedsTheLeftButtonAlone)
{
    auto band = MakeBand();
    headless::PressKey(vk::Shift);
    headless::PressMouse(Button::Left, At(band->window, 7, 120));
    headless::MoveMouse(At(band->window, 7, 100));
    headless::ReleaseMouse(Button::Left, At(band->window, 7, 100));
    headless::ReleaseKey(vk::Shift);
    EXPECT_EQ(band->knobY, 73);
    EXPECT_EQ(parent->Count(WN_VALUECHANGED), 0);
}

// With armed at 0 a move only sets it to 1; the next one, at row 101, is the first to take the
// knob along.
TEST_F(SliderTest, ClearedArmSwallowsTheFirstMove)
{
    auto band = MakeBand();
    headless::PressMouse(Button::Left, At(band->window, 7, 120));
    band->armed = 0;
    headless::MoveMouse(At(band->window, 7, 100));
    EXPECT_EQ(band->knobY, 73);
    EXPECT_EQ(band->armed, 1);
    headless::MoveMouse(At(band->window, 7, 101));
    EXPECT_EQ(band->knobY, 101);
    headless::ReleaseMouse(Button::Left, At(band->window, 7, 101));
}

// Away from the knob, press and move do nothing. On the knob, ten rows of drag take it from 48 to
// 38, but unlike a band slider it sends no WN_DRAG at either end.
TEST_F(SliderTest, GainSliderHasNoPaintDragAndNoDragMessages)
{
    SliderFx gain(parent->window, kGainTrack, -12.0f, 12.0f);
    headless::PressMouse(Button::Left, At(gain.window, 5, 80));
    headless::MoveMouse(At(gain.window, 5, 60));
    EXPECT_EQ(gain.knobY, 48);
    headless::ReleaseMouse(Button::Left, At(gain.window, 5, 60));
    headless::PressMouse(Button::Left, At(gain.window, 5, 48));
    EXPECT_EQ(gain.dragging, 1);
    headless::MoveMouse(At(gain.window, 5, 38));
    EXPECT_EQ(gain.knobY, 38);
    headless::ReleaseMouse(Button::Left, At(gain.window, 5, 38));
    EXPECT_EQ(gain.dragging, 0);
    EXPECT_EQ(parent->Count(WN_DRAG), 0);
    EXPECT_EQ(parent->Count(WN_VALUECHANGED), 1);
}

TEST_F(SliderTest, BandSliderReportsFocusLossAndShift)
{
    auto band = MakeBand();
    SliderFx gain(parent->window, kGainTrack, -12.0f, 12.0f);
    headless::ClickMouse(Button::Left, At(band->window, 1, 1));
    headless::PressKey(vk::Shift);
    headless::ReleaseKey(vk::Shift);
    headless::ClickMouse(Button::Left, At(gain.window, 1, 1));
    // Takes the focus from the gain slider, which must not add a WN_FOCUSLOST of its own to the
    // list.
    headless::ClickMouse(Button::Left, At(band->window, 1, 1));
    headless::Pump();
    EXPECT_EQ(parent->Messages(), (std::vector<unsigned>{WN_SHIFTDOWN, WN_SHIFTUP, WN_FOCUSLOST}));
    EXPECT_EQ(parent->Of(WN_FOCUSLOST)[0].lparam, reinterpret_cast<LParam>(band->window));
}

// The band's place in its parent is also its place in the background picture, hence the offset by
// kBandWindow. The count of pixels that differ from the enabled picture proves that there was a
// knob to vanish.
TEST_F(SliderTest, DisabledSliderShowsTheBackgroundWithoutKnob)
{
    auto band = MakeBand();
    const headless::Image enabled = headless::Screenshot(band->window);
    EnableWindowInput(band->window, false);
    band->Redraw();
    const headless::Image disabled = headless::Screenshot(band->window);
    const headless::Image face = headless::SurfacePixels(band->backgroundSurface.surface());
    int knobPixels = 0;
    for (std::int32_t y = 0; y < disabled.height; ++y) {
        for (std::int32_t x = 0; x < disabled.width; ++x) {
            EXPECT_EQ(disabled.At(x, y), face.At(kBandWindow.left + x, kBandWindow.top + y));
            knobPixels += enabled.At(x, y) != disabled.At(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(knobPixels, 100);
}

TEST_F(SliderTest, MarkedKnobDrawsTheSecondFrame)
{
    auto band = MakeBand();
    const headless::Image normal = headless::Screenshot(band->window);
    band->knobFrame = 1;
    band->Redraw();
    const headless::Image marked = headless::Screenshot(band->window);
    EXPECT_NE(normal.pixels, marked.pixels);
    // A frame the picture does not have shows the background alone.
    band->knobFrame = 2;
    band->Redraw();
    const headless::Image bare = headless::Screenshot(band->window);
    const headless::Image face = headless::SurfacePixels(band->backgroundSurface.surface());
    EXPECT_EQ(bare.At(8, 73), face.At(kBandWindow.left + 8, kBandWindow.top + 73));
    EXPECT_NE(normal.At(8, 73), bare.At(8, 73));
}

// The bytes are no bitmap, so no window is made, but the object still stores values. The live
// count of 0 shows that a failed slider does not hold on to the window class.
TEST_F(SliderTest, MissingBackgroundLeavesNoWindow)
{
    headless::RegisterResource(104, "BITMAP", {1, 2, 3});
    auto band = MakeBand();
    EXPECT_EQ(band->window, nullptr);
    band->SetValue(4.0f);
    EXPECT_EQ(band->value, 4.0f);
    EXPECT_EQ(SliderPngFx::windowClass.liveCount, 0);
}

// Without a picture the knob is 0 wide, and a press on its row finds nothing to grab. The press
// still brings the focus, so Down moves the knob from 73 to 75.
TEST_F(SliderTest, UnreadableKnobStillFollowsKeysButCannotBeGrabbed)
{
    headless::RegisterResource(127, "PNG", {1, 2, 3});
    auto band = MakeBand();
    ASSERT_NE(band->window, nullptr);
    EXPECT_EQ(band->knobWidth, 0);
    EXPECT_EQ(band->knobImage.bitmap, nullptr);
    headless::PressMouse(Button::Left, At(band->window, 7, 73));
    EXPECT_EQ(band->dragging, 0);
    headless::ReleaseMouse(Button::Left, At(band->window, 7, 73));
    headless::PressKey(vk::Down);
    EXPECT_EQ(band->knobY, 75);
}

TEST_F(SliderTest, ClassGoesWithTheLastSlider)
{
    auto first = MakeBand(0);
    auto second = MakeBand(1);
    first.reset();
    EXPECT_TRUE(FindWindowClass(nullptr, "QV_SLIDERPNGFX_Velmora", nullptr));
    second.reset();
    EXPECT_FALSE(FindWindowClass(nullptr, "QV_SLIDERPNGFX_Velmora", nullptr));
}

// The editor's thirty band sliders hold one copy of its face and one knob
// picture between them, besides a back buffer each, and the last one to go
// frees both.
TEST_F(SliderTest, BandSlidersShareOneFace)
{
    constexpr int kBands = 30;
    const headless::ObjectCounts before = headless::LiveObjects();
    std::vector<std::unique_ptr<SliderPngFx>> bands;
    bands.reserve(kBands);
    for (int band = 0; band < kBands; ++band)
        bands.push_back(MakeBand(band));
    for (const auto& band : bands) {
        ASSERT_NE(band->window, nullptr);
        EXPECT_EQ(band->backgroundSurface.surface(), bands.front()->backgroundSurface.surface());
        EXPECT_EQ(band->knobImage.bitmap, bands.front()->knobImage.bitmap);
    }
    // Thirty-one more bitmaps: one shared face and thirty back buffers.
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps + 1 + kBands);
    EXPECT_EQ(headless::LiveObjects().pictures, before.pictures + 1);
    // Leaves only the last slider. The first one made is gone, and the face and knob must still be
    // usable through the survivor.
    bands.erase(bands.begin(), bands.end() - 1);
    const headless::Image face = headless::SurfacePixels(bands.back()->backgroundSurface.surface());
    EXPECT_EQ(face.width, 513);
    EXPECT_EQ(face.height, 340);
    EXPECT_EQ(bands.back()->knobWidth, 15);
    bands.clear();
    EXPECT_EQ(headless::LiveObjects().pictures, before.pictures);
    EXPECT_EQ(headless::LiveObjects().bitmaps, before.bitmaps);
    EXPECT_EQ(headless::LiveObjects().surfaces, before.surfaces);
}

}  // namespace
}  // namespace velmora::testing
