// GDI surfaces, bitmaps, brushes, pens, fonts and text.

#include "widgets/platform/surface.h"
#include "widgets/platform/win32/native.h"
#include "widgets/platform/win32/object_counts.h"

namespace velmora::platform {

using win32::Freed;
using win32::Kind;
using win32::Made;

SurfaceHandle NewMemorySurface(SurfaceHandle compatibleWith)
{
    return Made(Kind::Surfaces, CreateCompatibleDC(compatibleWith));
}
void DeleteSurface(SurfaceHandle surface)
{
    Freed(Kind::Surfaces, DeleteDC(surface) != 0);
}

namespace {

// A memory surface draws in the format of the bitmap it holds (monochrome
// while it holds none); any other surface in the format of its device.
int BitsPerPixelOf(SurfaceHandle surface)
{
    if (GetObjectType(surface) == OBJ_MEMDC) {
        BITMAP held{};
        if (GetObjectA(GetCurrentObject(surface, OBJ_BITMAP), sizeof(held), &held) != sizeof(held))
            return 0;
        return held.bmBitsPixel * held.bmPlanes;
    }
    return GetDeviceCaps(surface, BITSPIXEL) * GetDeviceCaps(surface, PLANES);
}

// A colour bitmap is a 32-bit DIB section: GDI treats it as it treats a
// compatible bitmap, and GDI+ renders into it through its own pipeline on
// every platform. Into a device-dependent bitmap Wine's GDI+ draws through
// GDI instead, which gives a pen under a non-uniform world transform one
// averaged width.
BitmapHandle NewColourBitmap(SurfaceHandle reference, std::int32_t width, std::int32_t height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return Made(Kind::Bitmaps, CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

}  // namespace

BitmapHandle NewCompatibleBitmap(SurfaceHandle surface, std::int32_t width, std::int32_t height)
{
    HDC screen = surface == nullptr ? Made(Kind::Surfaces, GetDC(nullptr)) : nullptr;
    HDC reference = surface != nullptr ? surface : screen;
    BitmapHandle bitmap = BitsPerPixelOf(reference) < 16
                              ? Made(Kind::Bitmaps, CreateCompatibleBitmap(reference, width, height))
                              : NewColourBitmap(reference, width, height);
    if (screen != nullptr)
        Freed(Kind::Surfaces, ReleaseDC(nullptr, screen) != 0);
    return bitmap;
}

BitmapHandle LoadBitmapResource(ModuleHandle module, int bitmapId)
{
    return Made(Kind::Bitmaps, LoadBitmapA(module, win32::ResourceName(bitmapId)));
}

bool BitmapSize(BitmapHandle bitmap, std::int32_t* width, std::int32_t* height)
{
    BITMAP record{};
    if (GetObjectA(bitmap, sizeof(record), &record) != sizeof(record))
        return false;
    *width = record.bmWidth;
    *height = record.bmHeight;
    return true;
}

BrushHandle NewSolidBrush(ColorRef color)
{
    return Made(Kind::Brushes, CreateSolidBrush(color));
}
PenHandle NewPen(int style, std::int32_t width, ColorRef color)
{
    return Made(Kind::Pens, CreatePen(style, width, color));
}

FontHandle NewFont(const FontSpec& spec)
{
    return Made(Kind::Fonts, CreateFontA(spec.height, spec.width, spec.escapement, spec.orientation, spec.weight,
                                         spec.italic, spec.underline, spec.strikeOut, spec.charSet, spec.outPrecision,
                                         spec.clipPrecision, spec.quality, spec.pitchAndFamily, spec.face));
}

BitmapHandle Select(SurfaceHandle surface, BitmapHandle bitmap)
{
    return static_cast<BitmapHandle>(SelectObject(surface, bitmap));
}
BrushHandle Select(SurfaceHandle surface, BrushHandle brush)
{
    return static_cast<BrushHandle>(SelectObject(surface, brush));
}
PenHandle Select(SurfaceHandle surface, PenHandle pen) { return static_cast<PenHandle>(SelectObject(surface, pen)); }
FontHandle Select(SurfaceHandle surface, FontHandle font)
{
    return static_cast<FontHandle>(SelectObject(surface, font));
}

// GDI refuses to delete an object that a surface holds (Wine deletes it once
// it is deselected): counted as freed only when GDI accepts.
void Delete(BitmapHandle bitmap)
{
    Freed(Kind::Bitmaps, DeleteObject(bitmap) != 0);
}
void Delete(BrushHandle brush)
{
    Freed(Kind::Brushes, DeleteObject(brush) != 0);
}
void Delete(PenHandle pen)
{
    Freed(Kind::Pens, DeleteObject(pen) != 0);
}
void Delete(FontHandle font)
{
    Freed(Kind::Fonts, DeleteObject(font) != 0);
}

ColorRef PixelAt(SurfaceHandle surface, std::int32_t x, std::int32_t y) { return GetPixel(surface, x, y); }

bool FillWithBrush(SurfaceHandle surface, const Rect& rect, BrushHandle brush)
{
    const RECT area = win32::ToNative(rect);
    return FillRect(surface, &area, brush) != 0;
}

bool CopyPixels(SurfaceHandle target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                SurfaceHandle source, std::int32_t sourceX, std::int32_t sourceY)
{
    return BitBlt(target, x, y, width, height, source, sourceX, sourceY, SRCCOPY) != 0;
}

void MovePenTo(SurfaceHandle surface, std::int32_t x, std::int32_t y) { MoveToEx(surface, x, y, nullptr); }
void DrawLineTo(SurfaceHandle surface, std::int32_t x, std::int32_t y) { LineTo(surface, x, y); }

int SetBackgroundMode(SurfaceHandle surface, int mode) { return SetBkMode(surface, mode); }
ColorRef SetTextColour(SurfaceHandle surface, ColorRef color) { return SetTextColor(surface, color); }

int DrawTextIn(SurfaceHandle surface, const char* text, int length, Rect* rect, unsigned format)
{
    RECT area = win32::ToNative(*rect);
    const int height = DrawTextA(surface, text, length, &area, format);
    *rect = win32::FromNative(area);
    return height;
}

}  // namespace velmora::platform
