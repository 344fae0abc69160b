// User input of the headless window system: where the platform routes each
// mouse and key event, the key state, and the test driver's input calls.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Turns the test driver's calls into window messages. Each call wraps its event in a closure,
// queues it through Run and calls Pump. Mouse buttons and moves go to the capturing window if
// there is one, otherwise to the window WindowAt finds; keys go to the focused window. The key
// table in the shared System state is updated before a message is built, because MouseKeyFlags and
// CharacterOfKey read it. Handlers may destroy windows, so liveness is checked again between
// steps.
Window* Descend(Window* window, Point screen)
{
    // A disabled window is returned itself instead of its children, so callers that test for
    // Disabled drop the event for the whole subtree.
    if ((window->style & ws::Disabled) != 0)
        return window;
    const Point client = ClientOrigin(*window);
    const Rect clientRect = ClientRectOfWindow(*window);
    // A point on the frame belongs to this window, even where a child's rectangle would reach
    // under it.
    if (!Contains({client.x, client.y, client.x + clientRect.right, client.y + clientRect.bottom}, screen))
        return window;
    for (Window* child : window->children) {
        if (!child->alive || (child->style & ws::Visible) == 0)
            continue;
        const Point origin = WindowOrigin(*child);
        // The first matching child wins, so the order of the list decides between overlapping
        // siblings.
        if (Contains({origin.x, origin.y, origin.x + WidthOf(child->rect), origin.y + HeightOf(child->rect)}, screen))
            return Descend(child, screen);
    }
    return window;
}

// Messages carry the general Shift or Control code, while the key table also keeps left and right
// apart.
int KeyOfMessage(int virtualKey)
{
    if (virtualKey == vk::LShift || virtualKey == vk::RShift)
        return vk::Shift;
    if (virtualKey == vk::LControl || virtualKey == vk::RControl)
        return vk::Control;
    return virtualKey;
}

// Keeps the general entry true while either side is held: with both Shift keys down, releasing the
// left one leaves Shift down. A general code counts as the left key.
void SetKey(int virtualKey, bool down)
{
    auto& keys = Sys().keyDown;
    keys[static_cast<std::size_t>(virtualKey & 0xFF)] = down;
    if (virtualKey == vk::Shift || virtualKey == vk::LShift || virtualKey == vk::RShift) {
        if (virtualKey == vk::Shift)
            keys[vk::LShift] = down;
        keys[vk::Shift] = keys[vk::LShift] || keys[vk::RShift];
    }
    if (virtualKey == vk::Control || virtualKey == vk::LControl || virtualKey == vk::RControl) {
        if (virtualKey == vk::Control)
            keys[vk::LControl] = down;
        keys[vk::Control] = keys[vk::LControl] || keys[vk::RControl];
    }
}

// The character TranslateMessage makes of a key, 0 for none.
char CharacterOfKey(int virtualKey)
{
    const bool shift = Sys().keyDown[vk::Shift];
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        return static_cast<char>(shift ? virtualKey : virtualKey - 'A' + 'a');
    if (virtualKey >= '0' && virtualKey <= '9')
        return static_cast<char>(virtualKey);
    switch (virtualKey) {
    case vk::Space:
        return ' ';
    case vk::Return:
        return '\r';
    case vk::Back:
        return '\b';
    case vk::Escape:
        return 0x1B;
    case vk::Tab:
        return '\t';
    default:
        return 0;
    }
}

// Upper and lower case share a key. Characters without a key of their own here are sent as Packet.
int KeyOfCharacter(char character)
{
    if (character >= 'a' && character <= 'z')
        return character - 'a' + 'A';
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9'))
        return character;
    switch (character) {
    case ' ':
        return vk::Space;
    case '\r':
    case '\n':
        return vk::Return;
    case '\b':
        return vk::Back;
    case '\t':
        return vk::Tab;
    default:
        return vk::Packet;
    }
}

void KeyEvent(int virtualKey, bool down, char character)
{
    System& sys = Sys();
    // Read before SetKey overwrites it, because the message reports the earlier state.
    const bool wasDown = sys.keyDown[static_cast<std::size_t>(virtualKey & 0xFF)];
    SetKey(virtualKey, down);
    Window* target = Live(sys.focus);
    if (target == nullptr)
        return;
    // Bit 0 is a repeat count of one, bit 30 says the key was already down and bit 31 marks a
    // release. A first press gives 0x00000001, a repeated press 0x40000001 and a release
    // 0xC0000001.
    const std::uint32_t data = 1U | (wasDown ? 1U << 30 : 0U) | (down ? 0U : 3U << 30);
    Deliver(*target, down ? wm::KeyDown : wm::KeyUp, static_cast<WParam>(KeyOfMessage(virtualKey)),
            static_cast<LParam>(static_cast<std::int32_t>(data)), false);
    // The key handler may have destroyed the window, so it is checked again. The cast through
    // unsigned char keeps characters above 127 from turning negative.
    if (down && character != 0 && Live(target) != nullptr)
        PostMessageTo(target, wm::Char, static_cast<WParam>(static_cast<unsigned char>(character)),
                      static_cast<LParam>(data));
}

void RestartHover()
{
    Sys().tracking.hoverSinceMs = Sys().nowMs;
}

int ButtonKey(Button button)
{
    return button == Button::Left ? vk::LButton : vk::RButton;
}

void MouseButton(Button button, Point screen, bool down, bool doubleClick)
{
    System& sys = Sys();
    sys.mouse = screen;
    // Set before the flags are read, so a press message includes its own button and a release
    // message does not.
    SetKey(ButtonKey(button), down);
    const bool left = button == Button::Left;
    // The capturing window gets the event wherever the pointer is, without a hit test, activation
    // or a check for Disabled.
    if (Window* capture = Live(sys.capture)) {
        // A class without DblClks gets an ordinary press in place of the double click.
        const bool asDouble = doubleClick && (capture->windowClass->spec.style & cs::DblClks) != 0;
        const unsigned message = down ? (asDouble ? (left ? wm::LButtonDblClk : wm::RButtonDblClk)
                                                     : (left ? wm::LButtonDown : wm::RButtonDown))
                                      : (left ? wm::LButtonUp : wm::RButtonUp);
        Deliver(*capture, message, MouseKeyFlags(), ClientPointParam(*capture, screen), false);
        return;
    }
    int hit = ht::Nowhere;
    Window* window = WindowAt(screen, &hit);
    if (window == nullptr || (window->style & ws::Disabled) != 0)
        return;
    if (down) {
        Window* top = TopLevelOf(window);
        // Activation comes before the press message, and is skipped if the top-level window is
        // already active or is disabled.
        if (top != sys.active && (top->style & ws::Disabled) == 0)
            Activate(top, wa::ClickActive);
        // Activating can run handlers that destroy the window under the pointer.
        if (!window->alive)
            return;
    }
    if (hit == ht::Client) {
        const bool classDoubles = (window->windowClass->spec.style & cs::DblClks) != 0;
        const bool asDouble = doubleClick && classDoubles;
        const unsigned message = down ? (asDouble ? (left ? wm::LButtonDblClk : wm::RButtonDblClk)
                                                  : (left ? wm::LButtonDown : wm::RButtonDown))
                                      : (left ? wm::LButtonUp : wm::RButtonUp);
        Deliver(*window, message, MouseKeyFlags(), ClientPointParam(*window, screen), false);
    } else if (left) {
        const unsigned message = down ? (doubleClick ? wm::NcLButtonDblClk : wm::NcLButtonDown) : wm::NcLButtonUp;
        Deliver(*window, message, static_cast<WParam>(hit), ScreenPointParam(screen), false);
    }
}

// The closures capture by value, so they stay valid however long they wait in the queue.
void Run(std::function<void()> event)
{
    Sys().input.push_back(std::move(event));
    Pump();
}

}  // namespace

unsigned MouseKeyFlags()
{
    const auto& keys = Sys().keyDown;
    unsigned flags = 0;
    if (keys[vk::LButton])
        flags |= mk::LButton;
    if (keys[vk::RButton])
        flags |= mk::RButton;
    if (keys[vk::Shift])
        flags |= mk::Shift;
    if (keys[vk::Control])
        flags |= mk::Control;
    return flags;
}

// Takes the first visible top-level window containing the point, then goes down to its innermost
// child. The result may be disabled, which callers must check. The hit pointer may be null; if
// nothing is found it receives Nowhere.
Window* WindowAt(Point screen, int* hit)
{
    for (Window* top : Sys().topLevels) {
        if (!top->alive || (top->style & ws::Visible) == 0)
            continue;
        const Point origin = WindowOrigin(*top);
        if (!Contains({origin.x, origin.y, origin.x + WidthOf(top->rect), origin.y + HeightOf(top->rect)}, screen))
            continue;
        Window* window = Descend(top, screen);
        if (hit != nullptr)
            *hit = HitTest(*window, screen);
        return window;
    }
    if (hit != nullptr)
        *hit = ht::Nowhere;
    return nullptr;
}

// Points left of or above the client area give negative values, as can happen during capture:
// origin (100,50) and screen (130,45) give (30,-5).
LParam ClientPointParam(const Window& window, Point screen)
{
    const Point origin = ClientOrigin(window);
    return MakeLParam(screen.x - origin.x, screen.y - origin.y);
}

LParam ScreenPointParam(Point screen)
{
    return MakeLParam(screen.x, screen.y);
}

void MoveMouse(Point screen)
{
    Run([screen] {
        System& sys = Sys();
        // Compared before the stored position is overwritten. Just a real change restarts the
        // hover time, yet the move message is sent either way.
        const bool moved = screen.x != sys.mouse.x || screen.y != sys.mouse.y;
        sys.mouse = screen;
        if (moved)
            RestartHover();
        if (Window* capture = Live(sys.capture)) {
            Deliver(*capture, wm::MouseMove, MouseKeyFlags(), ClientPointParam(*capture, screen), false);
        } else {
            int hit = ht::Nowhere;
            Window* window = WindowAt(screen, &hit);
            if (window != nullptr && (window->style & ws::Disabled) == 0) {
                if (hit == ht::Client)
                    Deliver(*window, wm::MouseMove, MouseKeyFlags(), ClientPointParam(*window, screen), false);
                else
                    Deliver(*window, wm::NcMouseMove, static_cast<WParam>(hit), ScreenPointParam(screen), false);
            }
        }
        // Comes last so that it sees the state left by the move's handler.
        CheckMouseTracking();
    });
}

void PressMouse(Button button, Point screen)
{
    Run([=] { MouseButton(button, screen, true, false); });
}

void ReleaseMouse(Button button, Point screen)
{
    Run([=] { MouseButton(button, screen, false, false); });
}

void ClickMouse(Button button, Point screen)
{
    PressMouse(button, screen);
    ReleaseMouse(button, screen);
}

// Gives press, release, double press, release, each as its own event. The double flag is on the
// second press alone.
void DoubleClick(Button button, Point screen)
{
    ClickMouse(button, screen);
    Run([=] { MouseButton(button, screen, true, true); });
    ReleaseMouse(button, screen);
}

void TurnWheel(Point screen, int delta)
{
    Run([=] {
        System& sys = Sys();
        sys.mouse = screen;
        // The focused window gets the wheel even if the pointer is elsewhere; the window under the
        // pointer is used just when nothing has focus.
        Window* target = Live(sys.focus);
        if (target == nullptr)
            target = WindowAt(screen, nullptr);
        if (target == nullptr || (target->style & ws::Disabled) != 0)
            return;
        const WParam wparam =
            MakeWParam(static_cast<std::uint16_t>(MouseKeyFlags()), static_cast<std::uint16_t>(delta & 0xFFFF));
        Deliver(*target, wm::MouseWheel, wparam, ScreenPointParam(screen), false);
    });
}

void PressKey(int virtualKey)
{
    // The character is worked out when the event runs, not when it is queued, so a Shift press
    // queued earlier counts.
    Run([=] { KeyEvent(virtualKey, true, CharacterOfKey(KeyOfMessage(virtualKey))); });
}

void ReleaseKey(int virtualKey)
{
    Run([=] { KeyEvent(virtualKey, false, 0); });
}

// Each character is a full press and release, with a line feed sent as a carriage return. The
// character is passed along directly, so capitals arrive without Shift being held. Null text does
// nothing.
void TypeText(const char* text)
{
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        const char character = *c == '\n' ? '\r' : *c;
        const int key = KeyOfCharacter(character);
        Run([=] { KeyEvent(key, true, character); });
        Run([=] { KeyEvent(key, false, 0); });
    }
}

Point MousePosition()
{
    return Sys().mouse;
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

std::int16_t KeyState(int virtualKey)
{
    // Down is reported in the top bit, which makes the result negative; the low bit stays zero in
    // both cases.
    return headless::Sys().keyDown[static_cast<std::size_t>(virtualKey & 0xFF)] ? std::int16_t{-32768}
                                                                                : std::int16_t{0};
}

}  // namespace velmora::platform
