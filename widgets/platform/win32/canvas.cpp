// The anti-aliased canvas over the GDI+ flat interface, and PNG pictures
// decoded by GDI+ from resource bytes.

#include <cstring>
#include <string>

#include "widgets/platform/canvas.h"
#include "widgets/platform/win32/gdiplus_flat.h"
#include "widgets/platform/win32/object_counts.h"

namespace velmora::platform {

namespace gp = win32::gp;
using win32::Freed;
using win32::Kind;
using win32::Made;
using win32::MadeIf;

namespace {

std::wstring Widen(const char* text)
{
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

}  // namespace

std::uintptr_t StartCanvasSystem()
{
    const Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (!MadeIf(Kind::CanvasSystems, Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok))
        return 0;
    return token;
}

void StopCanvasSystem(std::uintptr_t token)
{
    if (token == 0)
        return;
    Gdiplus::GdiplusShutdown(token);
    Freed(Kind::CanvasSystems, true);
}

CanvasHandle NewCanvas(SurfaceHandle surface)
{
    Gdiplus::GpGraphics* canvas = nullptr;
    gp::GdipCreateFromHDC(surface, &canvas);
    return Made(Kind::Canvases, canvas);
}

void DeleteCanvas(CanvasHandle canvas)
{
    Freed(Kind::Canvases, gp::GdipDeleteGraphics(canvas) == Gdiplus::Ok);
}

void SetAntiAlias(CanvasHandle canvas, bool antiAlias)
{
    gp::GdipSetSmoothingMode(canvas, antiAlias ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
}

void ResetTransform(CanvasHandle canvas) { gp::GdipResetWorldTransform(canvas); }

void PrependTranslate(CanvasHandle canvas, float dx, float dy)
{
    gp::GdipTranslateWorldTransform(canvas, dx, dy, Gdiplus::MatrixOrderPrepend);
}

void PrependScale(CanvasHandle canvas, float sx, float sy)
{
    gp::GdipScaleWorldTransform(canvas, sx, sy, Gdiplus::MatrixOrderPrepend);
}

void SetClipRect(CanvasHandle canvas, const RectF& rect)
{
    gp::GdipSetClipRect(canvas, rect.x, rect.y, rect.width, rect.height, Gdiplus::CombineModeReplace);
}

CanvasPenHandle NewCanvasPen(Argb color, float width)
{
    Gdiplus::GpPen* pen = nullptr;
    gp::GdipCreatePen1(color, width, Gdiplus::UnitWorld, &pen);
    return Made(Kind::CanvasPens, pen);
}

void SetPenColour(CanvasPenHandle pen, Argb color) { gp::GdipSetPenColor(pen, color); }
void SetPenWidth(CanvasPenHandle pen, float width) { gp::GdipSetPenWidth(pen, width); }
void DeleteCanvasPen(CanvasPenHandle pen)
{
    Freed(Kind::CanvasPens, gp::GdipDeletePen(pen) == Gdiplus::Ok);
}

CanvasBrushHandle NewCanvasBrush(Argb color)
{
    Gdiplus::GpSolidFill* brush = nullptr;
    gp::GdipCreateSolidFill(color, &brush);
    return Made(Kind::CanvasBrushes, brush);
}

void SetBrushColour(CanvasBrushHandle brush, Argb color) { gp::GdipSetSolidFillColor(brush, color); }
void DeleteCanvasBrush(CanvasBrushHandle brush)
{
    Freed(Kind::CanvasBrushes, gp::GdipDeleteBrush(brush) == Gdiplus::Ok);
}

void FillPolygon(CanvasHandle canvas, CanvasBrushHandle brush, const PointF* points, int count)
{
    gp::GdipFillPolygon(canvas, brush, reinterpret_cast<const Gdiplus::GpPointF*>(points), count,
                        Gdiplus::FillModeWinding);
}

void StrokePolyline(CanvasHandle canvas, CanvasPenHandle pen, const PointF* points, int count)
{
    gp::GdipDrawLines(canvas, pen, reinterpret_cast<const Gdiplus::GpPointF*>(points), count);
}

PictureHandle DecodePicture(const void* bytes, std::size_t size)
{
    // GDI+ may read from the stream for as long as the bitmap lives; the
    // stream owns its copy of the bytes and frees it with the bitmap's last
    // reference.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy == nullptr)
        return nullptr;
    void* target = GlobalLock(copy);
    if (target == nullptr) {
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(copy);
    IStream* stream = nullptr;
    if (CreateStreamOnHGlobal(copy, TRUE, &stream) != S_OK) {
        GlobalFree(copy);
        return nullptr;
    }
    Gdiplus::GpBitmap* picture = nullptr;
    const Gdiplus::GpStatus status = gp::GdipCreateBitmapFromStream(stream, &picture);
    stream->Release();
    Made(Kind::Pictures, picture);
    if (status != Gdiplus::Ok) {
        if (picture != nullptr)
            DeletePicture(picture);
        return nullptr;
    }
    return picture;
}

ResourceBytes FindResourceBytes(ModuleHandle module, int resourceId, const char* type)
{
    HRSRC resource = FindResourceA(module, win32::ResourceName(resourceId), type);
    if (resource == nullptr)
        return {nullptr, 0};
    const DWORD size = SizeofResource(module, resource);
    HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
    if (data == nullptr || size == 0)
        return {nullptr, 0};
    return {data, size};
}

bool PictureSize(PictureHandle picture, std::int32_t* width, std::int32_t* height)
{
    UINT pictureWidth = 0;
    UINT pictureHeight = 0;
    if (gp::GdipGetImageWidth(picture, &pictureWidth) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(picture, &pictureHeight) != Gdiplus::Ok)
        return false;
    *width = static_cast<std::int32_t>(pictureWidth);
    *height = static_cast<std::int32_t>(pictureHeight);
    return true;
}

void DeletePicture(PictureHandle picture)
{
    Freed(Kind::Pictures, gp::GdipDisposeImage(picture) == Gdiplus::Ok);
}

void DrawPicture(CanvasHandle canvas, PictureHandle picture, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                 std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight)
{
    gp::GdipDrawImagePointRectI(canvas, picture, x, y, sourceX, sourceY, sourceWidth, sourceHeight,
                                Gdiplus::UnitPixel);
}

void DrawCanvasText(CanvasHandle canvas, const char* text, const char* family, float sizePx, Argb color,
                    const RectF& layout, int alignment)
{
    const std::wstring familyName = Widen(family);
    const std::wstring wideText = Widen(text);
    Gdiplus::GpFontFamily* fontFamily = nullptr;
    Gdiplus::GpFont* font = nullptr;
    Gdiplus::GpSolidFill* brush = nullptr;
    Gdiplus::GpStringFormat* format = nullptr;
    if (MadeIf(Kind::CanvasTextObjects,
               gp::GdipCreateFontFamilyFromName(familyName.c_str(), nullptr, &fontFamily) == Gdiplus::Ok) &&
        MadeIf(Kind::CanvasTextObjects, gp::GdipCreateFont(fontFamily, sizePx, Gdiplus::FontStyleRegular,
                                                           Gdiplus::UnitPixel, &font) == Gdiplus::Ok) &&
        MadeIf(Kind::CanvasBrushes, gp::GdipCreateSolidFill(color, &brush) == Gdiplus::Ok) &&
        MadeIf(Kind::CanvasTextObjects, gp::GdipCreateStringFormat(0, LANG_NEUTRAL, &format) == Gdiplus::Ok)) {
        gp::GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(alignment));
        gp::GdipSetTextRenderingHint(canvas, Gdiplus::TextRenderingHintClearTypeGridFit);
        const Gdiplus::RectF area(layout.x, layout.y, layout.width, layout.height);
        // GDI+ keeps glyphs inside the layout rectangle; Wine's lets the
        // lower part of a line that starts inside it run over, so the
        // rectangle is made part of the clip for the drawing.
        Gdiplus::GraphicsState saved = 0;
        gp::GdipSaveGraphics(canvas, &saved);
        gp::GdipSetClipRect(canvas, layout.x, layout.y, layout.width, layout.height,
                            Gdiplus::CombineModeIntersect);
        gp::GdipDrawString(canvas, wideText.c_str(), static_cast<INT>(wideText.size()), font, &area, format,
                           brush);
        gp::GdipRestoreGraphics(canvas, saved);
    }
    if (format != nullptr)
        Freed(Kind::CanvasTextObjects, gp::GdipDeleteStringFormat(format) == Gdiplus::Ok);
    if (brush != nullptr)
        DeleteCanvasBrush(brush);
    if (font != nullptr)
        Freed(Kind::CanvasTextObjects, gp::GdipDeleteFont(font) == Gdiplus::Ok);
    if (fontFamily != nullptr)
        Freed(Kind::CanvasTextObjects, gp::GdipDeleteFontFamily(fontFamily) == Gdiplus::Ok);
}

}  // namespace velmora::platform
