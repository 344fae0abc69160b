#pragma once

#include <cstdint>

#include "widgets/memory_surface.h"
#include "widgets/platform/window.h"
#include "widgets/window_class.h"

namespace velmora {

// A window of the toolkit that paints into its back buffer, shows it by
// copying, and hands its messages to the virtual operations below (in slot
// order). The editor, the display and the channel buttons derive from it.
// The object must outlive its window; the window's user data points to the
// object from OnCreate until the window is destroyed.
class BaseWnd {
public:
    // The window rectangle is in the parent's client coordinates; the
    // object exists without a window when its class is unavailable.
    BaseWnd(std::int32_t bitmapId, platform::ColorRef backgroundColor, std::uint32_t style,
            platform::WindowHandle parentWindow, std::int32_t left, std::int32_t top, std::int32_t right,
            std::int32_t bottom);
    BaseWnd(const BaseWnd&) = delete;
    BaseWnd& operator=(const BaseWnd&) = delete;

    virtual void OnCreate(platform::WindowHandle createdWindow);
    virtual void OnPaint(platform::SurfaceHandle paintSurface, const platform::PaintRecord& record);
    virtual void OnSize(std::int32_t width, std::int32_t height, std::int32_t sizeType);
    virtual void OnLButtonDown(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnLButtonUp(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnLButtonDblClk(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnRButtonDown(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnRButtonUp(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys);
    // wparam raw: the wheel delta in the high word, key flags in the low word.
    virtual void OnMouseWheel(std::int32_t x, std::int32_t y, platform::WParam wparam);
    virtual void OnNcLButtonDblClk(std::int32_t hitTest, platform::LParam lparam);
    virtual void OnNcLButtonDown(std::int32_t hitTest, platform::LParam lparam);
    virtual void OnMouseLeave();
    virtual void OnKillFocus();
    virtual void OnSetFocus();
    virtual void Reserved15(std::int32_t value);
    virtual void OnMouseHover(std::int32_t x, std::int32_t y);
    virtual int OnKeyDown(std::int32_t virtualKey, platform::LParam keyData);
    virtual int OnKeyUp(std::int32_t virtualKey, platform::LParam keyData);
    virtual void OnCommand(platform::WParam wparam, platform::LParam lparam);
    virtual void OnTimer(platform::WParam timerId, platform::LParam lparam);
    // Every message from 0x8000 up; the result is the message's result.
    virtual platform::LResult OnUserMessage(platform::WindowHandle target, unsigned message, platform::WParam wparam,
                                            platform::LParam lparam);
    // False keeps the window open.
    virtual bool OnClose();
    virtual void OnShowWindow(platform::WParam showFlag);
    // Refills the back buffer's background; paints at once when update.
    virtual void Redraw(bool update);

    // Each derived class runs its own clean-up first and this last.
    virtual ~BaseWnd();

    static platform::LResult VELMORA_WINDOW_PROC WindowProcedure(platform::WindowHandle target, unsigned message,
                                                                 platform::WParam wparam, platform::LParam lparam);

    static WindowClassUsage windowClass;

    platform::WindowHandle window = nullptr;
    platform::WindowHandle parentWindow = nullptr;
    MemorySurface backBuffer;
    MemorySurface backgroundSurface;
    platform::ColorRef backgroundColor = 0;
    platform::BrushHandle backgroundBrush = nullptr;
    std::int32_t bitmapId = 0;

protected:
    // Whether the constructor found the class and counted this object.
    bool classCounted = false;

private:
    platform::LResult Dispatch(unsigned message, platform::WParam wparam, platform::LParam lparam);
};

}  // namespace velmora
