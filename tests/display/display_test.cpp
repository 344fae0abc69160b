/*
 * Tests a hosted display through the headless window system, where input, messages and the clock
 * move only when a test moves them. A test builds its display with Make, acts on it by clicks,
 * direct calls or posted requests, pumps or advances the clock, and then reads switch states,
 * curve points and timer state. Posted messages take effect only at the pump, which lets a test
 * look at the state before and after. The fixture holds one display at a time and takes it down
 * before the canvas system stops.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/display/display_fixture.h"
#include "widgets/messages.h"
#include "widgets/platform/headless/test_driver.h"

namespace velmora::testing {
namespace {

using namespace platform;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::Reset();
        SetUpWidgetTest();
        token = StartCanvasSystem();
    }
    void TearDown() override
    {
        // The display's windows and drawing surfaces must be gone before the canvas system and the
        // widget set-up they rest on are taken down.
        hosted.reset();
        StopCanvasSystem(token);
        TearDownWidgetTest();
        headless::Reset();
    }
    // Assignment builds the new display before it destroys the old one, so a test that calls this
    // in a loop resets hosted first. The reference returned is dead after that reset.
    DisplayVelmora& Make(const DisplaySetting& setting = {})
    {
        hosted = std::make_unique<HostedDisplay>(setting);
        return *hosted->display;
    }
    // A press on a switch, as the user gives it; the display handles the posted WN_CLICKED.
    void Click(int index)
    {
        // The press lands two pixels inside the switch's top left corner, and the pump then
        // delivers the message it posted.
        const Rect place = WindowRectOf(hosted->display->Switch(index)->window);
        headless::ClickMouse(headless::Button::Left, {place.left + 2, place.top + 2});
        headless::Pump();
    }
    // Counts timer messages to the display's own window while the clock advances, whatever their
    // timer id. The spy holds a reference to the local count, so it must be removed before the
    // return.
    int TimerMessagesOver(unsigned milliseconds)
    {
        int ticks = 0;
        headless::SetMessageSpy([&](const headless::MessageRecord& r) {
            if (r.window == hosted->display->window && r.message == wm::Timer)
                ++ticks;
        });
        headless::AdvanceClock(milliseconds);
        headless::SetMessageSpy(nullptr);
        return ticks;
    }
    std::uintptr_t token = 0;
    std::unique_ptr<HostedDisplay> hosted;
};

TEST_F(DisplayTest, ConstructionShowsOnlyTheSmoothCurve)
{
    for (int32_t viewBars : {0, 1}) {
        DisplayVelmora& display = Make({.viewBars = viewBars});
        // These slot numbers are the ones the other tests pass to Curve: 0 analyser, 1 band bars,
        // 2 measured line, 3 smooth line.
        const char* names[4] = {"FFT", "band", "real", "smooth"};
        const int visible[4] = {0, viewBars, 0, 1};
        for (int slot = 0; slot < 4; ++slot) {
            ASSERT_NE(display.Curve(slot), nullptr);
            EXPECT_EQ(display.Curve(slot)->name, names[slot]);
            EXPECT_EQ(display.Curve(slot)->visible, visible[slot]) << names[slot] << ", viewBars " << viewBars;
        }
        EXPECT_EQ(display.SwitchState(display_switch::kSm), 1);
        EXPECT_EQ(display.SwitchState(display_switch::kFft), 0);
        EXPECT_EQ(display.SwitchState(display_switch::kFill), 0);
        EXPECT_EQ(display.SwitchState(display_switch::kRe), 0);
        EXPECT_EQ(display.Curve(1)->flags, GraphDataSet::kFillToZero);
        EXPECT_EQ(display.Curve(3)->count, 200);
        EXPECT_FALSE(IsWindowShown(display.HintLine()->window));
        hosted.reset();
    }
}

// The steps build on each other: each click toggles the state the one before it left, so their
// order cannot change.
TEST_F(DisplayTest, SwitchRules)
{
    DisplayVelmora& display = Make();
    // "fill" without "FFT" stays off.
    Click(display_switch::kFill);
    EXPECT_EQ(display.SwitchState(display_switch::kFill), 0);
    EXPECT_EQ(display.Curve(0)->flags, GraphDataSet::kOutline);
    // "FFT" while the effect is stopped shows the curve and starts no timer.
    Click(display_switch::kFft);
    EXPECT_EQ(display.Curve(0)->visible, 1);
    EXPECT_EQ(display.Analyser().timerRunning, 0);
    EXPECT_EQ(TimerMessagesOver(500), 0);
    // The next Start starts it.
    hosted->host.running = true;
    // The switch was turned on while the host was stopped, so this call has to start the timer
    // that the click did not.
    display.EffectStarted();
    EXPECT_EQ(display.Analyser().timerRunning, 1);
    // Four ticks in 500 ms fit a period above 100 ms and up to 125 ms; a period outside that range
    // needs another count here.
    EXPECT_EQ(TimerMessagesOver(500), 4);
    // "fill" with "FFT" fills to the bottom; "FFT" off turns "fill" off
    // and leaves a plain line with zero closing points.
    Click(display_switch::kFill);
    EXPECT_EQ(display.SwitchState(display_switch::kFill), 1);
    EXPECT_EQ(display.Curve(0)->flags, GraphDataSet::kOutline | GraphDataSet::kFillToBottom);
    const GraphDataSet& fft = *display.Curve(0);
    // Index count is one past the curve's last point, where the closing points of the filled shape
    // begin. With the fill on they lie at -24, the bottom of the plot.
    EXPECT_EQ(fft.points[static_cast<size_t>(fft.count)].y, -24.0f);
    Click(display_switch::kFft);
    EXPECT_EQ(display.SwitchState(display_switch::kFill), 0);
    EXPECT_EQ(fft.flags, GraphDataSet::kOutline);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fft.points[static_cast<size_t>(fft.count + i)].y, 0.0f) << i;
    EXPECT_EQ(display.Analyser().timerRunning, 0);
    EXPECT_EQ(TimerMessagesOver(500), 0);
}

// The stop comes between the posting of the tick and its delivery, so the handler meets a tick
// whose timer is already off. A handler that started its timer again on each tick would fail here.
TEST_F(DisplayTest, TickQueuedBeforeStopRevivesNoTimer)
{
    DisplayVelmora& display = Make();
    hosted->host.running = true;
    Click(display_switch::kFft);
    ASSERT_EQ(display.Analyser().timerRunning, 1);
    // A tick already waiting when the effect stops.
    PostMessageTo(display.window, wm::Timer, kAnalyserTimerId, 0);
    display.EffectStopped();
    headless::Pump();
    EXPECT_EQ(display.Analyser().timerRunning, 0);
    EXPECT_EQ(TimerMessagesOver(1000), 0);
}

// The host is running, so a click on "FFT" would start the timer; SetSwitches must not. In this
// state it takes EffectStarted to start it.
TEST_F(DisplayTest, SetSwitchesShowsAndHidesWithoutStartingTheTimer)
{
    DisplayVelmora& display = Make();
    hosted->host.running = true;
    display.SetSwitches(1, 1, 0, 0);
    EXPECT_EQ(display.Curve(0)->visible, 1);
    EXPECT_EQ(display.Curve(0)->flags, GraphDataSet::kOutline | GraphDataSet::kFillToBottom);
    EXPECT_EQ(display.Curve(2)->visible, 0);
    EXPECT_EQ(display.Curve(3)->visible, 0);
    EXPECT_EQ(display.Analyser().timerRunning, 0);
    // SetSwitches takes its arguments in the order of the switch indices, so the same four values
    // serve as the expected states.
    const int expected[4] = {1, 1, 0, 0};
    for (int index = 0; index < display_switch::kCount; ++index)
        EXPECT_EQ(display.SwitchState(index), expected[index]) << index;
    // Values beyond 0..1 are clamped.
    display.SetSwitches(7, -3, 2, 1);
    EXPECT_EQ(display.SwitchState(display_switch::kFft), 1);
    EXPECT_EQ(display.SwitchState(display_switch::kFill), 0);
    EXPECT_EQ(display.SwitchState(display_switch::kRe), 1);
    EXPECT_EQ(display.Curve(2)->visible, 1);
}

TEST_F(DisplayTest, RealCurveOfAFlatChannelIsZeroOverTheUsedPoints)
{
    struct Case {
        int32_t algorithm;
        int32_t sampleRate;
        int32_t points;
    };
    // The number of used points follows the sample rate, not the algorithm: the FIR display that
    // is switched to 32 kHz in a later test also has 189.
    for (const Case& c : {Case{algorithm::kFir, 44100, 199}, Case{algorithm::kBiquad, 32000, 189}}) {
        DisplayVelmora& display = Make({.algorithm = c.algorithm, .sampleRate = c.sampleRate});
        display.SetSwitches(0, 0, 1, 1);
        const GraphDataSet& real = *display.Curve(2);
        ASSERT_EQ(real.count, c.points);
        // A flat kernel is a unit impulse to 1e-12 a tap, seen in float.
        for (int i = 0; i < real.count; ++i)
            ASSERT_NEAR(real.points[static_cast<size_t>(i)].y, 0.0f, 1e-6f) << i;
        hosted.reset();
    }
}

TEST_F(DisplayTest, CurrentChannelsCurvesAreShown)
{
    DisplayVelmora& display = Make({.viewBars = 1});
    EqCurve curve{};
    // Each band has two points in the bar curve, so band 16 is checked at 2 * 16 = 32 and 33.
    curve[16] = 9.0;
    hosted->eq.SetCurve(3, curve);
    // The curve is on channel 3 while channel 0 stays flat, so a display that ignored the current
    // index would show zeros. The index is set before SetSwitches, the call after which the curves
    // are read.
    hosted->host.currentIndex = 3;
    display.SetSwitches(0, 0, 1, 1);
    const GraphDataSet& band = *display.Curve(1);
    EXPECT_EQ(band.points[32].y, 9.0f);
    EXPECT_EQ(band.points[33].y, 9.0f);
    // The measured FIR response peaks near 1 kHz at about the band's gain.
    const GraphDataSet& real = *display.Curve(2);
    int peak = 0;
    for (int i = 1; i < real.count; ++i) {
        if (real.points[static_cast<size_t>(i)].y > real.points[static_cast<size_t>(peak)].y)
            peak = i;
    }
    // The points' x is the base-10 logarithm of the frequency, so 3.0 stands for 1000 Hz.
    EXPECT_NEAR(std::pow(10.0, real.points[static_cast<size_t>(peak)].x), 1000.0, 100.0);
    EXPECT_NEAR(real.points[static_cast<size_t>(peak)].y, 9.0f, 0.5f);
}

TEST_F(DisplayTest, ShiftFromAnyChildReachesTheParentFromTheDisplay)
{
    DisplayVelmora& display = Make();
    const WindowHandle children[] = {display.Switch(display_switch::kRe)->window, display.GainSlider()->window,
                                     display.ValueLine(4)->window, display.window};
    for (WindowHandle child : children) {
        // The record is emptied for each child, so a count of one shows that the key was neither
        // lost nor passed on twice.
        hosted->parent.Clear();
        GiveFocus(child);
        headless::PressKey(vk::Shift);
        headless::ReleaseKey(vk::Shift);
        headless::Pump();
        const auto downs = hosted->parent.Of(WN_SHIFTDOWN);
        const auto ups = hosted->parent.Of(WN_SHIFTUP);
        ASSERT_EQ(downs.size(), 1u);
        ASSERT_EQ(ups.size(), 1u);
        // The parent must see the display as the sender, not the child that had the focus.
        EXPECT_EQ(downs[0].lparam, reinterpret_cast<LParam>(display.window));
        EXPECT_EQ(downs[0].wparam, 0);
        EXPECT_EQ(ups[0].lparam, reinterpret_cast<LParam>(display.window));
    }
}

TEST_F(DisplayTest, GainSliderCallsTheMasterGainRoutine)
{
    DisplayVelmora& display = Make();
    SliderFx& slider = *display.GainSlider();
    const Rect place = WindowRectOf(slider.window);
    // The wheel is turned once before the slider has the focus and once after; the test needs at
    // least one gain call from the two and does not say which turn made it.
    headless::TurnWheel({place.left + 5, place.top + 40}, 120);
    GiveFocus(slider.window);
    headless::TurnWheel({place.left + 5, place.top + 40}, 120);
    ASSERT_FALSE(hosted->host.gainCalls.empty());
    // A float converts to double without loss, so the exact comparison holds when the host got the
    // slider's own value.
    EXPECT_EQ(hosted->host.gainCalls.back(), static_cast<double>(slider.value));
    display.ShowMasterGain(-4.5);
    // -4.5 has an exact float form, so no tolerance is needed.
    EXPECT_EQ(slider.value, -4.5f);
    EXPECT_STREQ(display.GainLine()->text, "-4.5");
}

TEST_F(DisplayTest, RequestsFromOtherThreadsArePostedNotSent)
{
    DisplayVelmora& display = Make();
    hosted->host.running = true;
    display.SetSwitches(1, 0, 0, 1);
    // The posts here come from the test's own thread; what is checked is that Post only queues the
    // request, even then.
    display.Post(DisplayRequest::kEffectStarted);
    EXPECT_EQ(display.Analyser().timerRunning, 0) << "handled before the window's loop reached it";
    headless::Pump();
    EXPECT_EQ(display.Analyser().timerRunning, 1);
    display.Post(DisplayRequest::kEffectStopped);
    headless::Pump();
    EXPECT_EQ(display.Analyser().timerRunning, 0);
    // A sample-rate change rebuilds the grid: at 32 kHz the measured line has 189 points.
    display.SetSwitches(0, 0, 1, 1);
    display.Post(DisplayRequest::kSampleRateChanged, 32000);
    headless::Pump();
    EXPECT_EQ(display.Curve(2)->count, 189);
}

TEST_F(DisplayTest, AnalyserFramesPeakAtTheSine)
{
    DisplayVelmora& display = Make();
    // The samples must be in the equalizer before the clock moves, since the frames are computed
    // on the ticks.
    hosted->Play(SineSignal(1000.0, 44100.0, 16384, 16384.0));
    hosted->host.running = true;
    Click(display_switch::kFft);
    // The extra 10 ms make sure that the second tick falls inside the advance and a third does
    // not.
    headless::AdvanceClock(2 * kAnalyserPeriodMs + 10);
    const GraphDataSet& fft = *display.Curve(0);
    ASSERT_EQ(fft.count, 199);
    int peak = 0;
    for (int i = 1; i < fft.count; ++i) {
        if (fft.points[static_cast<size_t>(i)].y > fft.points[static_cast<size_t>(peak)].y)
            peak = i;
    }
    // One grid step is 3.5 %.
    EXPECT_NEAR(std::pow(10.0, fft.points[static_cast<size_t>(peak)].x), 1000.0, 40.0);
    // A half-scale sine smoothed over its window and two frames of time
    // smoothing from 0 dB history lies well inside the plot.
    EXPECT_GT(fft.points[static_cast<size_t>(peak)].y, -24.0f);
    EXPECT_LT(fft.points[static_cast<size_t>(peak)].y, 24.0f);
}

TEST_F(DisplayTest, PausedTicksComputeNothingButKeepTheTimer)
{
    DisplayVelmora& display = Make();
    hosted->Play(SineSignal(1000.0, 44100.0, 16384, 16384.0));
    hosted->host.running = true;
    // The pause comes before the click that starts the timer, so no frame can be computed before
    // it.
    display.SetAnalyserPaused(true);
    Click(display_switch::kFft);
    EXPECT_EQ(TimerMessagesOver(3 * kAnalyserPeriodMs + 10), 3);
    const GraphDataSet& fft = *display.Curve(0);
    for (int i = 0; i < fft.count; ++i)
        ASSERT_EQ(fft.points[static_cast<size_t>(i)].y, 0.0f) << "a frame was computed while paused";
    display.SetAnalyserPaused(false);
    headless::AdvanceClock(kAnalyserPeriodMs);
    // The loop above found this point at 0, so one tick after the pause is enough to show that
    // frames are computed again.
    EXPECT_NE(fft.points[100].y, 0.0f);
}

TEST_F(DisplayTest, GraphIsRedrawnWhenTheWindowIsEnabledAgain)
{
    DisplayVelmora& display = Make();
    // The smooth line of a flat curve runs along the plot's centre row.
    const std::uint32_t before = headless::SurfacePixels(display.backBuffer.surface()).At(240, 79);
    EnableWindowInput(display.window, false);
    EnableWindowInput(display.window, true);
    headless::Pump();
    EXPECT_EQ(headless::SurfacePixels(display.backBuffer.surface()).At(240, 79), before);
    // Equal pixels alone would also pass if the line had been missing both times, so the first
    // reading must differ from this plain grey.
    EXPECT_NE(before & 0xFFFFFF, 0xF0F0F0u);
}

}  // namespace
}  // namespace velmora::testing
