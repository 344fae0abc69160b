/*
 * Logs the messages of test windows and lets a test replace their default handling. Create passes
 * the Recorder's address as the creation parameter, and Procedure stores it in the window's user
 * data on NcCreate, so later messages find their way back to it. Each message is added both to the
 * Recorder's own list and to a journal shared by the recorders, then goes to a matching handler or
 * to DefaultProcedure. The Recorder must outlive its window.
 */
#include "tests/widgets/platform/recorder.h"

#include <algorithm>

namespace velmora::testing {

using namespace platform;

namespace {

#ifdef _WIN32
ModuleHandle& StoredModule()
{
    static ModuleHandle module = nullptr;
    return module;
}
#endif

}  // namespace

std::vector<Received>& Recorder::Journal()
{
    static std::vector<Received> journal;
    return journal;
}

ModuleHandle Recorder::Module()
{
#ifdef _WIN32
    return StoredModule();
#else
    return nullptr;
#endif
}

bool Recorder::RegisterTestClass(ModuleHandle module, std::uint32_t classStyle, const char* className)
{
#ifdef _WIN32
    StoredModule() = module;
#endif
    // The last field leaves the class without a background brush, so default processing does not
    // erase and a paint record can report that erasing is still due.
    const WindowClassSpec spec{className, &Recorder::Procedure, classStyle, module, nullptr,
                               SystemCursor(idc::Arrow), nullptr};
    return AddWindowClass(spec);
}

void Recorder::UnregisterTestClass(ModuleHandle module, const char* className)
{
    RemoveWindowClass(module, className);
}

WindowHandle Recorder::Create(std::uint32_t style, Rect rect, WindowHandle parent, const char* title,
                              const char* className)
{
    // The window is described by position and size, so the rectangle's right and bottom edges are
    // turned into width and height.
    const WindowSpec spec{0,      className, title,  style,    rect.left, rect.top, WidthOf(rect), HeightOf(rect),
                          parent, Module(),   this};
    return NewWindow(spec);
}

std::vector<unsigned> Recorder::Messages(const std::vector<unsigned>& only) const
{
    std::vector<unsigned> messages;
    for (const Received& r : received) {
        // An empty filter lets each message through.
        if (only.empty() || std::find(only.begin(), only.end(), r.message) != only.end())
            messages.push_back(r.message);
    }
    return messages;
}

std::vector<Received> Recorder::Of(unsigned message) const
{
    std::vector<Received> matching;
    for (const Received& r : received) {
        if (r.message == message)
            matching.push_back(r);
    }
    return matching;
}

int Recorder::Count(unsigned message) const
{
    return static_cast<int>(Of(message).size());
}

LResult VELMORA_WINDOW_PROC Recorder::Procedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    // Done before the lookup below, so that NcCreate itself is recorded too.
    if (message == wm::NcCreate) {
        const auto* record = reinterpret_cast<const CreateRecord*>(lparam);
        WriteWindowLong(window, gwl::UserData, reinterpret_cast<LParam>(record->creationParam));
    }
    auto* recorder = reinterpret_cast<Recorder*>(ReadWindowLong(window, gwl::UserData));
    if (recorder == nullptr)
        return DefaultProcedure(window, message, wparam, lparam);
    // Logged before handling, so messages sent from inside a handler come later in the list than
    // the one that caused them.
    recorder->received.push_back({window, message, wparam, lparam});
    Journal().push_back({window, message, wparam, lparam});
    const auto handler = recorder->handlers.find(message);
    if (handler != recorder->handlers.end())
        return handler->second(window, wparam, lparam);
    return DefaultProcedure(window, message, wparam, lparam);
}

}  // namespace velmora::testing
