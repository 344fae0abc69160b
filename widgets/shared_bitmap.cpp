#include "widgets/shared_bitmap.h"

#include "widgets/memory_surface.h"
#include "widgets/module.h"
#include "widgets/shared_resources.h"

namespace velmora {

using namespace platform;

struct SharedBitmapSurface::Loaded {
    MemorySurface surface;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

namespace {

SharedResources<SharedBitmapSurface::Loaded>& BitmapTable()
{
    static SharedResources<SharedBitmapSurface::Loaded> table;
    return table;
}

}  // namespace

// Compatible with the screen: no window exists yet when a widget asks, and a
// memory surface on the one display draws the same as one made for a window.
bool SharedBitmapSurface::Acquire(int bitmapId)
{
    Release();
    held_ = BitmapTable().Acquire({moduleInstance, bitmapId}, [bitmapId](Loaded& loaded) {
        BitmapHandle bitmap = LoadModuleBitmap(bitmapId, &loaded.width, &loaded.height);
        return bitmap != nullptr && loaded.surface.CreateHolding(nullptr, bitmap);
    });
    if (held_ == nullptr)
        return false;
    module_ = moduleInstance;
    bitmapId_ = bitmapId;
    return true;
}

void SharedBitmapSurface::Release()
{
    if (held_ == nullptr)
        return;
    BitmapTable().Release({module_, bitmapId_});
    held_ = nullptr;
}

SurfaceHandle SharedBitmapSurface::surface() const
{
    return held_ != nullptr ? held_->surface.surface() : nullptr;
}

std::int32_t SharedBitmapSurface::width() const
{
    return held_ != nullptr ? held_->width : 0;
}

std::int32_t SharedBitmapSurface::height() const
{
    return held_ != nullptr ? held_->height : 0;
}

}  // namespace velmora
