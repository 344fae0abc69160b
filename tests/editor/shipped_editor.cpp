/*
 * Turns test gestures into posted Windows messages for the plug-in's editor. Points arrive in the
 * editor's client coordinates, are mapped to the window that receives the message, and the loop
 * then runs so the step is handled before the helper returns. Load and ShowEditor end by clearing
 * the host's log, so Notices and SawExclusiveSection report what the gestures caused, not what
 * start-up did.
 */
#include "tests/editor/shipped_editor.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

#include "tests/support/plugin_path.h"

namespace velmora::testing {

namespace {

// Away from the editor, which the effect places at the screen's corner.
constexpr std::int32_t kOwnerLeft = 700;
constexpr std::int32_t kOwnerTop = 500;

// Packs x into the low word and y into the high word. The casts keep the low 16 bits, so a point
// left of or above the window keeps its sign for the receiver: -5 travels as 0xFFFB.
LPARAM ClientLParam(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// Posted key messages do not alter the thread's key state, so the table is edited directly. It is
// read first to keep the other keys, and 0x80 is the bit that marks a key as down.
void SetShiftState(bool down)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    keys[VK_LSHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

// EnumThreadWindows reports top-level windows, while EnumChildWindows walks all descendants
// itself, so no recursion is needed.
BOOL CALLBACK CountWithChildren(HWND window, LPARAM counter)
{
    CountWindow(window, counter);
    EnumChildWindows(window, &CountWindow, counter);
    return TRUE;
}

}  // namespace

void ShippedEditorTest::SetUp()
{
    SetUpWidgetTest();
    owner = std::make_unique<NotificationParent>(kOwnerLeft, kOwnerTop, 200, 100);
    std::string error;
    ASSERT_TRUE(module.Open(PluginPath(), &error)) << error;
}

// The effect goes before the owner, because Windows destroys owned windows together with their
// owner and would take the editor away from under the effect.
void ShippedEditorTest::TearDown()
{
    Unload();
    owner.reset();
    TearDownWidgetTest();
}

void ShippedEditorTest::Load(bool withOwner)
{
    Unload();
    effect = host.CreateEffect(module, withOwner ? static_cast<NativeWindow>(owner->window) : nullptr);
    ASSERT_NE(effect, nullptr);
    RunLoop();
    host.ClearLog();
}

// Does no harm when nothing is loaded, which lets Load and TearDown call it freely. The pointer is
// cleared even after a failed destroy, so the effect is not destroyed twice.
void ShippedEditorTest::Unload()
{
    if (effect != nullptr) {
        EXPECT_EQ(host.DestroyEffect(module, effect), 1);
    }
    effect = nullptr;
    RunLoop();
}

platform::WindowHandle ShippedEditorTest::Editor() const
{
    return static_cast<platform::WindowHandle>(Slots().GetEditorWindow());
}

void ShippedEditorTest::ShowEditor()
{
    ShowWindow(Editor(), SW_SHOWNORMAL);
    UpdateWindow(Editor());
    RunLoop(100);
    host.ClearLog();
}

// ChildWindowFromPointEx looks at direct children only, so the walk goes down one level per turn
// and remaps the point into each child it finds. It ends when the answer is null or the window
// itself.
platform::WindowHandle ShippedEditorTest::WindowAt(platform::Point editorClient) const
{
    HWND window = Editor();
    POINT point{editorClient.x, editorClient.y};
    for (;;) {
        HWND child = ChildWindowFromPointEx(window, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (child == nullptr || child == window)
            return window;
        MapWindowPoints(window, child, &point, 1);
        window = child;
    }
}

void ShippedEditorTest::PostMouse(unsigned message, platform::Point editorClient, platform::WParam keys)
{
    HWND target = WindowAt(editorClient);
    POINT point{editorClient.x, editorClient.y};
    MapWindowPoints(Editor(), target, &point, 1);
    PostMessageA(target, message, keys, ClientLParam(point));
    RunLoop();
}

void ShippedEditorTest::MoveTo(platform::Point editorClient)
{
    PostMouse(WM_MOUSEMOVE, editorClient, GetCapture() != nullptr ? MK_LBUTTON : 0);
}

void ShippedEditorTest::PressAt(platform::Point editorClient)
{
    PostMouse(WM_MOUSEMOVE, editorClient, 0);
    PostMouse(WM_LBUTTONDOWN, editorClient, MK_LBUTTON);
}

void ShippedEditorTest::ReleaseAt(platform::Point editorClient)
{
    // While a widget holds the capture, the release is its own.
    HWND captured = GetCapture();
    if (captured != nullptr) {
        POINT point{editorClient.x, editorClient.y};
        MapWindowPoints(Editor(), captured, &point, 1);
        PostMessageA(captured, WM_LBUTTONUP, 0, ClientLParam(point));
        RunLoop();
        return;
    }
    PostMouse(WM_LBUTTONUP, editorClient, 0);
}

void ShippedEditorTest::ClickAt(platform::Point editorClient)
{
    PressAt(editorClient);
    ReleaseAt(editorClient);
}

void ShippedEditorTest::Drag(platform::Point from, platform::Point to, int steps)
{
    PressAt(from);
    // Chosen once after the press, so the moves keep going to the same window even when the
    // pointer leaves it.
    HWND held = GetCapture() != nullptr ? GetCapture() : WindowAt(from);
    for (int step = 1; step <= steps; ++step) {
        // Each point is worked out from the start, so rounding does not add up and the last one is
        // exactly `to`: y from 100 to 70 in 6 steps gives 95, 90, 85, 80, 75, 70.
        POINT point{from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps};
        MapWindowPoints(Editor(), held, &point, 1);
        PostMessageA(held, WM_MOUSEMOVE, MK_LBUTTON, ClientLParam(point));
        RunLoop();
    }
    ReleaseAt(to);
}

// The key state changes before the message is posted, so a handler that asks GetKeyState already
// finds SHIFT down.
void ShippedEditorTest::PressShift()
{
    SetShiftState(true);
    HWND target = GetFocus() != nullptr ? GetFocus() : Editor();
    PostMessageA(target, WM_KEYDOWN, VK_SHIFT, 1);
    RunLoop();
}

void ShippedEditorTest::ReleaseShift()
{
    SetShiftState(false);
    HWND target = GetFocus() != nullptr ? GetFocus() : Editor();
    PostMessageA(target, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
    RunLoop();
}

int ShippedEditorTest::WindowsOfThisThread()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountWithChildren, reinterpret_cast<LPARAM>(&count));
    return count;
}

void ShippedEditorTest::RunLoop(unsigned milliseconds)
{
    platform::DispatchFor(milliseconds);
}

int32_t ShippedEditorTest::IntParameter(int32_t index) const
{
    // Stays -1 if the effect writes nothing, which tells that apart from a switch that is off.
    int32_t value = -1;
    Slots().GetParameter(index, &value);
    return value;
}

std::vector<double> ShippedEditorTest::Curve() const
{
    std::vector<double> gains(30, 0.0);
    Slots().GetParameter(parameter::kCurve, gains.data());
    return gains;
}

std::vector<intptr_t> ShippedEditorTest::Notices() const
{
    return host.ArgumentsOf(opcode::kParameterChanged);
}

bool ShippedEditorTest::SawExclusiveSection() const
{
    const std::vector<int32_t> opcodes = host.Opcodes();
    const auto enter = std::find(opcodes.begin(), opcodes.end(), opcode::kEnterExclusive);
    // The search for the leave starts at the enter, so a leave that came earlier does not count.
    return enter != opcodes.end() && std::find(enter, opcodes.end(), opcode::kLeaveExclusive) != opcodes.end();
}

}  // namespace velmora::testing
