#pragma once

// The headless window system's objects and its one global state. Handles of
// the window layer point at these objects; destroyed windows stay allocated
// (marked dead) until Reset, so a stale handle is recognised instead of read
// after being freed.

#include <cairo.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::platform::headless {

struct CairoSurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using CairoSurface = std::unique_ptr<cairo_surface_t, CairoSurfaceDeleter>;

// A client-sized RGB picture; black where nothing was drawn yet.
CairoSurface NewRgbSurface(std::int32_t width, std::int32_t height);

struct WindowClass {
    std::string name;
    WindowClassSpec spec;
    bool system = false;
    std::string storedName;
};

struct ScrollBar {
    ScrollBarState state{0, 100, 0, 0};
};

struct EditState {
    std::string text;
    std::size_t anchor = 0;
    std::size_t caret = 0;
    std::size_t limit = 30000;
};

struct Window {
    bool alive = true;
    WindowClass* windowClass = nullptr;
    WindowProc procedure = nullptr;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    // The style the frame was last laid out with: scroll-bar and border bits
    // written later take effect at the next frame change, as on the platform.
    std::uint32_t frameStyle = 0;
    Window* parent = nullptr;  // child windows only
    Window* owner = nullptr;   // popups only
    std::vector<Window*> children;  // topmost first
    Rect rect{};  // parent client coordinates for children, screen otherwise
    ModuleHandle module = nullptr;
    LParam userData = 0;
    LParam id = 0;
    std::map<std::string, void*> properties;
    std::string text;
    FontHandle font = nullptr;
    CairoSurface content;  // the client area as the screen shows it
    bool hasUpdate = false;
    bool erasePending = false;
    Rect update{};
    std::array<ScrollBar, 2> bars{};
    std::unique_ptr<EditState> edit;
};

struct Bitmap {
    CairoSurface pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    Surface* selectedIn = nullptr;
    bool stock = false;
    // One bit per pixel, as a bitmap compatible with a fresh memory surface
    // is on the platform: every drawing ends in black or white.
    bool monochrome = false;
};

struct Brush {
    ColorRef color = 0;
    bool stock = false;
};

struct Pen {
    int style = 0;
    std::int32_t width = 1;
    ColorRef color = 0;
    bool stock = false;
};

struct Font {
    FontSpec spec;
    std::string face;
    bool stock = false;
};

struct Icon {
    int id = 0;
};

struct Surface {
    Window* window = nullptr;  // a surface on a window's client area
    Bitmap* bitmap = nullptr;  // the bitmap of a memory surface
    Brush* brush = nullptr;
    Pen* pen = nullptr;
    Font* font = nullptr;
    int backgroundMode = bk::Opaque;
    ColorRef backgroundColor = 0xFFFFFF;
    ColorRef textColor = 0;
    Point current{0, 0};
    bool clipped = false;
    Rect clip{};
};

struct Canvas {
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas()
    {
        if (context != nullptr)
            cairo_destroy(context);
    }
    Surface* surface = nullptr;
    cairo_t* context = nullptr;
    cairo_matrix_t world{};
    bool antiAlias = false;
};

struct CanvasPen {
    Argb color = 0;
    float width = 1.0F;
};

struct CanvasBrush {
    Argb color = 0;
};

struct Picture {
    CairoSurface pixels;  // premultiplied ARGB
};

struct Timer {
    Window* window = nullptr;
    std::uintptr_t id = 0;
    unsigned periodMs = 0;
    std::uint64_t dueMs = 0;
    std::uint64_t order = 0;
    bool firing = false;  // a WM_TIMER waits to be dispatched
};

struct QueuedMessage {
    Window* window = nullptr;
    unsigned message = 0;
    WParam wparam = 0;
    LParam lparam = 0;
};

struct Tracking {
    Window* window = nullptr;
    unsigned flags = 0;
    unsigned hoverMs = 0;
    std::uint64_t hoverSinceMs = 0;
};

struct System {
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<Window>> windows;      // live ones, and dead ones until DeleteWindow ends
    std::vector<std::unique_ptr<Window>> deadWindows;  // kept allocated until Reset
    std::vector<Window*> topLevels;                // topmost first
    std::vector<std::unique_ptr<Surface>> surfaces;
    std::vector<std::unique_ptr<Bitmap>> bitmaps;
    std::vector<std::unique_ptr<Brush>> brushes;
    std::vector<std::unique_ptr<Pen>> pens;
    std::vector<std::unique_ptr<Font>> fonts;
    std::vector<std::unique_ptr<Icon>> icons;
    std::vector<std::unique_ptr<Canvas>> canvases;
    std::vector<std::unique_ptr<CanvasPen>> canvasPens;
    std::vector<std::unique_ptr<CanvasBrush>> canvasBrushes;
    std::vector<std::unique_ptr<Picture>> pictures;
    std::vector<Timer> timers;
    std::deque<QueuedMessage> posted;
    std::deque<std::function<void()>> input;
    std::uint64_t nowMs = 0;
    std::uint64_t timerOrder = 0;
    Window* focus = nullptr;
    Window* capture = nullptr;
    Window* active = nullptr;  // the active top-level window
    Tracking tracking;
    Point mouse{0, 0};
    std::array<bool, 256> keyDown{};
    CursorHandle cursor = nullptr;
    int canvasStarts = 0;
    bool systemClasses = false;
    std::map<std::pair<int, std::string>, std::vector<std::uint8_t>> resources;
    std::map<int, CairoSurface> decodedBitmaps;  // by resource id, until Reset or RegisterResource
    std::function<void(const MessageRecord&)> spy;
    std::vector<MessageBoxRecord> messageBoxes;
    std::deque<int> messageBoxAnswers;
    std::vector<FileDialogRecord> fileDialogs;
    std::deque<std::optional<std::string>> fileDialogAnswers;
    Bitmap stockBitmap;
    Brush stockBrush{0xFFFFFF, true};
    Pen stockPen{ps::Solid, 1, 0, true};
    Font stockFont;
    Icon arrowCursor{idc::Arrow};
    Icon beamCursor{idc::IBeam};
    Icon handCursor{idc::Hand};
};

System& Sys();
// The thread that runs the headless screen: the one that last reset it or
// made a window. Messages posted from any other thread wait until it runs
// its loop.
void NoteScreenThread();

constexpr std::int32_t kScreenWidth = 1280;
constexpr std::int32_t kScreenHeight = 1024;
constexpr std::int32_t kScrollBarThickness = 16;
constexpr std::int32_t kCaptionHeight = 19;

// Live window behind a handle, or null for null, dead or foreign handles.
Window* Live(WindowHandle handle);

// Geometry.
struct Insets {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};
Insets FrameInsets(std::uint32_t style, std::uint32_t exStyle);
// Screen position of the top-left corner of the window / its client area.
Point WindowOrigin(const Window& window);
Point ClientOrigin(const Window& window);
Rect ClientRectOfWindow(const Window& window);  // client coordinates
bool IsShown(const Window& window);
bool IsInside(const Window* window, const Window* ancestor);
int HitTest(const Window& window, Point screen);
// The window the platform gives a mouse message at this point (the topmost
// visible one; a disabled window stops the search and takes nothing), and
// the part of it that was hit.
Window* WindowAt(Point screen, int* hit);
LParam ClientPointParam(const Window& window, Point screen);
LParam ScreenPointParam(Point screen);
// Lays the frame out again from the current style (scroll bars, borders),
// sending WM_SIZE when the client area changed.
void ApplyFrameChange(Window& window);
// Resizes the content picture to the client size, keeping what it showed.
void RefreshContent(Window& window);

// Message delivery.
LResult Deliver(Window& window, unsigned message, WParam wparam, LParam lparam, bool sent);
void DropWindowState(Window& window);

// Painting: marks the window and every child as wholly invalid.
void InvalidateTree(Window& window);

// Timers: the earliest-started timer with a WM_TIMER waiting, or null.
Timer* NextFiringTimer();

// Key state: the MK_ flags of the buttons and keys down now.
unsigned MouseKeyFlags();

// Focus, activation and mouse tracking.
void CheckMouseTracking();
void SetFocusTo(Window* window);
// Makes a top-level window the active one (WM_ACTIVATE to the old and the
// new one); its default processing gives the window the focus.
void Activate(Window* top, unsigned how);
// When the active window goes away, its owner takes over if it can.
void ActivateOther(Window& leaving);
Window* TopLevelOf(Window* window);

// Drawing targets.
cairo_surface_t* TargetOf(Surface& surface);
// Starts drawing on a surface: clip to the surface's clip and the picture.
cairo_t* BeginDrawing(Surface& surface);
void EndDrawing(cairo_t* context);
// Reduces a monochrome bitmap's picture to black and white after drawing.
void KeepMonochrome(cairo_surface_t* target);

// Resources and decoders.
std::optional<std::vector<std::uint8_t>> ResourceData(int resourceId, const char* type);
CairoSurface DecodeBmp(const std::uint8_t* data, std::size_t size);
CairoSurface DecodePng(const std::uint8_t* data, std::size_t size);

// Fonts: a cairo font face for a family name (after the substitutions that
// stand in for the platform's fonts) and the family it resolved to.
cairo_font_face_t* FontFace(const std::string& face, bool bold, bool italic);
std::string ResolveFamily(const std::string& face);
// Text of the system's narrow code page as cairo takes it.
std::string AnsiToUtf8(const std::string& text);
// The em size and the whole-pixel ascent and descent GDI gives a font of a
// height (positive: cell, negative: em), from the face's Windows metrics, so
// that a face measures as it does under GDI.
struct FontCell {
    double emPx;
    double ascentPx;
    double descentPx;
};
FontCell CellForHeight(cairo_font_face_t* face, std::int32_t height);

// The "EDIT" control.
LResult VELMORA_WINDOW_PROC EditProcedure(WindowHandle window, unsigned message, WParam wparam, LParam lparam);
void RegisterSystemClasses();

// Non-client scroll-bar presses.
void ScrollBarPress(Window& window, int bar, Point screen);
Rect ScrollBarRect(const Window& window, int bar);  // window coordinates

template <typename T>
T* Add(std::vector<std::unique_ptr<T>>& store, std::unique_ptr<T> object)
{
    store.push_back(std::move(object));
    return store.back().get();
}

template <typename T>
bool Owns(const std::vector<std::unique_ptr<T>>& store, const T* object)
{
    for (const auto& item : store) {
        if (item.get() == object)
            return true;
    }
    return false;
}

template <typename T>
void Erase(std::vector<std::unique_ptr<T>>& store, const T* object)
{
    for (auto it = store.begin(); it != store.end(); ++it) {
        if (it->get() == object) {
            store.erase(it);
            return;
        }
    }
}

}  // namespace velmora::platform::headless
