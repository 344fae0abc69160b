#pragma once

#include <cairo.h>

#include <cstdint>
#include <string_view>

namespace velmora::art {

struct Rgb {
    double r;
    double g;
    double b;
};

// 0xRRGGBB, the way the palette is written down.
constexpr Rgb Hex(uint32_t rgb)
{
    return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0,
            static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
            static_cast<double>(rgb & 0xFF) / 255.0};
}

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb c, double amount);

// An ARGB32 picture with its drawing context. Coordinates are pixel edges:
// pixel (x, y) covers [x, x + 1) × [y, y + 1), so a crisp 1-px line runs
// through x + 0.5.
class Surface {
public:
    Surface(int width, int height);
    ~Surface();
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&&) = delete;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cr() const { return cr_; }
    cairo_surface_t* Raw() const { return surface_; }

    // Premultiplied 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t argb);

    // Copies pixels (no blending) from a region of another surface.
    void CopyFrom(const Surface& source, int sourceX, int sourceY, int width, int height,
                  int destX, int destY);
    // Blends the whole of another surface over this one at (x, y).
    void Compose(const Surface& source, int x, int y);
    Surface Crop(int x, int y, int width, int height) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0);
void FillRect(Surface& s, double x, double y, double w, double h, Rgb c, double alpha = 1.0);
// A 1-px line along a row or a column, both ends included.
void HLine(Surface& s, int x0, int x1, int y, Rgb c, double alpha = 1.0);
void VLine(Surface& s, int x, int y0, int y1, Rgb c, double alpha = 1.0);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void VerticalGradientFill(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);

// Horizontal streaks of brushed metal over a rectangle; the same seed always
// gives the same grain.
void FillBrushed(Surface& s, int x, int y, int w, int h, Rgb base, double grain, uint32_t seed);

enum class Weight { Regular, Bold };
enum class Align { Left, Centre, Right };

struct Font {
    Weight weight;
    double sizePx;
    bool narrow = false;
};

// Text on a baseline; x is the left edge, the centre or the right edge.
// Anti-aliased Liberation Sans (metric-compatible with Arial), fixed hinting.
void DrawText(Surface& s, std::string_view text, Font font, double x, double baseline, Align align,
              Rgb color, double alpha = 1.0, double tracking = 0.0);
double TextWidth(Surface& s, std::string_view text, Font font, double tracking = 0.0);
// The font, made smaller in half-pixel steps (down to 6 px) until the text
// fits the width: captions must never run into their neighbours.
Font FittedFont(Surface& s, std::string_view text, Font font, double maxWidth);

// Deterministic pseudo-random numbers for grain and noise.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next();  // [0, 1)

private:
    uint32_t state_;
};

}  // namespace velmora::art
