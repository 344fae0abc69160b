#pragma once

// A parent window for widget tests: it records every notification (messages
// from 0x8000 up, and WM_COMMAND) with the change a WN_VALUECHANGED carried,
// read while the slider's call is still running.

#include <cstdint>
#include <vector>

#include "widgets/platform/window.h"

namespace velmora::testing {

struct Notification {
    unsigned message;
    std::intptr_t wparam;
    platform::LParam lparam;
    float change;  // WN_VALUECHANGED only
};

class NotificationParent {
public:
    // A frameless visible popup at (left, top) on the screen.
    NotificationParent(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    ~NotificationParent();
    NotificationParent(const NotificationParent&) = delete;
    NotificationParent& operator=(const NotificationParent&) = delete;

    std::vector<Notification> Of(unsigned message) const;
    std::vector<unsigned> Messages() const;
    int Count(unsigned message) const;
    void Clear() { received.clear(); }
    platform::Point ToScreen(std::int32_t x, std::int32_t y) const { return {left + x, top + y}; }

    platform::WindowHandle window = nullptr;
    std::vector<Notification> received;

    static platform::LResult VELMORA_WINDOW_PROC Procedure(platform::WindowHandle window, unsigned message,
                                                           platform::WParam wparam, platform::LParam lparam);

private:
    std::int32_t left;
    std::int32_t top;
};

// Registers the parent's class and makes moduleInstance this program's
// module; undone by TearDownWidgetTest.
void SetUpWidgetTest();
void TearDownWidgetTest();

}  // namespace velmora::testing
