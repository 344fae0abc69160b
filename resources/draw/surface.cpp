/*
 * Owns a Cairo ARGB32 image with its context and builds fills, gradients, brushed metal and text
 * on it. Shapes and text go through the context, while single-pixel access and the brushed fill
 * touch the image memory directly, so they flush Cairo first and the writers mark the changed area
 * dirty afterwards. Measuring and drawing text share one font selection and one advance
 * calculation, so alignment rests on the same width that TextWidth reports. The fonts are loaded
 * on first use, kept for the rest of the run, and a missing one ends the program.
 */
#include "resources/draw/surface.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace velmora::art {

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Lighter(Rgb c, double amount)
{
    return {std::clamp(c.r + amount, 0.0, 1.0), std::clamp(c.g + amount, 0.0, 1.0),
            std::clamp(c.b + amount, 0.0, 1.0)};
}

Surface::Surface(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
}

Surface::~Surface()
{
    if (cr_)
        cairo_destroy(cr_);
    if (surface_)
        cairo_surface_destroy(surface_);
}

Surface::Surface(Surface&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(other.surface_), cr_(other.cr_)
{
    // The source gives up both handles so that its destructor frees nothing; it keeps its size but
    // can no longer be drawn on.
    other.surface_ = nullptr;
    other.cr_ = nullptr;
}

uint32_t Surface::Pixel(int x, int y) const
{
    // Drawing may still be pending in Cairo, so it is flushed before the memory is read. Rows are
    // stride bytes apart, and x and y must lie inside the picture.
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    uint32_t value;
    std::copy_n(row + static_cast<ptrdiff_t>(x) * 4, 4, reinterpret_cast<unsigned char*>(&value));
    return value;
}

void Surface::SetPixel(int x, int y, uint32_t argb)
{
    cairo_surface_flush(surface_);
    unsigned char* row = cairo_image_surface_get_data(surface_) +
                         static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_);
    std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4,
                row + static_cast<ptrdiff_t>(x) * 4);
    cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void Surface::CopyFrom(const Surface& source, int sourceX, int sourceY, int width, int height,
                       int destX, int destY)
{
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    // The offset moves the source so that its region lands on the target: with sourceX 10 and
    // destX 100 its origin goes to 90, and source column 10 falls on column 100.
    cairo_set_source_surface(cr_, source.surface_, destX - sourceX, destY - sourceY);
    cairo_rectangle(cr_, destX, destY, width, height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Surface::Compose(const Surface& source, int x, int y)
{
    cairo_save(cr_);
    cairo_set_source_surface(cr_, source.surface_, x, y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

Surface Surface::Crop(int x, int y, int width, int height) const
{
    Surface out(width, height);
    out.CopyFrom(*this, x, y, width, height, 0, 0);
    return out;
}

void SetColor(cairo_t* cr, Rgb c, double alpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void FillRect(Surface& s, double x, double y, double w, double h, Rgb c, double alpha)
{
    cairo_t* cr = s.Cr();
    SetColor(cr, c, alpha);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

void HLine(Surface& s, int x0, int x1, int y, Rgb c, double alpha)
{
    // Both ends count, hence the extra pixel: 3 to 7 is 5 pixels wide, and 7 to 3 draws the same
    // line.
    FillRect(s, std::min(x0, x1), y, std::abs(x1 - x0) + 1, 1, c, alpha);
}

void VLine(Surface& s, int x, int y0, int y1, Rgb c, double alpha)
{
    FillRect(s, x, std::min(y0, y1), 1, std::abs(y1 - y0) + 1, c, alpha);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is held to half the shorter side, or opposite corners would overlap: a 20 by 8
    // rectangle asked for radius 10 gets 4.
    const double r = std::min({radius, w / 2, h / 2});
    // Without a fresh sub-path Cairo would join an existing current point to the first arc with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void VerticalGradientFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(gradient, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

double Noise::Next()
{
    // An xorshift step turns zero into zero for ever, so the state must start non-zero. The top 24
    // bits divided by 16777216 give at most 16777215/16777216, which keeps 1 out of the range.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_ >> 8) / 16777216.0;
}

void FillBrushed(Surface& s, int x, int y, int w, int h, Rgb base, double grain, uint32_t seed)
{
    // Long horizontal averages of white noise give the streaks; a little
    // per-pixel noise on top keeps them from looking smeared.
    constexpr int kStreak = 40;
    Noise noise(seed);
    // The averaging window slides one sample past each pixel: at the last pixel, w - 1, it takes
    // in raw[w + 39], the final element.
    std::vector<double> raw(static_cast<size_t>(w + kStreak));
    std::vector<double> row(static_cast<size_t>(w));
    cairo_surface_flush(s.Raw());
    unsigned char* data = cairo_image_surface_get_data(s.Raw());
    const int stride = cairo_image_surface_get_stride(s.Raw());
    for (int j = 0; j < h; ++j) {
        // The numbers are drawn in a fixed order for each row: the raw samples, the row's shade,
        // then one per pixel. Changing that order changes the picture for the same seed.
        for (double& v : raw)
            v = noise.Next() - 0.5;
        double sum = 0;
        for (int i = 0; i < kStreak; ++i)
            sum += raw[static_cast<size_t>(i)];
        const double rowShade = (noise.Next() - 0.5) * 0.6;
        for (int i = 0; i < w; ++i) {
            // Averaging 40 samples shrinks their spread from about 0.29 to about 0.046; the factor
            // 6 brings it back to about 0.27, so the streaks stay visible. The row shade adds up
            // to 0.3 either way to the whole row.
            row[static_cast<size_t>(i)] = sum / kStreak * 6.0 + rowShade;
            // Adding the sample that enters and taking off the one that leaves avoids summing 40
            // values again for each pixel.
            sum += raw[static_cast<size_t>(i + kStreak)] - raw[static_cast<size_t>(i)];
        }
        for (int i = 0; i < w; ++i) {
            const double offset =
                grain * (row[static_cast<size_t>(i)] + (noise.Next() - 0.5) * 0.5);
            auto channel = [offset](double c) {
                return static_cast<uint32_t>(std::lround(std::clamp(c + offset, 0.0, 1.0) * 255));
            };
            // One offset serves all three channels, so grain changes brightness rather than tint.
            // Alpha is full, so the premultiplied value equals the plain colour.
            const uint32_t argb = 0xFF000000u | (channel(base.r) << 16) | (channel(base.g) << 8) |
                                  channel(base.b);
            unsigned char* px =
                data + static_cast<ptrdiff_t>(y + j) * stride + static_cast<ptrdiff_t>(x + i) * 4;
            std::copy_n(reinterpret_cast<const unsigned char*>(&argb), 4, px);
        }
    }
    cairo_surface_mark_dirty(s.Raw());
}

namespace {

// The faces are opened from the files fontconfig names, so that only our
// own font options (not the machine's fontconfig rules) shape the glyphs.
class FontBook {
public:
    FontBook()
    {
        FT_Init_FreeType(&library_);
        faces_[0] = Open("Liberation Sans", FC_WEIGHT_REGULAR);
        faces_[1] = Open("Liberation Sans", FC_WEIGHT_BOLD);
        faces_[2] = Open("Liberation Sans Narrow", FC_WEIGHT_REGULAR);
        faces_[3] = Open("Liberation Sans Narrow", FC_WEIGHT_BOLD);
        // The faces hold their files open; fontconfig's tables are done with.
        FcFini();
    }

    cairo_font_face_t* Face(Font font) const
    {
        return faces_[(font.narrow ? 2 : 0) + (font.weight == Weight::Bold ? 1 : 0)];
    }

private:
    cairo_font_face_t* Open(const char* family, int weight)
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* matchedFamily = nullptr;
        FcChar8* file = nullptr;
        // Fontconfig answers with the nearest font when the wanted one is absent, so the family
        // name must be compared too. The order of the tests keeps a null name away from
        // std::string.
        if (!match || FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) != FcResultMatch ||
            FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch ||
            std::string(reinterpret_cast<const char*>(matchedFamily)) != family) {
            std::fprintf(stderr, "draw-art: font \"%s\" is not installed (fonts-liberation)\n",
                         family);
            std::exit(2);
        }
        FT_Face face = nullptr;
        if (FT_New_Face(library_, reinterpret_cast<const char*>(file), 0, &face) != 0) {
            std::fprintf(stderr, "draw-art: cannot open %s\n", reinterpret_cast<const char*>(file));
            std::exit(2);
        }
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
        return cairo_ft_font_face_create_for_ft_face(face, 0);
    }

    FT_Library library_ = nullptr;
    cairo_font_face_t* faces_[4] = {};
};

const FontBook& Fonts()
{
    static const FontBook book;
    return book;
}

// Changes the context's font face, size and options, so callers wrap it in cairo_save and
// cairo_restore.
void SelectFont(cairo_t* cr, Font font)
{
    cairo_set_font_face(cr, Fonts().Face(font));
    cairo_set_font_size(cr, font.sizePx);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double Advance(cairo_t* cr, std::string_view text, double tracking)
{
    const std::string copy(text);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, copy.c_str(), &extents);
    // Tracking goes between characters, not after the last: 5 characters at 2 px add 8 px, and an
    // empty text adds nothing.
    return extents.x_advance + tracking * static_cast<double>(text.size() > 0 ? text.size() - 1 : 0);
}

}  // namespace

double TextWidth(Surface& s, std::string_view text, Font font, double tracking)
{
    cairo_save(s.Cr());
    SelectFont(s.Cr(), font);
    const double width = Advance(s.Cr(), text, tracking);
    cairo_restore(s.Cr());
    return width;
}

Font FittedFont(Surface& s, std::string_view text, Font font, double maxWidth)
{
    constexpr double kSmallestPx = 6.0;
    // The width is measured without tracking. The loop also ends at the smallest size, where a
    // long text can still be wider than maxWidth.
    while (font.sizePx > kSmallestPx && TextWidth(s, text, font) > maxWidth)
        font.sizePx -= 0.5;
    return font;
}

void DrawText(Surface& s, std::string_view text, Font font, double x, double baseline, Align align,
              Rgb color, double alpha, double tracking)
{
    cairo_t* cr = s.Cr();
    cairo_save(cr);
    SelectFont(cr, font);
    const double width = Advance(cr, text, tracking);
    double left = x;
    if (align == Align::Centre)
        left = x - width / 2;
    else if (align == Align::Right)
        left = x - width;
    // Whole-pixel pen positions keep the hinted stems on the pixel grid.
    left = std::round(left);
    SetColor(cr, color, alpha);
    if (tracking == 0.0) {
        const std::string copy(text);
        cairo_move_to(cr, left, baseline);
        cairo_show_text(cr, copy.c_str());
    } else {
        // The pen keeps its fraction and only the drawn position is rounded, so rounding errors do
        // not add up: advances of 6 with tracking 1.5 put glyphs at 0, 8 and 15. Each byte is
        // drawn as its own glyph, so tracked text must use single-byte characters.
        double pen = left;
        for (char c : text) {
            const char glyph[2] = {c, 0};
            cairo_text_extents_t extents;
            cairo_text_extents(cr, glyph, &extents);
            cairo_move_to(cr, std::round(pen), baseline);
            cairo_show_text(cr, glyph);
            pen += extents.x_advance + tracking;
        }
    }
    cairo_restore(cr);
}

}  // namespace velmora::art
