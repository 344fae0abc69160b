/*
 * Records what windows receive and drives the message queue for tests. The system calls Record,
 * which appends to the journal before it runs the test's callback and answers the message, and the
 * query methods then search that journal. The recording state is one static object, since a window
 * procedure gets no fixture instance; SetUp resets it before each test. Windows from Make are
 * destroyed in TearDown, while the shared host and the window class outlive the test.
 */
#include "tests/widgets/platform_win32/win32_fixture.h"

namespace velmora::testing {

using namespace platform;

RecordingState& Win32Test::State()
{
    static RecordingState state;
    return state;
}

LResult VELMORA_WINDOW_PROC Win32Test::Record(WindowHandle window, unsigned message, WParam wparam, LParam lparam)
{
    RecordingState& state = State();
    const Seen seen{window, message, wparam, lparam};
    state.journal.push_back(seen);
    if (state.onMessage)
        state.onMessage(seen);
    switch (message) {
    case wm::NcCreate:
        // A result other than TRUE is returned as it is, without the default handling, which lets
        // a test refuse creation.
        return state.nccreateResult == TRUE ? DefaultProcedure(window, message, wparam, lparam) : state.nccreateResult;
    case wm::Create:
        return state.createResult;
    case wm::Paint: {
        PaintRecord record{};
        // The begin and end calls mark the area as painted; without them WM_PAINT would keep
        // coming.
        SurfaceHandle surface = BeginPainting(window, &record);
        state.paints.push_back(record.invalid);
        if (state.paintBrush != nullptr)
            FillWithBrush(surface, ClientRectOf(window), state.paintBrush);
        EndPainting(window, record);
        return 0;
    }
    case wm::App + 1:
        return static_cast<LResult>(wparam * 2);
    default:
        return DefaultProcedure(window, message, wparam, lparam);
    }
}

void Win32Test::SetUp()
{
    module = GetModuleHandleA(nullptr);
    State() = RecordingState{};
    if (FindWindowClass(module, kClassName, nullptr))
        return;
    const WindowClassSpec spec{kClassName, &Record, cs::DblClks | cs::HRedraw | cs::VRedraw, module,
                               nullptr,    SystemCursor(idc::Arrow), nullptr};
    ASSERT_TRUE(AddWindowClass(spec));
}

void Win32Test::TearDown()
{
    // Destroying a parent or owner takes its children and owned popups along, so later entries may
    // already be dead.
    for (WindowHandle window : made) {
        if (IsLiveWindow(window))
            DeleteWindow(window);
    }
    DispatchPending();
    State().onMessage = nullptr;
}

WindowHandle Win32Test::Make(std::uint32_t style, Rect rect, WindowHandle parent, void* creationParam,
                             const char* className)
{
    // The creation call takes a size, not edges: {10, 20, 50, 40} becomes position (10, 20) and
    // size 40 x 20.
    const WindowSpec spec{ws_ex::None, className,       nullptr, style, rect.left, rect.top, WidthOf(rect),
                          HeightOf(rect), parent,       module,  creationParam};
    WindowHandle window = NewWindow(spec);
    if (window != nullptr)
        made.push_back(window);
    return window;
}

WindowHandle Win32Test::MakeHost()
{
    // Wine without a window manager waits two seconds for every shown
    // top-level window that is hidden or destroyed; the tests share one
    // that stays up for the whole program.
    static WindowHandle host = nullptr;
    if (!IsLiveWindow(host)) {
        const WindowSpec spec{ws_ex::None, kClassName, nullptr, ws::Popup | ws::ClipChildren, 100, 50, 200, 200,
                              nullptr,     module,     nullptr};
        host = NewWindow(spec);
        ShowWindowAs(host, sw::Show);
    }
    UpdateNow(host);
    GiveFocus(host);
    // Runs the messages caused by showing and focusing first, so that clearing the records
    // afterwards leaves the test an empty journal.
    DispatchPending();
    State().journal.clear();
    State().paints.clear();
    return host;
}

// Results follow the journal's order, not that of the wanted list, and repeated messages stay in,
// so a test can compare whole sequences.
std::vector<unsigned> Win32Test::Messages(WindowHandle window, const std::vector<unsigned>& wanted) const
{
    std::vector<unsigned> found;
    for (const Seen& seen : State().journal) {
        if (seen.window != window)
            continue;
        for (unsigned message : wanted) {
            if (seen.message == message)
                found.push_back(message);
        }
    }
    return found;
}

std::vector<Seen> Win32Test::Of(WindowHandle window, unsigned message) const
{
    std::vector<Seen> found;
    for (const Seen& seen : State().journal) {
        if (seen.window == window && seen.message == message)
            found.push_back(seen);
    }
    return found;
}

bool Win32Test::GotMoveAt(WindowHandle window, std::int32_t x, std::int32_t y, std::size_t fromEntry) const
{
    const std::vector<Seen>& journal = State().journal;
    for (std::size_t i = fromEntry; i < journal.size(); ++i) {
        const Seen& seen = journal[i];
        // Coordinates are signed 16-bit halves: a low word of 0xFFFF is x -1, left of the client
        // area.
        const auto point = static_cast<std::uintptr_t>(seen.lparam);
        if (seen.window == window && seen.message == wm::MouseMove && SignedLowWord(point) == x &&
            SignedHighWord(point) == y)
            return true;
    }
    return false;
}

bool Win32Test::DispatchUntil(const std::function<bool()>& done, unsigned limitMs)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    // The condition is tested before the deadline, so one that already holds succeeds even with a
    // limit of 0.
    while (!done()) {
        if (GetTickCount64() >= end)
            return false;
        DispatchFor(10);
    }
    return true;
}

}  // namespace velmora::testing
