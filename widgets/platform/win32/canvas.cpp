// The anti-aliased canvas over the GDI+ flat interface, PNG pictures decoded
// by GDI+ from a stream over global memory, and resources of the module.

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include "widgets/platform/canvas.h"

namespace velmora::platform {

namespace gdip = Gdiplus::DllExports;

static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF));
static_assert(sizeof(RectF) == sizeof(Gdiplus::RectF));

std::uintptr_t StartCanvasSystem()
{
    Gdiplus::GdiplusStartupInput input{};
    input.GdiplusVersion = 1;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    return token;
}

void StopCanvasSystem(std::uintptr_t token)
{
    Gdiplus::GdiplusShutdown(token);
}

CanvasHandle NewCanvas(SurfaceHandle surface)
{
    Gdiplus::GpGraphics* graphics = nullptr;
    gdip::GdipCreateFromHDC(surface, &graphics);
    return graphics;
}

void DeleteCanvas(CanvasHandle canvas)
{
    gdip::GdipDeleteGraphics(canvas);
}

void SetAntiAlias(CanvasHandle canvas, bool antiAlias)
{
    gdip::GdipSetSmoothingMode(canvas, antiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
}

void ResetTransform(CanvasHandle canvas)
{
    gdip::GdipResetWorldTransform(canvas);
}

void PrependTranslate(CanvasHandle canvas, float dx, float dy)
{
    gdip::GdipTranslateWorldTransform(canvas, dx, dy, Gdiplus::MatrixOrderPrepend);
}

void PrependScale(CanvasHandle canvas, float sx, float sy)
{
    gdip::GdipScaleWorldTransform(canvas, sx, sy, Gdiplus::MatrixOrderPrepend);
}

void SetClipRect(CanvasHandle canvas, const RectF& rect)
{
    gdip::GdipSetClipRect(canvas, rect.x, rect.y, rect.width, rect.height, Gdiplus::CombineModeReplace);
}

CanvasPenHandle NewCanvasPen(Argb color, float width)
{
    Gdiplus::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(color, width, Gdiplus::UnitWorld, &pen);
    return pen;
}

void SetPenColour(CanvasPenHandle pen, Argb color)
{
    gdip::GdipSetPenColor(pen, color);
}

void SetPenWidth(CanvasPenHandle pen, float width)
{
    gdip::GdipSetPenWidth(pen, width);
}

void DeleteCanvasPen(CanvasPenHandle pen)
{
    if (pen != nullptr)
        gdip::GdipDeletePen(pen);
}

CanvasBrushHandle NewCanvasBrush(Argb color)
{
    Gdiplus::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(color, &brush);
    return brush;
}

void SetBrushColour(CanvasBrushHandle brush, Argb color)
{
    gdip::GdipSetSolidFillColor(brush, color);
}

void DeleteCanvasBrush(CanvasBrushHandle brush)
{
    if (brush != nullptr)
        gdip::GdipDeleteBrush(brush);
}

void FillPolygon(CanvasHandle canvas, CanvasBrushHandle brush, const PointF* points, int count)
{
    gdip::GdipFillPolygon(canvas, brush, reinterpret_cast<const Gdiplus::PointF*>(points), count,
                          Gdiplus::FillModeWinding);
}

void StrokePolyline(CanvasHandle canvas, CanvasPenHandle pen, const PointF* points, int count)
{
    gdip::GdipDrawLines(canvas, pen, reinterpret_cast<const Gdiplus::PointF*>(points), count);
}

PictureHandle DecodePicture(const void* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0)
        return nullptr;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr)
        return nullptr;
    void* copy = GlobalLock(memory);
    if (copy == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    CopyMemory(copy, bytes, size);
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return nullptr;
    }
    // The decoded bitmap may keep reading its stream; a copy of its pixels
    // owns everything it needs.
    Gdiplus::GpBitmap* decoded = nullptr;
    Gdiplus::GpBitmap* picture = nullptr;
    if (gdip::GdipCreateBitmapFromStream(stream, &decoded) == Gdiplus::Ok && decoded != nullptr) {
        UINT width = 0;
        UINT height = 0;
        gdip::GdipGetImageWidth(decoded, &width);
        gdip::GdipGetImageHeight(decoded, &height);
        if (gdip::GdipCloneBitmapAreaI(0, 0, static_cast<INT>(width), static_cast<INT>(height),
                                       PixelFormat32bppARGB, decoded, &picture) != Gdiplus::Ok)
            picture = nullptr;
    }
    if (decoded != nullptr)
        gdip::GdipDisposeImage(decoded);
    stream->Release();
    return picture;
}

ResourceBytes FindResourceBytes(ModuleHandle module, int resourceId, const char* type)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), type);
    if (found == nullptr)
        return {nullptr, 0};
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        return {nullptr, 0};
    return {data, size};
}

bool PictureSize(PictureHandle picture, std::int32_t* width, std::int32_t* height)
{
    UINT w = 0;
    UINT h = 0;
    if (picture == nullptr || gdip::GdipGetImageWidth(picture, &w) != Gdiplus::Ok ||
        gdip::GdipGetImageHeight(picture, &h) != Gdiplus::Ok)
        return false;
    if (width != nullptr)
        *width = static_cast<std::int32_t>(w);
    if (height != nullptr)
        *height = static_cast<std::int32_t>(h);
    return true;
}

void DeletePicture(PictureHandle picture)
{
    if (picture != nullptr)
        gdip::GdipDisposeImage(picture);
}

void DrawPicture(CanvasHandle canvas, PictureHandle picture, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                 std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight)
{
    gdip::GdipDrawImagePointRectI(canvas, picture, x, y, sourceX, sourceY, sourceWidth, sourceHeight,
                                  Gdiplus::UnitPixel);
}

void DrawCanvasText(CanvasHandle canvas, const char* text, const char* family, float sizePx, Argb color,
                    const RectF& layout, int alignment)
{
    constexpr int kMaxText = 1025;
    constexpr int kMaxFamily = 64;
    WCHAR wideText[kMaxText + 1] = {};
    WCHAR wideFamily[kMaxFamily] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wideText, kMaxText);
    MultiByteToWideChar(CP_ACP, 0, family, -1, wideFamily, kMaxFamily - 1);

    Gdiplus::GpFontFamily* fontFamily = nullptr;
    Gdiplus::GpFont* font = nullptr;
    Gdiplus::GpSolidFill* brush = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    gdip::GdipCreateFontFamilyFromName(wideFamily, nullptr, &fontFamily);
    if (fontFamily != nullptr)
        gdip::GdipCreateFont(fontFamily, sizePx, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel, &font);
    gdip::GdipCreateSolidFill(color, &brush);
    gdip::GdipSetTextRenderingHint(canvas, Gdiplus::TextRenderingHintClearTypeGridFit);
    gdip::GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
    if (format != nullptr)
        gdip::GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(alignment));
    const Gdiplus::RectF box(layout.x, layout.y, layout.width, layout.height);
    if (font != nullptr && brush != nullptr)
        gdip::GdipDrawString(canvas, wideText, -1, font, &box, format, brush);
    if (format != nullptr)
        gdip::GdipDeleteStringFormat(format);
    if (brush != nullptr)
        gdip::GdipDeleteBrush(brush);
    if (font != nullptr)
        gdip::GdipDeleteFont(font);
    if (fontFamily != nullptr)
        gdip::GdipDeleteFontFamily(fontFamily);
}

}  // namespace velmora::platform
