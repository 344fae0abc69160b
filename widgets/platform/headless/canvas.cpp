// The anti-aliased canvas of the headless backend over cairo, with the
// effects of GDI+ that the toolkit relies on: prepended world transforms,
// pixel centres at integer coordinates, pens in world units, the winding
// fill rule, and text placed at the top of its layout box.

#include <cstring>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Draws polygons, polylines, pictures and text through a cairo context that NewCanvas opens on a
// surface. The transform calls change only the canvas's own world matrix; each drawing call loads
// it into cairo again, so a new transform takes effect with the next shape. Canvases, pens,
// brushes and pictures are kept in lists in Sys(), and the calls that make them return null until
// StartCanvasSystem has run. Polygons and lines are shifted by half a pixel, while pictures, text
// and clips are not.
void SetSourceArgb(cairo_t* cr, Argb color)
{
    // Alpha is the top byte and the colour is not premultiplied: 0x80FF0000 is pure red at
    // 128/255, about half opaque.
    cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                          ((color >> 24) & 0xFF) / 255.0);
}

// GDI+ puts pixel centres on integer coordinates; cairo puts pixel edges there.
void UseVectorMatrix(Canvas& canvas)
{
    cairo_matrix_t offset;
    cairo_matrix_init_translate(&offset, 0.5, 0.5);
    cairo_matrix_t matrix;
    // cairo applies the first matrix first, so the half pixel is added after the world transform
    // and stays half a pixel at any scale. With a scale of 2, x = 3 lands on 6.5; the other order
    // would give 7.
    cairo_matrix_multiply(&matrix, &canvas.world, &offset);
    cairo_set_matrix(canvas.context, &matrix);
    cairo_set_antialias(canvas.context, canvas.antiAlias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void TracePoints(cairo_t* cr, const PointF* points, int count)
{
    // Drops whatever path is still open in the context. The new path is left open too: FillPolygon
    // closes it, StrokePolyline keeps its two ends apart.
    cairo_new_path(cr);
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            cairo_move_to(cr, points[i].x, points[i].y);
        else
            cairo_line_to(cr, points[i].x, points[i].y);
    }
}

bool Running()
{
    return Sys().canvasStarts > 0;
}

}  // namespace

bool CanvasSystemRunning()
{
    return Running();
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

std::uintptr_t StartCanvasSystem()
{
    // The token is the new count, so the first start gives 1, and 0 can stand for no start.
    return static_cast<std::uintptr_t>(++Sys().canvasStarts);
}

void StopCanvasSystem(std::uintptr_t token)
{
    // Starts and stops are counted, not matched: a nonzero token takes one off, and the system
    // runs until the count is back at 0.
    if (token != 0 && Sys().canvasStarts > 0)
        --Sys().canvasStarts;
}

CanvasHandle NewCanvas(SurfaceHandle surface)
{
    // Ownership is checked before the handle is dereferenced for BeginDrawing.
    if (!Running() || surface == nullptr || !Owns(Sys().surfaces, surface))
        return nullptr;
    cairo_t* cr = BeginDrawing(*surface);
    if (cr == nullptr)
        return nullptr;
    auto canvas = std::make_unique<Canvas>();
    canvas->surface = surface;
    canvas->context = cr;
    cairo_matrix_init_identity(&canvas->world);
    return Add(Sys().canvases, std::move(canvas));
}

void DeleteCanvas(CanvasHandle canvas)
{
    if (canvas == nullptr || !Owns(Sys().canvases, canvas))
        return;
    // The target has to be fetched while the canvas still exists, because its context can't be
    // read after Erase. The flush completes pending drawing before KeepMonochrome gets the
    // surface.
    cairo_surface_t* target = cairo_get_target(canvas->context);
    cairo_surface_flush(target);
    Erase(Sys().canvases, canvas);
    KeepMonochrome(target);
}

void SetAntiAlias(CanvasHandle canvas, bool antiAlias)
{
    if (canvas != nullptr)
        canvas->antiAlias = antiAlias;
}

void ResetTransform(CanvasHandle canvas)
{
    if (canvas != nullptr)
        cairo_matrix_init_identity(&canvas->world);
}

void PrependTranslate(CanvasHandle canvas, float dx, float dy)
{
    if (canvas == nullptr)
        return;
    cairo_matrix_t step;
    cairo_matrix_init_translate(&step, dx, dy);
    // The step goes first in the product, so it acts on points before the transforms already
    // there. After a scale of 2, a translation by 10 moves the origin to 20 device pixels, not 10.
    cairo_matrix_multiply(&canvas->world, &step, &canvas->world);
}

void PrependScale(CanvasHandle canvas, float sx, float sy)
{
    if (canvas == nullptr)
        return;
    cairo_matrix_t step;
    cairo_matrix_init_scale(&step, sx, sy);
    cairo_matrix_multiply(&canvas->world, &step, &canvas->world);
}

void SetClipRect(CanvasHandle canvas, const RectF& rect)
{
    if (canvas == nullptr)
        return;
    cairo_t* cr = canvas->context;
    // cairo can only narrow a clip, so a new one starts with a reset. That also drops the
    // surface's own clip, which is put back below in device pixels, hence the identity matrix. The
    // rectangle is then cut from it in world units, and the result is the overlap of the two.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    const Surface& surface = *canvas->surface;
    if (surface.clipped) {
        cairo_rectangle(cr, surface.clip.left, surface.clip.top, WidthOf(surface.clip), HeightOf(surface.clip));
        cairo_clip(cr);
    }
    cairo_set_matrix(cr, &canvas->world);
    cairo_rectangle(cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(cr);
}

CanvasPenHandle NewCanvasPen(Argb color, float width)
{
    if (!Running())
        return nullptr;
    auto pen = std::make_unique<CanvasPen>();
    pen->color = color;
    pen->width = width;
    return Add(Sys().canvasPens, std::move(pen));
}

void SetPenColour(CanvasPenHandle pen, Argb color)
{
    if (pen != nullptr)
        pen->color = color;
}

void SetPenWidth(CanvasPenHandle pen, float width)
{
    if (pen != nullptr)
        pen->width = width;
}

void DeleteCanvasPen(CanvasPenHandle pen)
{
    Erase(Sys().canvasPens, pen);
}

CanvasBrushHandle NewCanvasBrush(Argb color)
{
    if (!Running())
        return nullptr;
    auto brush = std::make_unique<CanvasBrush>();
    brush->color = color;
    return Add(Sys().canvasBrushes, std::move(brush));
}

void SetBrushColour(CanvasBrushHandle brush, Argb color)
{
    if (brush != nullptr)
        brush->color = color;
}

void DeleteCanvasBrush(CanvasBrushHandle brush)
{
    Erase(Sys().canvasBrushes, brush);
}

void FillPolygon(CanvasHandle canvas, CanvasBrushHandle brush, const PointF* points, int count)
{
    // Fewer than three points enclose no area, so nothing is drawn.
    if (canvas == nullptr || brush == nullptr || points == nullptr || count < 3)
        return;
    UseVectorMatrix(*canvas);
    cairo_t* cr = canvas->context;
    TracePoints(cr, points, count);
    cairo_close_path(cr);
    // With this rule the middle of a five-pointed star drawn in one stroke is filled; the even-odd
    // rule would leave a hole there.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetSourceArgb(cr, brush->color);
    cairo_fill(cr);
}

void StrokePolyline(CanvasHandle canvas, CanvasPenHandle pen, const PointF* points, int count)
{
    if (canvas == nullptr || pen == nullptr || points == nullptr || count < 2)
        return;
    UseVectorMatrix(*canvas);
    cairo_t* cr = canvas->context;
    TracePoints(cr, points, count);
    cairo_set_line_width(cr, pen->width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    // At a limit of 10, corners sharper than about 11 degrees are cut off flat instead of growing
    // a long spike.
    cairo_set_miter_limit(cr, 10.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    SetSourceArgb(cr, pen->color);
    cairo_stroke(cr);
}

PictureHandle DecodePicture(const void* bytes, std::size_t size)
{
    if (!Running())
        return nullptr;
    CairoSurface pixels = DecodePng(static_cast<const std::uint8_t*>(bytes), size);
    if (!pixels)
        return nullptr;
    auto picture = std::make_unique<Picture>();
    picture->pixels = std::move(pixels);
    return Add(Sys().pictures, std::move(picture));
}

ResourceBytes FindResourceBytes(ModuleHandle, int resourceId, const char* type)
{
    const auto& resources = Sys().resources;
    // Entries already in the map win over embedded data. A copy made below is found here the next
    // time, so a repeated request gets the same address. A null type is stored under the empty
    // string.
    const auto it = resources.find({resourceId, type != nullptr ? type : ""});
    if (it != resources.end())
        return {it->second.data(), it->second.size()};
    const auto embedded = ResourceData(resourceId, type);
    if (!embedded)
        return {nullptr, 0};
    // Embedded data is part of the library image; keep one copy per resource
    // so that the bytes stay put as on the platform.
    auto& kept = Sys().resources[{resourceId, type != nullptr ? type : ""}];
    kept = *embedded;
    return {kept.data(), kept.size()};
}

bool PictureSize(PictureHandle picture, std::int32_t* width, std::int32_t* height)
{
    if (picture == nullptr || !Owns(Sys().pictures, picture))
        return false;
    if (width != nullptr)
        *width = cairo_image_surface_get_width(picture->pixels.get());
    if (height != nullptr)
        *height = cairo_image_surface_get_height(picture->pixels.get());
    return true;
}

void DeletePicture(PictureHandle picture)
{
    Erase(Sys().pictures, picture);
}

void DrawPicture(CanvasHandle canvas, PictureHandle picture, std::int32_t x, std::int32_t y, std::int32_t sourceX,
                 std::int32_t sourceY, std::int32_t sourceWidth, std::int32_t sourceHeight)
{
    if (canvas == nullptr || picture == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    cairo_t* cr = canvas->context;
    cairo_set_matrix(cr, &canvas->world);
    // Shifts the whole picture so that its pixel (sourceX, sourceY) falls on (x, y): with x = 100
    // and sourceX = 32 the picture starts at 68, and the rectangle below lets only the wanted part
    // through.
    cairo_set_source_surface(cr, picture->pixels.get(), x - sourceX, y - sourceY);
    const cairo_matrix_t& m = canvas->world;
    // Without scaling or rotation the pixels are copied unblended; otherwise cairo's default
    // filter smooths them. The filter belongs to the source pattern, so it must be set after the
    // source.
    if (m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0)
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, sourceWidth, sourceHeight);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_fill(cr);
}

void DrawCanvasText(CanvasHandle canvas, const char* text, const char* family, float sizePx, Argb color,
                    const RectF& layout, int alignment)
{
    if (canvas == nullptr || text == nullptr || sizePx <= 0)
        return;
    cairo_t* cr = canvas->context;
    // The clip, font and matrix set here last only until the restore, so the clip from SetClipRect
    // survives the call.
    cairo_save(cr);
    cairo_set_matrix(cr, &canvas->world);
    cairo_new_path(cr);
    cairo_rectangle(cr, layout.x, layout.y, layout.width, layout.height);
    cairo_clip(cr);
    cairo_set_font_face(cr, FontFace(family != nullptr ? family : "", false, false));
    cairo_set_font_size(cr, sizePx);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // Advances stay unrounded, so the measured width follows the font size smoothly.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    const std::string utf8 = AnsiToUtf8(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, utf8.c_str(), &extents);
    cairo_font_extents_t metrics;
    cairo_font_extents(cr, &metrics);
    // GDI+ keeps a sixth of the em free at either end of the line.
    const double padding = sizePx / 6.0;
    // With a layout 100 wide at x = 0, size 12 and an advance of 40, the padding is 2 and text
    // starts at 2, centred text at 30 and far text at 58. Centring leaves the padding out.
    double x = layout.x + padding;
    if (alignment == text_align::Center)
        x = layout.x + (layout.width - extents.x_advance) / 2.0;
    else if (alignment == text_align::Far)
        x = layout.x + layout.width - padding - extents.x_advance;
    SetSourceArgb(cr, color);
    // cairo places text by its baseline, so the ascent is added to bring the top of the line to
    // the top of the box.
    cairo_move_to(cr, x, layout.y + metrics.ascent);
    cairo_show_text(cr, utf8.c_str());
    cairo_restore(cr);
}

}  // namespace velmora::platform
