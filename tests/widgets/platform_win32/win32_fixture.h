#pragma once

// A fixture for the win32 backend tests: one window class of the test
// program whose procedure writes every message into a journal, a shown
// popup that hosts the children of a test, and a way to run the real
// message loop until something has happened.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "widgets/platform/window.h"
#include "widgets/platform/win32/native.h"

namespace velmora::testing {

struct Seen {
    platform::WindowHandle window;
    unsigned message;
    platform::WParam wparam;
    platform::LParam lparam;
};

// What the recording procedure does besides recording: the paint record of
// every WM_PAINT it handles, and answers for the creation messages.
struct RecordingState {
    std::vector<Seen> journal;
    std::vector<platform::Rect> paints;
    // When set, every WM_PAINT fills the whole client area with it.
    platform::BrushHandle paintBrush = nullptr;
    platform::LResult nccreateResult = TRUE;
    platform::LResult createResult = 0;
    std::function<void(const Seen&)> onMessage;
};

class Win32Test : public ::testing::Test {
protected:
    static constexpr const char* kClassName = "VelmoraWin32TestClass";

    void SetUp() override;
    void TearDown() override;

    static RecordingState& State();
    static platform::LResult VELMORA_WINDOW_PROC Record(platform::WindowHandle window, unsigned message,
                                                        platform::WParam wparam, platform::LParam lparam);

    platform::WindowHandle Make(std::uint32_t style, platform::Rect rect, platform::WindowHandle parent,
                                void* creationParam = nullptr, const char* className = kClassName);
    // A shown, active popup at (100, 50) of 200 x 200 pixels with the focus,
    // the same one for every test; what a test makes in it goes with the test.
    platform::WindowHandle MakeHost();

    // The messages of the journal that are in the list, in order.
    std::vector<unsigned> Messages(platform::WindowHandle window, const std::vector<unsigned>& wanted) const;
    std::vector<Seen> Of(platform::WindowHandle window, unsigned message) const;
    // Whether the window got a WM_MOUSEMOVE at this client point among the
    // journal's entries from `fromEntry` on. Under load Wine may deliver a
    // move to the pointer's earlier position after the move to its new one,
    // so a test looks for the move it caused, not at the last one.
    bool GotMoveAt(platform::WindowHandle window, std::int32_t x, std::int32_t y, std::size_t fromEntry = 0) const;
    // Runs the message loop until done() holds or limitMs have passed.
    static bool DispatchUntil(const std::function<bool()>& done, unsigned limitMs = 2000);

    platform::ModuleHandle module = nullptr;
    std::vector<platform::WindowHandle> made;
};

}  // namespace velmora::testing
