// Invalid areas, painting and screenshots of the headless window system.
// Every window keeps its own picture of its client area; the screen is the
// composition of these pictures, so moving a window never needs a repaint of
// what lay under it.

#include <algorithm>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

// Rectangles that do not meet give an inverted result, not a zero one: spans 0 to 10 and 20 to 30
// give left 20 and right 10. Callers must test IsEmpty before using it.
Rect Intersect(const Rect& a, const Rect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// Gives the bounding box, including the space between the two: (0, 0, 10, 10) and (50, 50, 60, 60)
// give (0, 0, 60, 60). An empty rectangle would still stretch the result, so Invalidate calls this
// only when an update is already pending.
Rect Union(const Rect& a, const Rect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Paints a subtree immediately, without going through the loop: the parent first, then its
// children from the back of the list to the front.
void PaintUpdates(Window& window)
{
    if (!window.alive || !IsShown(window))
        return;
    if (window.hasUpdate) {
        Deliver(window, wm::Paint, 0, 0, true);
        // Cleared even when the procedure never called BeginPainting, so the loop does not paint
        // the same area again.
        window.hasUpdate = false;
    }
    // The list is copied because a paint procedure may add, remove or reorder children during the
    // walk. A child destroyed meanwhile is caught by the alive test at the top.
    const std::vector<Window*> children = window.children;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        PaintUpdates(**it);
}

constexpr std::uint32_t kFrameColor = 0xFFC0C0C0;
constexpr std::uint32_t kCaptionColor = 0xFF000080;
constexpr std::uint32_t kScrollTrackColor = 0xFFE0E0E0;
constexpr std::uint32_t kScrollPartColor = 0xFFA0A0A0;

// The colour's alpha byte is ignored, so fills are opaque.
void FillArgb(cairo_t* cr, double x, double y, double width, double height, std::uint32_t argb)
{
    cairo_set_source_rgb(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0);
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
}

void DrawScrollBar(cairo_t* cr, const Window& window, int bar)
{
    const Rect r = ScrollBarRect(window, bar);
    if (IsEmpty(r))
        return;
    FillArgb(cr, r.left, r.top, WidthOf(r), HeightOf(r), kScrollTrackColor);
    const bool vertical = bar == sb::Vert;
    const std::int32_t length = vertical ? HeightOf(r) : WidthOf(r);
    // A bar too short for two full arrows is split in half between them, so a length of 20 gives
    // arrows of at most 10. ScrollBarPress uses the same formula; change both together or presses
    // will no longer match the picture. No thumb is drawn.
    const std::int32_t arrow = std::min(kScrollBarThickness, length / 2);
    if (vertical) {
        FillArgb(cr, r.left, r.top, WidthOf(r), arrow, kScrollPartColor);
        FillArgb(cr, r.left, r.bottom - arrow, WidthOf(r), arrow, kScrollPartColor);
    } else {
        FillArgb(cr, r.left, r.top, arrow, HeightOf(r), kScrollPartColor);
        FillArgb(cr, r.right - arrow, r.top, arrow, HeightOf(r), kScrollPartColor);
    }
}

// Draws the window with its frame at (x, y) of the picture and its visible
// children on top, inside the current clip.
void Compose(cairo_t* cr, const Window& window, double x, double y)
{
    // The window passed in is drawn even if it is hidden; visibility is tested only for children.
    const Insets insets = FrameInsets(window.frameStyle, window.exStyle);
    const Rect client = ClientRectOfWindow(window);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Clips nest through the recursion, so a child can never draw outside its ancestors' client
    // areas. The restore at the end gives the caller back its own origin and clip.
    cairo_rectangle(cr, 0, 0, WidthOf(window.rect), HeightOf(window.rect));
    cairo_clip(cr);
    if (insets.left + insets.top + insets.right + insets.bottom > 0) {
        FillArgb(cr, 0, 0, WidthOf(window.rect), HeightOf(window.rect), kFrameColor);
        if ((window.frameStyle & ws::Caption) == ws::Caption)
            FillArgb(cr, insets.left, insets.top - kCaptionHeight, client.right, kCaptionHeight, kCaptionColor);
        if ((window.frameStyle & ws::VScroll) != 0)
            DrawScrollBar(cr, window, sb::Vert);
        if ((window.frameStyle & ws::HScroll) != 0)
            DrawScrollBar(cr, window, sb::Horz);
    }
    // Narrows the clip to the client area once the frame is done, so neither content nor children
    // can cover it. The client rectangle starts at zero, which is why right and bottom serve as
    // width and height.
    cairo_rectangle(cr, insets.left, insets.top, client.right, client.bottom);
    cairo_clip(cr);
    if (window.content) {
        // Copies the stored pixels instead of blending them, so translucent ones do not let the
        // frame colour through. The default operator must be back before the children draw.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, window.content.get(), insets.left, insets.top);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // The front of the list is the topmost child and so is drawn last. A child's position counts
    // from the parent's client corner: with a left inset of 4, a child at 10 lands at 14.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        const Window& child = **it;
        if (child.alive && (child.style & ws::Visible) != 0)
            Compose(cr, child, insets.left + child.rect.left, insets.top + child.rect.top);
    }
    cairo_restore(cr);
}

// Copies a cairo image into tightly packed pixels with straight alpha; a null surface gives an
// empty image. WritePng makes the opposite conversion.
Image ImageOf(cairo_surface_t* surface)
{
    Image image;
    if (surface == nullptr)
        return image;
    // Cairo requires a flush before its pixels are read directly, or drawing still pending could
    // be missed.
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t pixel = row[x];
            if (!alpha) {
                // Without an alpha channel the top byte is undefined, so it is set to opaque.
                pixel |= 0xFF000000;
            } else {
                const std::uint32_t a = pixel >> 24;
                // Cairo stores colours multiplied by alpha, and this divides it out with rounding:
                // alpha 128 and stored 64 give (64 * 255 + 64) / 128 = 128. Alpha 0 would divide
                // by zero, and 255 needs no change.
                if (a != 0 && a != 255) {
                    auto channel = [&](int shift) {
                        return std::min<std::uint32_t>(255, (((pixel >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
                    };
                    pixel = (a << 24) | channel(16) | channel(8) | channel(0);
                }
            }
            image.pixels[static_cast<std::size_t>(y * image.width + x)] = pixel;
        }
    }
    return image;
}

}  // namespace

// Stops at a hidden window, whose children cannot be seen either. Each window reached is
// invalidated whole, with its background to be erased.
void InvalidateTree(Window& window)
{
    if (!window.alive || !IsShown(window))
        return;
    Invalidate(&window, nullptr, true);
    for (Window* child : window.children)
        InvalidateTree(*child);
}

int HitTest(const Window& window, Point screen)
{
    const Point origin = WindowOrigin(window);
    // From here on coordinates count from the window's outer corner, the same origin ScrollBarRect
    // uses.
    const Point local{screen.x - origin.x, screen.y - origin.y};
    if (!Contains({0, 0, WidthOf(window.rect), HeightOf(window.rect)}, local))
        return ht::Nowhere;
    const Insets insets = FrameInsets(window.frameStyle, window.exStyle);
    const Rect client = ClientRectOfWindow(window);
    if (Contains({insets.left, insets.top, insets.left + client.right, insets.top + client.bottom}, local))
        return ht::Client;
    if ((window.frameStyle & ws::VScroll) != 0 && Contains(ScrollBarRect(window, sb::Vert), local))
        return ht::VScroll;
    if ((window.frameStyle & ws::HScroll) != 0 && Contains(ScrollBarRect(window, sb::Horz), local))
        return ht::HScroll;
    if ((window.frameStyle & ws::Caption) == ws::Caption && local.y >= insets.top - kCaptionHeight &&
        local.y < insets.top)
        return ht::Caption;
    // Catches whatever is left inside the window, including the corner between two scroll bars,
    // which belongs to neither of them.
    return ht::Border;
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

// Returns false only for a dead window. A hidden window, or an area wholly outside the client
// area, succeeds without recording anything.
bool Invalidate(WindowHandle handle, const Rect* rect, bool erase)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    if (!IsShown(*window))
        return true;
    const Rect client = ClientRectOfWindow(*window);
    const Rect area = rect != nullptr ? Intersect(*rect, client) : client;
    if (IsEmpty(area))
        return true;
    window->update = window->hasUpdate ? Union(window->update, area) : area;
    window->hasUpdate = true;
    // Once asked for, erasing stays pending until BeginPainting, even if later calls do not want
    // it.
    window->erasePending = window->erasePending || erase;
    return true;
}

bool UpdateNow(WindowHandle handle)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return false;
    PaintUpdates(*window);
    return true;
}

SurfaceHandle BeginPainting(WindowHandle handle, PaintRecord* record)
{
    Window* window = Live(handle);
    if (window == nullptr || record == nullptr)
        return nullptr;
    *record = PaintRecord{};
    // With no update pending the clip is empty, not the whole client area.
    const Rect area = window->hasUpdate ? window->update : Rect{0, 0, 0, 0};
    const bool erase = window->erasePending;
    // The area is validated here rather than in EndPainting, and before the erase message is sent.
    window->hasUpdate = false;
    window->erasePending = false;
    SurfaceHandle surface = WindowSurface(window);
    surface->clipped = true;
    surface->clip = area;
    record->surface = surface;
    record->invalid = area;
    // A result of 0 means the procedure did not erase the background, so the record tells the
    // painter to do it.
    if (erase)
        record->erase = SendMessageTo(window, wm::EraseBackground, reinterpret_cast<WParam>(surface), 0) == 0 ? 1 : 0;
    return surface;
}

void EndPainting(WindowHandle window, const PaintRecord& record)
{
    ReleaseWindowSurface(window, record.surface);
}

// The surface belongs to the system's list and must be given back through ReleaseWindowSurface;
// until then LiveObjects counts it. The stock brush, pen and font are borrowed from the system
// state.
SurfaceHandle WindowSurface(WindowHandle handle)
{
    Window* window = Live(handle);
    if (window == nullptr)
        return nullptr;
    auto surface = std::make_unique<Surface>();
    surface->window = window;
    surface->brush = &Sys().stockBrush;
    surface->pen = &Sys().stockPen;
    surface->font = &Sys().stockFont;
    return Add(Sys().surfaces, std::move(surface));
}

void ReleaseWindowSurface(WindowHandle, SurfaceHandle surface)
{
    // Surfaces not tied to a window are left alone. The pointer is read before any ownership
    // check, so a surface may be released only once.
    if (surface != nullptr && surface->window != nullptr)
        Erase(Sys().surfaces, surface);
}

}  // namespace velmora::platform

namespace velmora::platform::headless {

// Covers the whole window with its frame and children, but not other windows lying over it.
// Nothing is painted first, so pending updates show only after Pump or UpdateNow.
Image Screenshot(WindowHandle handle)
{
    const Window* window = Live(handle);
    if (window == nullptr)
        return {};
    CairoSurface picture = NewRgbSurface(WidthOf(window->rect), HeightOf(window->rect));
    cairo_t* cr = cairo_create(picture.get());
    Compose(cr, *window, 0, 0);
    cairo_destroy(cr);
    return ImageOf(picture.get());
}

Image SurfacePixels(SurfaceHandle surface)
{
    if (surface == nullptr || !Owns(Sys().surfaces, surface))
        return {};
    return ImageOf(TargetOf(*surface));
}

Image PicturePixels(PictureHandle picture)
{
    if (picture == nullptr || !Owns(Sys().pictures, picture))
        return {};
    return ImageOf(picture->pixels.get());
}

bool WritePng(const Image& image, const std::string& path)
{
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t pixel = image.At(x, y);
            const std::uint32_t a = pixel >> 24;
            // Multiplies by alpha with rounding, as cairo expects: alpha 128 and colour 128 give
            // (16384 + 127) / 255 = 64. Fully transparent pixels lose their colour.
            auto channel = [&](int shift) { return ((((pixel >> shift) & 0xFF) * a + 127) / 255) << shift; };
            row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
    // Tells cairo that the pixels were changed behind its back, before it reads them for the file.
    cairo_surface_mark_dirty(surface.get());
    return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace velmora::platform::headless
