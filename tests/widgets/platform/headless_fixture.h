/*
 * Ties each test window to a Recorder that logs its messages and can answer them through handlers.
 * Make stores the Recorder in the fixture, then creates the window; Of goes back from a window
 * handle to that Recorder through the window's user data. SetUp must register the class before it
 * creates the host, and pumps so that start-up messages are handled before the test body runs.
 */
#pragma once

// A fresh headless screen per test with the recorder class registered, and
// a shown popup host at (100, 50), 200 x 200, without a frame.

#include <gtest/gtest.h>

#include <memory>

#include "tests/widgets/platform/recorder.h"
#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::testing {

class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::Reset();
        Recorder::Journal().clear();
        ASSERT_TRUE(Recorder::RegisterTestClass(nullptr));
        host = Make(platform::ws::Popup | platform::ws::Visible | platform::ws::ClipChildren, {100, 50, 300, 250});
        platform::headless::Pump();
    }

    // Runs before the fixture's members are destroyed, so the recorders are still alive while the
    // headless system resets.
    void TearDown() override { platform::headless::Reset(); }

    platform::WindowHandle Make(std::uint32_t style, platform::Rect rect, platform::WindowHandle parent = nullptr)
    {
        // Held by pointer because the window keeps the Recorder's raw address, which must not move
        // when the vector grows.
        recorders.push_back(std::make_unique<Recorder>());
        return recorders.back()->Create(style, rect, parent);
    }

    platform::WindowHandle MakeChild(platform::Rect rect, std::uint32_t extraStyle = 0)
    {
        return Make(platform::ws::Child | platform::ws::Visible | extraStyle, rect, host);
    }

    // Needs a live window made through Recorder::Create; otherwise the user data holds no Recorder
    // to dereference.
    Recorder& Of(platform::WindowHandle window)
    {
        return *reinterpret_cast<Recorder*>(platform::ReadWindowLong(window, platform::gwl::UserData));
    }

    // Paint handler that fills the client area with one colour.
    static void PaintWith(Recorder& recorder, platform::ColorRef color)
    {
        recorder.handlers[platform::wm::Paint] = [color](platform::WindowHandle window, platform::WParam,
                                                         platform::LParam) -> platform::LResult {
            platform::PaintRecord record{};
            platform::SurfaceHandle surface = platform::BeginPainting(window, &record);
            platform::BrushHandle brush = platform::NewSolidBrush(color);
            platform::FillWithBrush(surface, platform::ClientRectOf(window), brush);
            platform::Delete(brush);
            platform::EndPainting(window, record);
            return 0;
        };
    }

    std::vector<std::unique_ptr<Recorder>> recorders;
    platform::WindowHandle host = nullptr;
};

}  // namespace velmora::testing
