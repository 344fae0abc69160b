// One full repaint of the response display on the headless backend: the
// graph drawn with all four curves visible (the analyser filled, the bars,
// the measured and the smooth line), the window invalidated and painted.
#include <benchmark/benchmark.h>

#include "tests/display/display_fixture.h"
#include "widgets/platform/headless/test_driver.h"

namespace velmora {
namespace {

void DisplayRepaint(benchmark::State& loop)
{
    platform::headless::Reset();
    testing::SetUpWidgetTest();
    const std::uintptr_t token = platform::StartCanvasSystem();
    {
        testing::HostedDisplay hosted({.viewBars = 1});
        EqCurve curve{};
        for (int band = 0; band < kBandCount; ++band)
            curve[static_cast<size_t>(band)] = band % 3 == 0 ? 9.0 : -6.0;
        hosted.eq.SetCurve(0, curve);
        hosted.Play(testing::PinkNoise(16384, 3, 16384.0));
        hosted.display->SetSwitches(1, 1, 1, 1);
        hosted.display->AnalyserFrame(false);
        for (auto _ : loop)
            hosted.display->RepaintGraph();
    }
    platform::StopCanvasSystem(token);
    testing::TearDownWidgetTest();
    platform::headless::Reset();
}

BENCHMARK(DisplayRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
