/*
 * Gives widget tests a parent window whose procedure logs what it receives, so that tests can ask
 * afterwards which messages came, in what order and with what parameters. SetUpWidgetTest must run
 * before a NotificationParent is built, because the constructor makes a window of the class
 * registered there. The parent must be gone again before TearDownWidgetTest, since a class with a
 * living window cannot be removed.
 */
#include "tests/widgets/notification_parent.h"

#include <algorithm>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

#include "widgets/messages.h"
#include "widgets/module.h"

namespace velmora::testing {

using namespace platform;

namespace {
constexpr const char* kParentClass = "VELMORA_WIDGET_TEST_PARENT";

// The resources are linked into the test program itself.
ModuleHandle TestProgramModule()
{
#ifdef _WIN32
    return GetModuleHandleA(nullptr);
#else
    return ModuleOfAddress(reinterpret_cast<const void*>(&TestProgramModule));
#endif
}
}  // namespace

void SetUpWidgetTest()
{
    // Comes first because the class below is registered under moduleInstance.
    SetModuleInstance(TestProgramModule());
    const WindowClassSpec spec{kParentClass, &NotificationParent::Procedure, cs::DblClks, moduleInstance,
                               nullptr,      SystemCursor(idc::Arrow),       nullptr};
    AddWindowClass(spec);
}

void TearDownWidgetTest()
{
    RemoveWindowClass(moduleInstance, kParentClass);
}

NotificationParent::NotificationParent(std::int32_t leftIn, std::int32_t topIn, std::int32_t width,
                                       std::int32_t height)
    : left(leftIn), top(topIn)
{
    const WindowSpec spec{ws_ex::None, kParentClass, nullptr, ws::Popup | ws::Visible | ws::ClipChildren,
                          left,        top,          width,   height,
                          nullptr,     moduleInstance, this};
    window = NewWindow(spec);
}

NotificationParent::~NotificationParent()
{
    // A test may already have destroyed the window itself, so the handle is checked before it is
    // used.
    if (window != nullptr && IsLiveWindow(window))
        DeleteWindow(window);
}

LResult NotificationParent::Procedure(WindowHandle target, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::Create) {
        auto* record = reinterpret_cast<const CreateRecord*>(lparam);
        // Ties the window to its object. Messages that arrive before this find no object and fall
        // through to the default procedure.
        WriteWindowLong(target, gwl::UserData, reinterpret_cast<LParam>(record->creationParam));
        return 0;
    }
    auto* parent = reinterpret_cast<NotificationParent*>(ReadWindowLong(target, gwl::UserData));
    if (parent != nullptr && (message >= wm::App || message == wm::Command)) {
        // Only WN_VALUECHANGED carries a pointer to a float in lparam; for other messages it must
        // not be followed, and the change is recorded as 0.
        const float change = message == WN_VALUECHANGED ? *reinterpret_cast<const float*>(lparam) : 0.0f;
        parent->received.push_back({message, static_cast<std::intptr_t>(wparam), lparam, change});
        return 0;
    }
    return DefaultProcedure(target, message, wparam, lparam);
}

std::vector<Notification> NotificationParent::Of(unsigned message) const
{
    std::vector<Notification> matching;
    std::copy_if(received.begin(), received.end(), std::back_inserter(matching),
                 [message](const Notification& n) { return n.message == message; });
    return matching;
}

std::vector<unsigned> NotificationParent::Messages() const
{
    std::vector<unsigned> messages;
    for (const Notification& n : received)
        messages.push_back(n.message);
    return messages;
}

int NotificationParent::Count(unsigned message) const
{
    return static_cast<int>(Of(message).size());
}

}  // namespace velmora::testing
