#pragma once

// A fresh headless screen per test, the canvas system running, and a
// notification parent at (100, 50) on the screen, 600 x 400.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tests/widgets/notification_parent.h"
#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::testing {

class HeadlessWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::headless::Reset();
        SetUpWidgetTest();
        canvasToken = platform::StartCanvasSystem();
        parent = std::make_unique<NotificationParent>(kParentLeft, kParentTop, 600, 400);
        platform::headless::Pump();
        parent->Clear();
    }

    void TearDown() override
    {
        parent.reset();
        TearDownWidgetTest();
        platform::StopCanvasSystem(canvasToken);
        platform::headless::Reset();
    }

    // A point of a widget's client area on the screen.
    static platform::Point At(platform::WindowHandle window, std::int32_t x, std::int32_t y)
    {
        return platform::ClientToScreenPoint(window, {x, y});
    }

    static std::uint32_t PixelOf(platform::WindowHandle window, std::int32_t x, std::int32_t y)
    {
        return platform::headless::Screenshot(window).At(x, y) & 0x00FFFFFF;
    }

    static constexpr std::int32_t kParentLeft = 100;
    static constexpr std::int32_t kParentTop = 50;
    std::unique_ptr<NotificationParent> parent;
    std::uintptr_t canvasToken = 0;
};

// A 24-bit bitmap file of equal frames side by side, frame i filled with
// colours[i] (0x00RRGGBB).
std::vector<std::uint8_t> StripBitmap(std::int32_t frameWidth, std::int32_t height,
                                      const std::vector<std::uint32_t>& colours);

}  // namespace velmora::testing
