#pragma once

// The anti-aliased canvas with the effects of GDI+: a world transform, a clip
// rectangle, filled and stroked polygons with ARGB colours, alpha-blended
// pictures and text in a named font. A canvas draws onto a surface and lives
// for one drawing; pens, brushes and pictures outlive it.

#include "widgets/platform/types.h"

namespace velmora::platform {

// Start the canvas system once before the first canvas object and stop it
// after the last one is gone.
std::uintptr_t StartCanvasSystem();
void StopCanvasSystem(std::uintptr_t token);

CanvasHandle NewCanvas(SurfaceHandle surface);
void DeleteCanvas(CanvasHandle canvas);

void SetAntiAlias(CanvasHandle canvas, bool antiAlias);
void ResetTransform(CanvasHandle canvas);
// Both prepend to the world transform: the step applies to world points
// before the transform set up so far.
void PrependTranslate(CanvasHandle canvas, float dx, float dy);
void PrependScale(CanvasHandle canvas, float sx, float sy);
// Replaces the clip with a rectangle in world coordinates.
void SetClipRect(CanvasHandle canvas, const RectF& rect);

// Pen widths are in world units: they follow the transform.
CanvasPenHandle NewCanvasPen(Argb color, float width);
void SetPenColour(CanvasPenHandle pen, Argb color);
void SetPenWidth(CanvasPenHandle pen, float width);
void DeleteCanvasPen(CanvasPenHandle pen);
CanvasBrushHandle NewCanvasBrush(Argb color);
void SetBrushColour(CanvasBrushHandle brush, Argb color);
void DeleteCanvasBrush(CanvasBrushHandle brush);

// Closed polygon with the winding rule / open line through the points.
void FillPolygon(CanvasHandle canvas, CanvasBrushHandle brush, const PointF* points, int count);
void StrokePolyline(CanvasHandle canvas, CanvasPenHandle pen, const PointF* points, int count);

// A picture with alpha decoded from PNG bytes; the bytes may be freed after.
// Null when they are not a decodable picture.
PictureHandle DecodePicture(const void* bytes, std::size_t size);
// The bytes of a resource of that type ("PNG") and numeric id in the module;
// data is null when there is none. They stay valid while the module is loaded.
struct ResourceBytes {
    const void* data;
    std::size_t size;
};
ResourceBytes FindResourceBytes(ModuleHandle module, int resourceId, const char* type);
bool PictureSize(PictureHandle picture, std::int32_t* width, std::int32_t* height);
void DeletePicture(PictureHandle picture);
// Blends the source rectangle of the picture at (x, y), in pixels.
void DrawPicture(CanvasHandle canvas, PictureHandle picture, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                 std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight);

// Text in a named family at sizePx pixels (regular style, grid-fitted
// anti-aliasing), on one line at the top of the layout rectangle, aligned by
// text_align:: and clipped to the rectangle. The text is in the system's
// narrow code page.
void DrawCanvasText(CanvasHandle canvas, const char* text, const char* family, float sizePx, Argb color,
                    const RectF& layout, int alignment);

}  // namespace velmora::platform
