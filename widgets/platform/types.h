#pragma once

// Handle and record types of the window layer. On Windows every handle is the
// platform's own handle type and every record has the platform's layout, so
// the win32 backend passes them straight through; elsewhere the handles point
// at the headless backend's own objects, which portable code never looks into.

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
struct HWND__;
struct HDC__;
struct HBITMAP__;
struct HBRUSH__;
struct HPEN__;
struct HFONT__;
struct HICON__;
struct HINSTANCE__;
namespace Gdiplus {
class GpGraphics;
class GpPen;
class GpSolidFill;
class GpBitmap;
}  // namespace Gdiplus
#define VELMORA_WINDOW_PROC __stdcall
#else
namespace velmora::platform::headless {
struct Window;
struct Surface;
struct Bitmap;
struct Brush;
struct Pen;
struct Font;
struct Icon;
struct Module;
struct Canvas;
struct CanvasPen;
struct CanvasBrush;
struct Picture;
}  // namespace velmora::platform::headless
#define VELMORA_WINDOW_PROC
#endif

namespace velmora::platform {

#ifdef _WIN32
using WindowHandle = HWND__*;
using SurfaceHandle = HDC__*;
using BitmapHandle = HBITMAP__*;
using BrushHandle = HBRUSH__*;
using PenHandle = HPEN__*;
using FontHandle = HFONT__*;
using IconHandle = HICON__*;
using CursorHandle = HICON__*;
using ModuleHandle = HINSTANCE__*;
using CanvasHandle = Gdiplus::GpGraphics*;
using CanvasPenHandle = Gdiplus::GpPen*;
using CanvasBrushHandle = Gdiplus::GpSolidFill*;
using PictureHandle = Gdiplus::GpBitmap*;
#ifdef _WIN64
using WParam = unsigned long long;
using LParam = long long;
#else
using WParam = unsigned int;
using LParam = long;
#endif
#else
using WindowHandle = headless::Window*;
using SurfaceHandle = headless::Surface*;
using BitmapHandle = headless::Bitmap*;
using BrushHandle = headless::Brush*;
using PenHandle = headless::Pen*;
using FontHandle = headless::Font*;
using IconHandle = headless::Icon*;
using CursorHandle = headless::Icon*;
using ModuleHandle = headless::Module*;
using CanvasHandle = headless::Canvas*;
using CanvasPenHandle = headless::CanvasPen*;
using CanvasBrushHandle = headless::CanvasBrush*;
using PictureHandle = headless::Picture*;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
#endif
using LResult = LParam;

// The platform's window procedure, calling convention included, so that a
// procedure of ours can be handed to the window system and back unchanged.
using WindowProc = LResult(VELMORA_WINDOW_PROC*)(WindowHandle window, unsigned message, WParam wparam, LParam lparam);

// 0x00BBGGRR, as GDI takes it.
using ColorRef = std::uint32_t;
// 0xAARRGGBB, as the anti-aliased canvas takes it.
using Argb = std::uint32_t;

constexpr ColorRef MakeColorRef(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) | (static_cast<ColorRef>(blue) << 16);
}

struct Point {
    std::int32_t x;
    std::int32_t y;
};

struct PointF {
    float x;
    float y;
};

// Right and bottom are exclusive.
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct RectF {
    float x;
    float y;
    float width;
    float height;
};

constexpr bool Contains(const Rect& rect, Point point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

constexpr bool IsEmpty(const Rect& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

constexpr std::int32_t WidthOf(const Rect& rect) { return rect.right - rect.left; }
constexpr std::int32_t HeightOf(const Rect& rect) { return rect.bottom - rect.top; }

// What BeginPainting fills in; the layout of the platform's paint record.
struct PaintRecord {
    SurfaceHandle surface;
    std::int32_t erase;
    Rect invalid;
    std::int32_t restore;
    std::int32_t incUpdate;
    std::uint8_t reserved[32];
};

// The record WM_NCCREATE and WM_CREATE carry in lparam; the layout of the
// platform's creation record.
struct CreateRecord {
    void* creationParam;
    ModuleHandle module;
    void* menu;
    WindowHandle parent;
    std::int32_t height;
    std::int32_t width;
    std::int32_t y;
    std::int32_t x;
    std::int32_t style;
    const char* title;
    const char* className;
    std::uint32_t exStyle;
};

// Word splitting of message parameters, as the platform's macros do it.
constexpr std::uint16_t LowWord(std::uintptr_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }
constexpr std::uint16_t HighWord(std::uintptr_t value) { return static_cast<std::uint16_t>((value >> 16) & 0xFFFF); }
constexpr std::int32_t SignedLowWord(std::uintptr_t value) { return static_cast<std::int16_t>(LowWord(value)); }
constexpr std::int32_t SignedHighWord(std::uintptr_t value) { return static_cast<std::int16_t>(HighWord(value)); }
constexpr WParam MakeWParam(std::uint16_t low, std::uint16_t high)
{
    return static_cast<WParam>(static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16));
}
constexpr LParam MakeLParam(std::int32_t low, std::int32_t high)
{
    return static_cast<LParam>(static_cast<std::int32_t>(static_cast<std::uint32_t>(low & 0xFFFF) | (static_cast<std::uint32_t>(high & 0xFFFF) << 16)));
}

}  // namespace velmora::platform
