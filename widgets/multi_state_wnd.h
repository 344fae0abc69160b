#pragma once

#include <cstdint>

#include "widgets/base_wnd.h"

namespace velmora {

// A button whose frame (one of six in its strip) is chosen by its owner. It
// reports presses (WN_CLICKED), the pointer coming in and leaving
// (WN_MOUSEENTER, WN_MOUSELEAVE), focus loss (WN_FOCUSLOST) and SHIFT.
class MultiStateWnd final : public BaseWnd {
public:
    // The window sizes itself to one frame of the strip.
    MultiStateWnd(std::int32_t bitmapId, platform::WindowHandle parentWindow, std::int32_t left, std::int32_t top,
                  std::int32_t right, std::int32_t bottom);

    void OnCreate(platform::WindowHandle createdWindow) override;
    void OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void OnMouseLeave() override;
    void OnKillFocus() override;
    int OnKeyDown(std::int32_t virtualKey, platform::LParam keyData) override;
    int OnKeyUp(std::int32_t virtualKey, platform::LParam keyData) override;
    void OnTimer(platform::WParam timerId, platform::LParam lparam) override;
    void Redraw(bool update) override;

    // Indices outside 0..frameCount-1 and the current state change nothing.
    void SetState(std::int32_t index);

    std::int32_t frameWidth = 0;
    std::int32_t frameCount = 6;
    std::int32_t state = 0;
    std::int32_t hovering = 0;
};

}  // namespace velmora
