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
    Release();
    surface_ = NewSurfaceFor(window);
    if (surface_ == nullptr)
        return false;
    SurfaceHandle windowSurface = window != nullptr ? WindowSurface(window) : nullptr;
    bitmap_ = NewCompatibleBitmap(windowSurface != nullptr ? windowSurface : surface_, width, height);
    if (windowSurface != nullptr)
        ReleaseWindowSurface(window, windowSurface);
    if (bitmap_ != nullptr)
        previous_ = Select(surface_, bitmap_);
    return true;
}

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
