/*
 * Pairs a memory drawing surface with the bitmap selected into it and frees both in the order GDI
 * requires. Both creation paths release the old contents first, so one object can be refilled
 * repeatedly. A loaded resource bitmap can be handed to CreateHolding, while CopyInvalidArea
 * brings finished pixels to the window during painting.
 */
#include "widgets/memory_surface.h"

#include "widgets/module.h"

namespace velmora {

using namespace platform;

namespace {

SurfaceHandle NewSurfaceFor(WindowHandle window)
{
    if (window == nullptr)
        return NewMemorySurface(nullptr);
    SurfaceHandle windowSurface = WindowSurface(window);
    SurfaceHandle surface = NewMemorySurface(windowSurface);
    ReleaseWindowSurface(window, windowSurface);
    return surface;
}

}  // namespace

bool MemorySurface::CreateBlank(WindowHandle window, std::int32_t width, std::int32_t height)
{
    if (window == nullptr)
        return CreateLike(nullptr, width, height);
    SurfaceHandle windowSurface = WindowSurface(window);
    const bool made = CreateLike(windowSurface, width, height);
    // Held until now because CreateLike uses the window surface as model for both the memory
    // surface and the bitmap.
    ReleaseWindowSurface(window, windowSurface);
    return made;
}

// The bitmap is made compatible with the model, never with the new memory
// surface: that one holds the platform's one-pixel monochrome stock bitmap.
bool MemorySurface::CreateLike(SurfaceHandle model, std::int32_t width, std::int32_t height)
{
    Release();
    surface_ = NewMemorySurface(model);
    if (surface_ == nullptr)
        return false;
    bitmap_ = NewCompatibleBitmap(model, width, height);
    if (bitmap_ != nullptr)
        previous_ = Select(surface_, bitmap_);
    return true;
}

// Takes ownership of the bitmap even on failure, so the caller must not delete it after either
// result.
bool MemorySurface::CreateHolding(WindowHandle window, BitmapHandle bitmap)
{
    Release();
    surface_ = NewSurfaceFor(window);
    if (surface_ == nullptr) {
        if (bitmap != nullptr)
            Delete(bitmap);
        return false;
    }
    bitmap_ = bitmap;
    if (bitmap_ != nullptr)
        previous_ = Select(surface_, bitmap_);
    return true;
}

void MemorySurface::Release()
{
    if (surface_ != nullptr) {
        // A bitmap cannot be deleted while selected, so the stock bitmap goes back in first.
        if (previous_ != nullptr)
            Select(surface_, previous_);
        DeleteSurface(surface_);
    }
    if (bitmap_ != nullptr)
        Delete(bitmap_);
    surface_ = nullptr;
    bitmap_ = nullptr;
    previous_ = nullptr;
}

BitmapHandle LoadModuleBitmap(int bitmapId, std::int32_t* width, std::int32_t* height)
{
    *width = 0;
    *height = 0;
    BitmapHandle bitmap = LoadBitmapResource(moduleInstance, bitmapId);
    // If the size query fails, the bitmap is still returned with zero sizes, and the caller must
    // delete it.
    if (bitmap != nullptr && !BitmapSize(bitmap, width, height)) {
        *width = 0;
        *height = 0;
    }
    return bitmap;
}

void CopyInvalidArea(const PaintRecord& record, SurfaceHandle backBuffer)
{
    const Rect& area = record.invalid;
    CopyPixels(record.surface, area.left, area.top, WidthOf(area), HeightOf(area), backBuffer, area.left, area.top);
}

}  // namespace velmora
