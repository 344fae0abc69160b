#pragma once

// A test window: its procedure records every message it receives and lets a
// test answer chosen messages itself.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "widgets/platform/window.h"

namespace velmora::testing {

struct Received {
    platform::WindowHandle window;
    unsigned message;
    platform::WParam wparam;
    platform::LParam lparam;
};

class Recorder {
public:
    using Handler = std::function<platform::LResult(platform::WindowHandle, platform::WParam, platform::LParam)>;

    static constexpr const char* kClassName = "VELMORA_TEST_RECORDER";

    static bool RegisterTestClass(platform::ModuleHandle module, std::uint32_t classStyle = platform::cs::DblClks,
                                  const char* className = kClassName);
    static void UnregisterTestClass(platform::ModuleHandle module, const char* className = kClassName);
    static platform::ModuleHandle Module();

    platform::WindowHandle Create(std::uint32_t style, platform::Rect rect, platform::WindowHandle parent,
                                  const char* title = nullptr, const char* className = kClassName);

    // Messages in the order received, restricted to the given ones when the
    // list is not empty.
    std::vector<unsigned> Messages(const std::vector<unsigned>& only = {}) const;
    std::vector<Received> Of(unsigned message) const;
    int Count(unsigned message) const;
    void Clear() { received.clear(); }

    std::map<unsigned, Handler> handlers;
    std::vector<Received> received;
    // Messages a window of any recorder received, in order, across windows.
    static std::vector<Received>& Journal();

private:
    static platform::LResult VELMORA_WINDOW_PROC Procedure(platform::WindowHandle window, unsigned message,
                                                           platform::WParam wparam, platform::LParam lparam);
};

}  // namespace velmora::testing
