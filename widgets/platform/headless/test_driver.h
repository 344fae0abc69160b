#pragma once

// What tests ask of the headless window system beyond the window layer: the
// user's input, the virtual clock, the answers of modal dialogs, resources
// of their own, and pictures of what the windows show.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/platform/object_counts.h"
#include "widgets/platform/types.h"

namespace velmora::platform::headless {

// Destroys every window, class, timer, resource and record: each test starts
// from an empty screen at clock 0 with the pointer at (0, 0) and no key down.
void Reset();

// A resource ("BITMAP" for a .bmp file, "PNG", "ICON") that LoadBitmapResource,
// FindResourceBytes and ModuleIcon find before the embedded ones.
void RegisterResource(int resourceId, const char* type, std::vector<std::uint8_t> bytes);

// The screen is 1280 x 1024. Input goes where the platform sends it: mouse
// messages to the capture window or else to the topmost visible, enabled
// window under the point (client or non-client part), keys to the focus
// window, the wheel to the focus window. Each call dispatches everything
// that follows from it before returning. A press is always a single press:
// a double click is asked for with DoubleClick.
enum class Button { Left, Right };
void MoveMouse(Point screen);
void PressMouse(Button button, Point screen);
void ReleaseMouse(Button button, Point screen);
void ClickMouse(Button button, Point screen);
// Press, release, the second press as a double click where the class has
// cs::DblClks (a plain press elsewhere), release.
void DoubleClick(Button button, Point screen);
void TurnWheel(Point screen, int delta);
// WM_KEYDOWN (and WM_CHAR for keys that type a character) / WM_KEYUP.
void PressKey(int virtualKey);
void ReleaseKey(int virtualKey);
// Each character as key down, WM_CHAR, key up.
void TypeText(const char* text);
Point MousePosition();
// Showing a top-level window (sw::Show, sw::ShowNormal) or pressing the mouse
// in it makes it the active window, and its default WM_ACTIVATE handling then
// gives it the focus unless the focus is inside it already; sw::ShowNa and
// sw::ShowNoActivate leave activation alone.
WindowHandle ActiveWindow();

// Dispatches until nothing is waiting; returns how many messages it handled.
int Pump();
// Moves the virtual clock on, firing each timer at its due times in order and
// pumping after each.
void AdvanceClock(unsigned milliseconds);
std::uint64_t NowMs();

// Every message a window procedure receives, sent or dispatched, in order.
struct MessageRecord {
    WindowHandle window;
    unsigned message;
    WParam wparam;
    LParam lparam;
    bool sent;
};
void SetMessageSpy(std::function<void(const MessageRecord&)> spy);

struct MessageBoxRecord {
    WindowHandle owner;
    std::string text;
    std::string title;
    unsigned style;
};
// Message boxes shown so far; each is answered with the next scripted button
// or else id::Ok.
const std::vector<MessageBoxRecord>& MessageBoxes();
void ScriptMessageBoxAnswer(int button);

struct FileDialogRecord {
    bool save;
    WindowHandle owner;
    std::string title;
    std::string filter;  // the pairs with "|" between the parts
    std::string defaultExtension;
    unsigned flags;
};
const std::vector<FileDialogRecord>& FileDialogs();
// The next file dialog answers with this path, or cancels with nullopt;
// a dialog without a scripted answer cancels.
void ScriptFileDialog(std::optional<std::string> path);

// Pixels as 0xAARRGGBB, row by row.
struct Image {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(std::int32_t x, std::int32_t y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
// The window as the screen shows it: frame, client area and every visible
// child on top in z-order, clipped to their parents.
Image Screenshot(WindowHandle window);
// The bitmap selected into a memory surface.
Image SurfacePixels(SurfaceHandle surface);
Image PicturePixels(PictureHandle picture);
bool WritePng(const Image& image, const std::string& path);

// The font family that a face name resolves to ("Arial" -> "Liberation Sans").
std::string ResolvedFontFamily(const char* face);

// The counts of the window layer (object_counts.h), under their older names.
using platform::LiveObjects;
using platform::ObjectCounts;

bool CanvasSystemRunning();

}  // namespace velmora::platform::headless
