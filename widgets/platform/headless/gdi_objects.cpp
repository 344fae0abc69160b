// The GDI objects of the headless window system: memory surfaces, bitmaps,
// brushes, pens and fonts, what is selected into a surface, and its text
// attributes. An object still selected somewhere is not deleted, as on the
// platform.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "widgets/platform/headless/state.h"

namespace velmora::platform {

using namespace headless;

// Creates, selects and deletes the drawing objects, which are kept in the lists of the shared
// System state and handed out as plain pointers. A new memory surface starts with the stock
// objects, and Select swaps in another and returns the previous one so that the caller can put it
// back. Bitmaps record the one surface that holds them, while brushes, pens and fonts may be
// shared and are looked for in all surfaces before deletion. Callers therefore select the old
// object back first and delete afterwards.
SurfaceHandle NewMemorySurface(SurfaceHandle)
{
    System& sys = Sys();
    auto surface = std::make_unique<Surface>();
    // TargetOf, Select and Delete tell the stock bitmap apart by this flag, so it is set before
    // any surface can refer to the bitmap.
    sys.stockBitmap.stock = true;
    surface->bitmap = &sys.stockBitmap;
    surface->brush = &sys.stockBrush;
    surface->pen = &sys.stockPen;
    surface->font = &sys.stockFont;
    return Add(sys.surfaces, std::move(surface));
}

// Surfaces that belong to a window are left alone, and so are null or unknown handles.
void DeleteSurface(SurfaceHandle surface)
{
    if (surface == nullptr || !Owns(Sys().surfaces, surface) || surface->window != nullptr)
        return;
    // Without this the bitmap would point at a surface that is gone, and could neither be deleted
    // nor selected elsewhere.
    if (surface->bitmap != nullptr)
        surface->bitmap->selectedIn = nullptr;
    Erase(Sys().surfaces, surface);
}

BitmapHandle NewCompatibleBitmap(SurfaceHandle surface, std::int32_t width, std::int32_t height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    // A memory surface that still holds the stock bitmap, or a monochrome one, yields a monochrome
    // bitmap; a window surface or null yields a colour one. Owns comes before the members are
    // read, so an unknown handle is not followed.
    bitmap->monochrome = surface != nullptr && Owns(Sys().surfaces, surface) && surface->window == nullptr &&
                         (surface->bitmap == nullptr || surface->bitmap->stock || surface->bitmap->monochrome);
    bitmap->pixels = NewRgbSurface(width, height);
    bitmap->width = width;
    bitmap->height = height;
    return Add(Sys().bitmaps, std::move(bitmap));
}

namespace {

// Each bitmap resource is decoded once: every band slider loads the editor's
// face.
cairo_surface_t* DecodedBitmap(int bitmapId)
{
    auto& decoded = Sys().decodedBitmaps;
    auto it = decoded.find(bitmapId);
    if (it == decoded.end()) {
        const auto bytes = ResourceData(bitmapId, "BITMAP");
        CairoSurface pixels = bytes ? DecodeBmp(bytes->data(), bytes->size()) : nullptr;
        // A failure is not stored, so the next request for the same id tries again.
        if (!pixels)
            return nullptr;
        it = decoded.emplace(bitmapId, std::move(pixels)).first;
    }
    return it->second.get();
}

}  // namespace

// Each call returns a bitmap with its own pixels, so drawing into it leaves the shared decoded
// image unchanged.
BitmapHandle LoadBitmapResource(ModuleHandle, int bitmapId)
{
    cairo_surface_t* decoded = DecodedBitmap(bitmapId);
    if (decoded == nullptr)
        return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = cairo_image_surface_get_width(decoded);
    bitmap->height = cairo_image_surface_get_height(decoded);
    bitmap->pixels = NewRgbSurface(bitmap->width, bitmap->height);
    cairo_surface_flush(bitmap->pixels.get());
    const auto bytes =
        static_cast<std::size_t>(cairo_image_surface_get_stride(decoded)) * static_cast<std::size_t>(bitmap->height);
    // Copies whole rows using the decoded image's stride, which is right only while both surfaces
    // have the same pixel format and width.
    std::memcpy(cairo_image_surface_get_data(bitmap->pixels.get()), cairo_image_surface_get_data(decoded), bytes);
    cairo_surface_mark_dirty(bitmap->pixels.get());
    return Add(Sys().bitmaps, std::move(bitmap));
}

// Either output pointer may be null when just one size is wanted. A handle missing from the list
// fails before it is read.
bool BitmapSize(BitmapHandle bitmap, std::int32_t* width, std::int32_t* height)
{
    if (bitmap == nullptr || !Owns(Sys().bitmaps, bitmap))
        return false;
    if (width != nullptr)
        *width = bitmap->width;
    if (height != nullptr)
        *height = bitmap->height;
    return true;
}

BrushHandle NewSolidBrush(ColorRef color)
{
    auto brush = std::make_unique<Brush>();
    brush->color = color & 0xFFFFFF;
    return Add(Sys().brushes, std::move(brush));
}

PenHandle NewPen(int style, std::int32_t width, ColorRef color)
{
    auto pen = std::make_unique<Pen>();
    pen->style = style;
    // Widths of zero or less become 1, which DrawLineTo draws as a thin aliased line.
    pen->width = std::max(width, 1);
    pen->color = color & 0xFFFFFF;
    return Add(Sys().pens, std::move(pen));
}

FontHandle NewFont(const FontSpec& spec)
{
    auto font = std::make_unique<Font>();
    font->spec = spec;
    font->face = spec.face != nullptr ? spec.face : "";
    // The copied spec still points at the caller's name, so it is turned to the font's own string.
    // That pointer stays valid because the font object does not move when its owning pointer does.
    font->spec.face = font->face.c_str();
    return Add(Sys().fonts, std::move(font));
}

// A bitmap can be in one surface at a time, except the stock one. Null means refusal: a window
// surface, an unknown bitmap, or one held by another surface.
BitmapHandle Select(SurfaceHandle surface, BitmapHandle bitmap)
{
    System& sys = Sys();
    const bool known = bitmap == &sys.stockBitmap || Owns(sys.bitmaps, bitmap);
    if (surface == nullptr || surface->window != nullptr || !known)
        return nullptr;
    if (!bitmap->stock && bitmap->selectedIn != nullptr && bitmap->selectedIn != surface)
        return nullptr;
    Bitmap* previous = surface->bitmap;
    // The old link is cleared before the new one is set, so selecting the bitmap that is already
    // there leaves it marked as selected.
    if (previous != nullptr && !previous->stock)
        previous->selectedIn = nullptr;
    surface->bitmap = bitmap;
    if (!bitmap->stock)
        bitmap->selectedIn = surface;
    return previous;
}

// Unlike a bitmap, a brush may be in several surfaces at once and window surfaces accept it too.
// The same goes for pens and fonts.
BrushHandle Select(SurfaceHandle surface, BrushHandle brush)
{
    if (surface == nullptr || brush == nullptr)
        return nullptr;
    Brush* previous = surface->brush;
    surface->brush = brush;
    return previous;
}

PenHandle Select(SurfaceHandle surface, PenHandle pen)
{
    if (surface == nullptr || pen == nullptr)
        return nullptr;
    Pen* previous = surface->pen;
    surface->pen = pen;
    return previous;
}

FontHandle Select(SurfaceHandle surface, FontHandle font)
{
    if (surface == nullptr || font == nullptr)
        return nullptr;
    Font* previous = surface->font;
    surface->font = font;
    return previous;
}

// A refused deletion is not remembered: the bitmap stays until Delete is called again after it has
// been deselected.
void Delete(BitmapHandle bitmap)
{
    if (bitmap != nullptr && !bitmap->stock && bitmap->selectedIn == nullptr)
        Erase(Sys().bitmaps, bitmap);
}

namespace {

// The member pointer picks which selection to compare, so one search serves brushes, pens and
// fonts.
template <typename T, T* Surface::*Field>
bool SelectedAnywhere(const T* object)
{
    for (const auto& surface : Sys().surfaces) {
        if ((*surface).*Field == object)
            return true;
    }
    return false;
}

}  // namespace

void Delete(BrushHandle brush)
{
    if (brush != nullptr && !brush->stock && !SelectedAnywhere<Brush, &Surface::brush>(brush))
        Erase(Sys().brushes, brush);
}

void Delete(PenHandle pen)
{
    if (pen != nullptr && !pen->stock && !SelectedAnywhere<Pen, &Surface::pen>(pen))
        Erase(Sys().pens, pen);
}

void Delete(FontHandle font)
{
    if (font != nullptr && !font->stock && !SelectedAnywhere<Font, &Surface::font>(font))
        Erase(Sys().fonts, font);
}

// The mode is stored unchecked; DrawTextIn fills behind the text just for Opaque.
int SetBackgroundMode(SurfaceHandle surface, int mode)
{
    if (surface == nullptr)
        return 0;
    const int previous = surface->backgroundMode;
    surface->backgroundMode = mode;
    return previous;
}

ColorRef SetTextColour(SurfaceHandle surface, ColorRef color)
{
    // This 0 is also the value of black, so the result alone does not reveal a null surface.
    if (surface == nullptr)
        return 0;
    const ColorRef previous = surface->textColor;
    surface->textColor = color & 0xFFFFFF;
    return previous;
}

}  // namespace velmora::platform
