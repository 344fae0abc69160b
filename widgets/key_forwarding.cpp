#include "widgets/key_forwarding.h"

#include <cstdint>

#include "widgets/messages.h"

namespace velmora {

using namespace platform;

namespace {
// The window property that keeps the control's own procedure.
constexpr const char* kPreviousProcedure = "AN_WP";
}  // namespace

void ReportShiftDown(WindowHandle parentWindow, WindowHandle sender, std::int32_t virtualKey)
{
    if (virtualKey == vk::Shift)
        PostMessageTo(parentWindow, WN_SHIFTDOWN, 0, reinterpret_cast<LParam>(sender));
}

void ReportShiftUp(WindowHandle parentWindow, WindowHandle sender, std::int32_t virtualKey)
{
    if (virtualKey == vk::Shift)
        PostMessageTo(parentWindow, WN_SHIFTUP, 0, reinterpret_cast<LParam>(sender));
}

void InstallKeyForwarding(WindowHandle control)
{
    const LParam previous = WriteWindowLong(control, gwl::WndProc, reinterpret_cast<LParam>(&KeyForwardProc));
    SetWindowProperty(control, kPreviousProcedure, reinterpret_cast<void*>(previous));
}

void RemoveKeyForwarding(WindowHandle control)
{
    void* previous = RemoveWindowProperty(control, kPreviousProcedure);
    if (previous != nullptr)
        WriteWindowLong(control, gwl::WndProc, reinterpret_cast<LParam>(previous));
}

LResult KeyForwardProc(WindowHandle control, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::KeyDown) {
        const WParam command = MakeWParam(LowWord(wparam), static_cast<std::uint16_t>(WN_EDITKEY));
        SendMessageTo(ParentOf(control), wm::Command, command, lparam);
    }
    void* previous = WindowProperty(control, kPreviousProcedure);
    if (previous == nullptr)
        return DefaultProcedure(control, message, wparam, lparam);
    return CallProcedure(reinterpret_cast<WindowProc>(reinterpret_cast<LParam>(previous)), control, message, wparam,
                         lparam);
}

}  // namespace velmora
