// Drawing surfaces over GDI32.

#include <windows.h>

#include "widgets/platform/surface.h"

namespace velmora::platform {

SurfaceHandle NewMemorySurface(SurfaceHandle compatibleWith)
{
    return CreateCompatibleDC(compatibleWith);
}

void DeleteSurface(SurfaceHandle surface)
{
    DeleteDC(surface);
}

BitmapHandle NewCompatibleBitmap(SurfaceHandle surface, std::int32_t width, std::int32_t height)
{
    if (surface != nullptr)
        return CreateCompatibleBitmap(surface, width, height);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

BitmapHandle LoadBitmapResource(ModuleHandle module, int bitmapId)
{
    return LoadBitmapA(module, MAKEINTRESOURCEA(bitmapId));
}

bool BitmapSize(BitmapHandle bitmap, std::int32_t* width, std::int32_t* height)
{
    BITMAP description{};
    if (GetObjectA(bitmap, sizeof description, &description) == 0)
        return false;
    if (width != nullptr)
        *width = description.bmWidth;
    if (height != nullptr)
        *height = description.bmHeight;
    return true;
}

BrushHandle NewSolidBrush(ColorRef color)
{
    return CreateSolidBrush(color);
}

PenHandle NewPen(int style, std::int32_t width, ColorRef color)
{
    return CreatePen(style, width, color);
}

FontHandle NewFont(const FontSpec& spec)
{
    return CreateFontA(spec.height, spec.width, spec.escapement, spec.orientation, spec.weight, spec.italic,
                       spec.underline, spec.strikeOut, spec.charSet, spec.outPrecision, spec.clipPrecision,
                       spec.quality, spec.pitchAndFamily, spec.face);
}

BitmapHandle Select(SurfaceHandle surface, BitmapHandle bitmap)
{
    return static_cast<HBITMAP>(SelectObject(surface, bitmap));
}

BrushHandle Select(SurfaceHandle surface, BrushHandle brush)
{
    return static_cast<HBRUSH>(SelectObject(surface, brush));
}

PenHandle Select(SurfaceHandle surface, PenHandle pen)
{
    return static_cast<HPEN>(SelectObject(surface, pen));
}

FontHandle Select(SurfaceHandle surface, FontHandle font)
{
    return static_cast<HFONT>(SelectObject(surface, font));
}

void Delete(BitmapHandle bitmap)
{
    DeleteObject(bitmap);
}

void Delete(BrushHandle brush)
{
    DeleteObject(brush);
}

void Delete(PenHandle pen)
{
    DeleteObject(pen);
}

void Delete(FontHandle font)
{
    DeleteObject(font);
}

ColorRef PixelAt(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    return GetPixel(surface, x, y);
}

bool FillWithBrush(SurfaceHandle surface, const Rect& rect, BrushHandle brush)
{
    const RECT area{rect.left, rect.top, rect.right, rect.bottom};
    return FillRect(surface, &area, brush) != 0;
}

bool CopyPixels(SurfaceHandle target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                SurfaceHandle source, std::int32_t sourceX, std::int32_t sourceY)
{
    return BitBlt(target, x, y, width, height, source, sourceX, sourceY, SRCCOPY) != 0;
}

void MovePenTo(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    MoveToEx(surface, x, y, nullptr);
}

void DrawLineTo(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    LineTo(surface, x, y);
}

int SetBackgroundMode(SurfaceHandle surface, int mode)
{
    return SetBkMode(surface, mode);
}

ColorRef SetTextColour(SurfaceHandle surface, ColorRef color)
{
    return SetTextColor(surface, color);
}

int DrawTextIn(SurfaceHandle surface, const char* text, int length, Rect* rect, unsigned format)
{
    RECT area{rect->left, rect->top, rect->right, rect->bottom};
    const int height = DrawTextA(surface, text, length, &area, format);
    *rect = {static_cast<std::int32_t>(area.left), static_cast<std::int32_t>(area.top),
             static_cast<std::int32_t>(area.right), static_cast<std::int32_t>(area.bottom)};
    return height;
}

}  // namespace velmora::platform
