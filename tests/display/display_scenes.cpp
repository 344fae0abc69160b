/*
 * Puts a display into four fixed states and captures each one as a named page. A scene builds its
 * own HostedDisplay, sets it up, and calls Shoot last, while the window still exists, so no state
 * carries over from one scene to the next. The analyser scenes play their signal first and then
 * ask for one frame directly.
 */
#include "tests/display/display_scenes.h"

#include <functional>

#include "tests/display/display_fixture.h"

namespace velmora::testing {

namespace {

constexpr double kHalfScale = 16384.0;

EqCurve StrongCurve()
{
    EqCurve curve{};
    const double shape[kBandCount] = {12, 14, 15, 12, 6,  0,  -6, -12, -15, -12, -6, 0,  6,  10, 12,
                                      10, 4,  -3, -9, -14, -18, -14, -6, 2,   9,   14, 16, 12, 6,  0};
    for (int band = 0; band < kBandCount; ++band)
        curve[static_cast<size_t>(band)] = shape[band];
    return curve;
}

gallery::Page Shoot(const gallery::Capture& capture, const char* name, HostedDisplay& hosted)
{
    // The name is also the golden picture's file name without ".png", so renaming a page needs its
    // file renamed too.
    return {name, capture(hosted.display->window)};
}

gallery::Page Flat(const gallery::Capture& capture)
{
    HostedDisplay hosted;
    hosted.display->SetSwitches(0, 0, 1, 1);
    return Shoot(capture, "display_flat", hosted);
}

gallery::Page Strong(const gallery::Capture& capture)
{
    HostedDisplay hosted({.algorithm = algorithm::kBiquad, .viewBars = 1});
    hosted.eq.state().highCut = 1;
    hosted.eq.state().lowCut = 1;
    hosted.eq.SetCurve(0, StrongCurve());
    hosted.display->ShowBandValues(StrongCurve());
    hosted.display->SetSwitches(0, 0, 1, 1);
    return Shoot(capture, "display_strong", hosted);
}

gallery::Page Analyser(const gallery::Capture& capture, const char* name, const std::vector<double>& signal,
                       bool filled)
{
    HostedDisplay hosted;
    hosted.Play(signal);
    hosted.display->SetSwitches(1, filled ? 1 : 0, 0, 1);
    // The host is not running and no timer is used, so the picture does not depend on elapsed
    // time.
    hosted.display->AnalyserFrame(false);
    return Shoot(capture, name, hosted);
}

}  // namespace

std::vector<gallery::Page> RenderDisplayScenes(const gallery::Capture& capture)
{
    std::vector<gallery::Page> pages;
    pages.push_back(Flat(capture));
    pages.push_back(Strong(capture));
    pages.push_back(Analyser(capture, "display_sine", SineSignal(1000.0, 44100.0, 16384, kHalfScale), true));
    pages.push_back(Analyser(capture, "display_pink", PinkNoise(16384, 5, kHalfScale), false));
    return pages;
}

}  // namespace velmora::testing
