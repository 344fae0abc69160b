// Drawing on the headless window system's surfaces with the effects of GDI:
// aliased one-pixel lines that leave out their end point, plain copies,
// solid fills and text in the selected font.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Turns GDI-style calls into cairo drawing on the image surface behind a window or a memory
// surface. TargetOf finds that image, and a null result makes each call here give up without
// drawing. Cairo work runs between BeginDrawing, which applies the surface's clip, and EndDrawing,
// which flushes, while PlotLine and PixelAt go to the pixel memory directly. Both ways of drawing
// finish in KeepMonochrome, so a monochrome bitmap holds just black and white afterwards. Pen
// position, selected objects, text colours and clip live in the Surface and carry over from call
// to call.
void SetSourceColorRef(cairo_t* cr, ColorRef color)
{
    cairo_set_source_rgb(cr, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0);
}

// Right and bottom are one past the last pixel, so PlotLine relies on Contains leaving those two
// edges out. The clip can only shrink the area, never reach beyond the image, which keeps the raw
// pixel writes inside the buffer.
Rect DrawableArea(Surface& surface, cairo_surface_t* target)
{
    Rect area{0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target)};
    if (surface.clipped) {
        area.left = std::max(area.left, surface.clip.left);
        area.top = std::max(area.top, surface.clip.top);
        area.right = std::min(area.right, surface.clip.right);
        area.bottom = std::min(area.bottom, surface.clip.bottom);
    }
    return area;
}

// Bresenham from the start up to, not including, the end point.
void PlotLine(Surface& surface, Point from, Point to, ColorRef color)
{
    cairo_surface_t* target = TargetOf(surface);
    if (target == nullptr)
        return;
    // Cairo must finish pending drawing before its pixel memory is touched, and must be told with
    // mark_dirty afterwards, or it may work from stale contents.
    cairo_surface_flush(target);
    const Rect area = DrawableArea(surface, target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    // ColorRef keeps red in the low byte, while the image pixel keeps blue there, so the two swap
    // places: 0x332211 becomes 0xFF112233.
    const std::uint32_t pixel = 0xFF000000 | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
    const int dx = std::abs(to.x - from.x);
    const int dy = -std::abs(to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1;
    const int sy = from.y < to.y ? 1 : -1;
    int error = dx + dy;
    Point p = from;
    // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The loop plots (0,0), (1,0)
    // and (2,1), then stops on reaching (3,1). Equal start and end points plot nothing.
    while (p.x != to.x || p.y != to.y) {
        // Points outside the area are skipped one by one instead of shortening the line first, so
        // the visible part keeps the same steps as the unclipped line.
        if (Contains(area, p))
            reinterpret_cast<std::uint32_t*>(data + p.y * stride)[p.x] = pixel;
        // Both tests use the error from before this step; a diagonal move happens when both pass.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            p.x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            p.y += sy;
        }
    }
    cairo_surface_mark_dirty(target);
    KeepMonochrome(target);
}

// Drops each ampersand that marks a shortcut letter and keeps the character after it: "&File"
// gives "File" and "A&&B" gives "A&B". An ampersand at the very end has nothing to mark and stays.
std::string WithoutPrefixes(const std::string& text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        result += text[i];
    }
    return result;
}

// Uses the advance rather than the inked width, so trailing spaces count and the result is where
// the pen would stop.
double TextWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Has to run before any measuring, because the hinting options change the advances that TextWidth
// returns.
void SetTextOptions(cairo_t* cr)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    // GDI advances the pen by whole pixels, each glyph's advance rounded.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    // The context keeps its own copy of the options, so they can be freed here.
    cairo_font_options_destroy(options);
}

Font* SelectedFont(Surface& surface)
{
    return surface.font != nullptr ? surface.font : &Sys().stockFont;
}

}  // namespace

// Returns a borrowed pointer that the window or bitmap still owns. A dead window, no bitmap or the
// stock bitmap gives null, so drawing on a new memory surface has no effect until a real bitmap is
// selected.
cairo_surface_t* TargetOf(Surface& surface)
{
    if (surface.window != nullptr)
        return surface.window->alive ? surface.window->content.get() : nullptr;
    if (surface.bitmap == nullptr || surface.bitmap->stock)
        return nullptr;
    return surface.bitmap->pixels.get();
}

// Each non-null context must go to EndDrawing, which destroys it. The clip is set afresh on every
// new context, so a clip added by a caller ends with that drawing.
cairo_t* BeginDrawing(Surface& surface)
{
    cairo_surface_t* target = TargetOf(surface);
    if (target == nullptr)
        return nullptr;
    cairo_t* cr = cairo_create(target);
    if (surface.clipped) {
        cairo_rectangle(cr, surface.clip.left, surface.clip.top, WidthOf(surface.clip), HeightOf(surface.clip));
        cairo_clip(cr);
    }
    return cr;
}

void EndDrawing(cairo_t* context)
{
    // The target is fetched while the context still exists, since KeepMonochrome needs it after
    // the context is destroyed.
    cairo_surface_t* target = cairo_get_target(context);
    cairo_surface_flush(target);
    cairo_destroy(context);
    KeepMonochrome(target);
}

// Finds out whether the image belongs to a monochrome bitmap by searching the bitmap list, and if
// so forces every pixel to black or white. Other images return early and stay as they are.
void KeepMonochrome(cairo_surface_t* target)
{
    const auto& bitmaps = Sys().bitmaps;
    const bool monochrome = std::any_of(bitmaps.begin(), bitmaps.end(), [&](const auto& bitmap) {
        return bitmap->monochrome && bitmap->pixels.get() == target;
    });
    if (!monochrome)
        return;
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < cairo_image_surface_get_height(target); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < cairo_image_surface_get_width(target); ++x) {
            const std::uint32_t p = row[x];
            // The weights add up to 1000, so the result stays within 0 to 255. Pure green gives
            // 149 and turns white, pure red gives 76 and turns black; a grey of 128 is the darkest
            // that turns white.
            const std::uint32_t luminance = (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
            row[x] = luminance >= 128 ? 0xFFFFFFFF : 0xFF000000;
        }
    }
    cairo_surface_mark_dirty(target);
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

// Ignores the surface's clip. The failure value cannot be mistaken for a colour, because a colour
// read here has a zero top byte.
ColorRef PixelAt(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    constexpr ColorRef kInvalid = 0xFFFFFFFF;
    if (surface == nullptr)
        return kInvalid;
    cairo_surface_t* target = TargetOf(*surface);
    if (target == nullptr || x < 0 || y < 0 || x >= cairo_image_surface_get_width(target) ||
        y >= cairo_image_surface_get_height(target))
        return kInvalid;
    cairo_surface_flush(target);
    const unsigned char* data = cairo_image_surface_get_data(target);
    const std::uint32_t pixel =
        reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(target))[x];
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
}

// Paints with the brush passed in, not the one selected into the surface. True means there was an
// image to draw on, even if the clip hid the whole rectangle.
bool FillWithBrush(SurfaceHandle surface, const Rect& rect, BrushHandle brush)
{
    if (surface == nullptr || brush == nullptr)
        return false;
    cairo_t* cr = BeginDrawing(*surface);
    if (cr == nullptr)
        return false;
    SetSourceColorRef(cr, brush->color);
    cairo_rectangle(cr, rect.left, rect.top, WidthOf(rect), HeightOf(rect));
    cairo_fill(cr);
    EndDrawing(cr);
    return true;
}

bool CopyPixels(SurfaceHandle target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                SurfaceHandle source, std::int32_t sourceX, std::int32_t sourceY)
{
    if (target == nullptr || source == nullptr || width <= 0 || height <= 0)
        return false;
    cairo_surface_t* from = TargetOf(*source);
    if (from == nullptr)
        return false;
    cairo_t* cr = BeginDrawing(*target);
    if (cr == nullptr)
        return false;
    CairoSurface copy;
    // When source and target share one image, the black paint below would wipe the pixels before
    // they are read, so they are copied first. Comparing images rather than handles also catches
    // two surfaces on the same window.
    if (from == cairo_get_target(cr)) {
        copy = NewRgbSurface(cairo_image_surface_get_width(from), cairo_image_surface_get_height(from));
        cairo_t* copier = cairo_create(copy.get());
        cairo_set_source_surface(copier, from, 0, 0);
        cairo_set_operator(copier, CAIRO_OPERATOR_SOURCE);
        cairo_paint(copier);
        cairo_destroy(copier);
        from = copy.get();
    }
    // Outside the source the platform copies whatever the source device
    // holds; black stands for that.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // This clip is cut with the one from BeginDrawing, and it keeps the paint from covering the
    // whole surface.
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // The offset puts source pixel (sourceX, sourceY) on (x, y): with x 10 and sourceX 4 the
    // source starts at 6, so its column 4 lands on column 10.
    cairo_set_source_surface(cr, from, x - sourceX, y - sourceY);
    // The filter belongs to the current source pattern, so it is set after the source is chosen.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
    EndDrawing(cr);
    return true;
}

void MovePenTo(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    if (surface != nullptr)
        surface->current = {x, y};
}

void DrawLineTo(SurfaceHandle surface, std::int32_t x, std::int32_t y)
{
    if (surface == nullptr)
        return;
    const Point from = surface->current;
    // The pen position moves before any early return, so a null pen or a missing image still
    // advances it. The next line then starts on the point this one leaves out.
    surface->current = {x, y};
    const Pen& pen = surface->pen != nullptr ? *surface->pen : Sys().stockPen;
    if (pen.style == ps::Null)
        return;
    if (pen.width <= 1) {
        PlotLine(*surface, from, {x, y}, pen.color);
        return;
    }
    cairo_t* cr = BeginDrawing(*surface);
    if (cr == nullptr)
        return;
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    SetSourceColorRef(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Half a pixel moves the path from pixel corners to pixel centres.
    cairo_move_to(cr, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr, x + 0.5, y + 0.5);
    cairo_stroke(cr);
    EndDrawing(cr);
}

// Lays the text out as one line and returns its height. With CalcRect it draws nothing and sets
// the right and bottom of the rectangle instead. Null arguments return 0.
int DrawTextIn(SurfaceHandle surface, const char* text, int length, Rect* rect, unsigned format)
{
    if (surface == nullptr || text == nullptr || rect == nullptr)
        return 0;
    std::string line(text, length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    if ((format & dt::NoPrefix) == 0)
        line = WithoutPrefixes(line);
    line = AnsiToUtf8(line);
    const Font& font = *SelectedFont(*surface);
    cairo_font_face_t* face = FontFace(font.face, font.spec.weight >= fw::Bold, font.spec.italic);
    const FontCell cell = CellForHeight(face, font.spec.height);

    const bool measureOnly = (format & dt::CalcRect) != 0;
    cairo_t* cr = measureOnly ? nullptr : BeginDrawing(*surface);
    CairoSurface scratch;
    // Measuring needs a context even without an image, so a one-pixel surface stands in. A surface
    // that cannot be drawn on therefore still gets a line height back, with its rectangle
    // unchanged.
    if (cr == nullptr) {
        scratch = NewRgbSurface(1, 1);
        cr = cairo_create(scratch.get());
    }
    cairo_set_font_face(cr, face);
    cairo_set_font_size(cr, cell.emPx);
    SetTextOptions(cr);
    const int lineHeight = static_cast<int>(cell.ascentPx + cell.descentPx);
    const int boxWidth = WidthOf(*rect);
    if ((format & (dt::EndEllipsis | dt::WordEllipsis)) != 0 && TextWidth(cr, line) > boxWidth) {
        // Characters go from the end until the rest plus the dots fits. In a very narrow box the
        // text can run out, leaving just the dots.
        while (!line.empty() && TextWidth(cr, line + "...") > boxWidth)
            line.pop_back();
        line += "...";
    }
    const double width = TextWidth(cr, line);
    if (measureOnly || scratch) {
        cairo_destroy(cr);
        if (measureOnly) {
            rect->right = rect->left + static_cast<std::int32_t>(std::ceil(width));
            rect->bottom = rect->top + lineHeight;
        }
        return lineHeight;
    }

    double x = rect->left;
    if ((format & dt::Center) != 0)
        x = rect->left + std::floor((boxWidth - width) / 2);
    else if ((format & dt::Right) != 0)
        x = rect->right - width;
    double top = rect->top;
    // Vertical placement counts only together with SingleLine; otherwise the text stays at the
    // top.
    if ((format & dt::SingleLine) != 0 && (format & dt::VCenter) != 0)
        top = rect->top + std::floor((HeightOf(*rect) - lineHeight) / 2.0);
    else if ((format & dt::SingleLine) != 0 && (format & dt::Bottom) != 0)
        top = rect->bottom - lineHeight;
    if ((format & dt::NoClip) == 0) {
        cairo_rectangle(cr, rect->left, rect->top, boxWidth, HeightOf(*rect));
        cairo_clip(cr);
    }
    if (surface->backgroundMode == bk::Opaque) {
        SetSourceColorRef(cr, surface->backgroundColor);
        cairo_rectangle(cr, x, top, width, lineHeight);
        cairo_fill(cr);
    }
    SetSourceColorRef(cr, surface->textColor);
    // Cairo places text by its baseline, so the ascent is added to the top of the cell.
    cairo_move_to(cr, x, top + cell.ascentPx);
    cairo_show_text(cr, line.c_str());
    EndDrawing(cr);
    return lineHeight;
}

}  // namespace velmora::platform
