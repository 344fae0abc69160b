#pragma once

#include <cstdint>

#include "widgets/memory_surface.h"
#include "widgets/platform/window.h"
#include "widgets/window_class.h"

namespace velmora {

// A push button drawn from a horizontal strip of equal frames: frame 0
// normal, 1 pressed, 2 disabled. It reports WN_CLICKED when the left button
// is released over its face after a press on it. The operations below are in
// slot order; ChkWnd replaces the first three and Enable.
class BtnWnd {
public:
    // Positioned at (x, y) in the parent, one frame in size. Without the strip
    // the button has no window.
    BtnWnd(std::int32_t frameCount, std::int32_t bitmapId, platform::WindowHandle parentWindow, std::int32_t x,
           std::int32_t y);
    BtnWnd(const BtnWnd&) = delete;
    BtnWnd& operator=(const BtnWnd&) = delete;

    virtual void OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnLButtonUp(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual int OnKeyUp(std::int32_t virtualKey, platform::LParam keyData);
    virtual int OnKeyDown(std::int32_t virtualKey, platform::LParam keyData);
    virtual void Enable(bool enable);

    virtual ~BtnWnd();

    // Shows frame `state` when the strip has it; otherwise the last picture
    // stays. Owners that set `state` themselves call it afterwards.
    void ShowState();

    static platform::LResult VELMORA_WINDOW_PROC WindowProcedure(platform::WindowHandle target, unsigned message,
                                                                 platform::WParam wparam, platform::LParam lparam);
    static WindowClassUsage windowClass;

    std::int32_t bitmapId = 0;
    platform::WindowHandle parentWindow = nullptr;
    platform::WindowHandle window = nullptr;
    platform::Rect faceRect{0, 0, 0, 0};
    MemorySurface backBuffer;
    MemorySurface stripSurface;
    std::int32_t frameWidth = 0;
    // BtnWnd: 0 normal, 1 pressed, 2 disabled. ChkWnd: bit 0 on, bit 1 disabled.
    std::int32_t state = 0;
    std::int32_t pressed = 0;
    std::int32_t frameCount = 1;

protected:
    bool IsDisabled() const;

private:
    void OnCreateWindow(platform::WindowHandle createdWindow);
    bool classCounted = false;
};

// An on/off button: each press toggles `state` and reports WN_CLICKED with
// the new state; there is no pressed look and the release does nothing.
class ChkWnd final : public BtnWnd {
public:
    ChkWnd(std::int32_t frameCount, std::int32_t bitmapId, platform::WindowHandle parentWindow, std::int32_t x,
           std::int32_t y);

    void OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void OnLButtonUp(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void Enable(bool enable) override;

    // value 0 or 1; a disabled button keeps its disabled bit.
    void SetCheck(std::int32_t value);
};

}  // namespace velmora
