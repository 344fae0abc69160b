#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#ifdef _WIN32
#include "tests/widgets/gallery/win32_capture.h"
#else
#include "tests/widgets/gallery/headless_capture.h"
#include "widgets/platform/headless/test_driver.h"
#endif
#include "tests/display/display_fixture.h"
#include "tests/display/display_scenes.h"
#include "widgets/module.h"

namespace velmora::testing {
namespace {

using namespace platform;

struct Agreement {
    int channelTolerance;  // a pixel differs when a channel is further off than this
    double differingShare;  // at most this share of the pixels may differ
};

void ExpectLikeGolden(const gallery::Page& page, const Agreement& agreement)
{
    gallery::Picture golden;
    ASSERT_TRUE(gallery::ReadPngFile(std::string(VELMORA_DISPLAY_GOLDEN_DIR) + "/" + page.name + ".png", &golden))
        << page.name;
    ASSERT_EQ(golden.width, page.picture.width) << page.name;
    ASSERT_EQ(golden.height, page.picture.height) << page.name;
    int differing = 0;
    for (std::int32_t y = 0; y < golden.height; ++y) {
        for (std::int32_t x = 0; x < golden.width; ++x) {
            if (gallery::ChannelDifference(golden.At(x, y), page.picture.At(x, y)) > agreement.channelTolerance)
                ++differing;
        }
    }
    const double share = static_cast<double>(differing) / static_cast<double>(golden.width * golden.height);
    EXPECT_LE(share, agreement.differingShare)
        << page.name << ": " << differing << " pixels differ; regenerate with tests/display/golden/regenerate.sh";
}

class DisplayPictures : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef _WIN32
        headless::Reset();
#endif
        SetUpWidgetTest();
        token = StartCanvasSystem();
    }
    void TearDown() override
    {
        StopCanvasSystem(token);
        TearDownWidgetTest();
#ifndef _WIN32
        headless::Reset();
#endif
    }
    std::uintptr_t token = 0;
};

#ifndef _WIN32
// The headless pictures are the golden ones: the last bit of anti-aliasing
// between builds of the same cairo and FreeType may move a channel by 8 of
// 255, nothing more.
TEST_F(DisplayPictures, HeadlessPicturesMatchTheGoldenOnes)
{
    for (const gallery::Page& page : RenderDisplayScenes(&gallery::HeadlessShot))
        ExpectLikeGolden(page, {8, 0.0});
}
#else
// GDI+ under Wine and cairo rasterise the same curves at the same device
// width with their own anti-aliasing (Wine's GDI+ lays a 1.5 px line over two
// whole rows where cairo shades three), and the read-outs' fonts are
// metric-compatible but not the same glyphs. Measured: 1.2 % to 2.3 % of the
// panel's pixels differ by more than 48 of 255. A curve left out (a line is
// about 1.5 % of the panel, a fill far more), drawn at a world-unit width or
// filled where it should not be lifts that above 3 %.
TEST_F(DisplayPictures, WinePicturesAgreeWithTheHeadlessOnes)
{
    for (const gallery::Page& page : RenderDisplayScenes(&gallery::GrabScreen))
        ExpectLikeGolden(page, {48, 0.03});
}

// The real message loop and the real timer: the analyser curve appears
// within a few ticks and peaks at the sine's frequency.
TEST_F(DisplayPictures, AnalyserRunsOnRealTimerTicks)
{
    HostedDisplay hosted;
    hosted.Play(SineSignal(1000.0, 44100.0, 16384, 16384.0));
    hosted.host.running = true;
    hosted.display->SetSwitches(1, 0, 0, 1);
    hosted.display->EffectStarted();
    const GraphDataSet& fft = *hosted.display->Curve(0);
    for (int wait = 0; wait < 20 && fft.points[100].y == 0.0f; ++wait)
        DispatchFor(100);
    ASSERT_EQ(fft.count, 199);
    int peak = 0;
    for (int i = 1; i < fft.count; ++i) {
        if (fft.points[static_cast<size_t>(i)].y > fft.points[static_cast<size_t>(peak)].y)
            peak = i;
    }
    // One grid step is 3.5 %.
    EXPECT_NEAR(std::pow(10.0, fft.points[static_cast<size_t>(peak)].x), 1000.0, 40.0);
    hosted.display->EffectStopped();
}

// Start and Stop from a host thread reach the display as posted messages
// that its own thread handles; the timer is the display window's.
TEST_F(DisplayPictures, StartAndStopFromAHostThread)
{
    HostedDisplay hosted;
    hosted.host.running = true;
    hosted.display->SetSwitches(1, 0, 0, 1);
    std::thread host([&] { hosted.display->Post(DisplayRequest::kEffectStarted); });
    host.join();
    EXPECT_EQ(hosted.display->Analyser().timerRunning, 0) << "handled on the host's thread";
    DispatchFor(50);
    EXPECT_EQ(hosted.display->Analyser().timerRunning, 1);
    std::thread stopper([&] { hosted.display->Post(DisplayRequest::kEffectStopped); });
    stopper.join();
    DispatchFor(50);
    EXPECT_EQ(hosted.display->Analyser().timerRunning, 0);
}
#endif

}  // namespace
}  // namespace velmora::testing
