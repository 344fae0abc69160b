#include "widgets/shared_bitmap.h"

#include <map>
#include <mutex>
#include <utility>

#include "widgets/memory_surface.h"
#include "widgets/module.h"

namespace velmora {

using namespace platform;

struct SharedBitmapSurface::Entry {
    ModuleHandle module = nullptr;
    int bitmapId = 0;
    MemorySurface surface;
    std::int32_t width = 0;
    std::int32_t height = 0;
    int holders = 0;
};

namespace {

using Key = std::pair<ModuleHandle, int>;

// Map nodes never move, so holders keep plain pointers to their entries.
struct Table {
    std::mutex lock;
    std::map<Key, SharedBitmapSurface::Entry> entries;
};

Table& SharedTable()
{
    static Table table;
    return table;
}

// Compatible with the screen: no window exists yet when a widget asks, and a
// memory surface on the one display draws the same as one made for a window.
bool LoadInto(SharedBitmapSurface::Entry* entry, int bitmapId)
{
    BitmapHandle bitmap = LoadModuleBitmap(bitmapId, &entry->width, &entry->height);
    if (bitmap == nullptr)
        return false;
    return entry->surface.CreateHolding(nullptr, bitmap);
}

}  // namespace

bool SharedBitmapSurface::Acquire(int bitmapId)
{
    Release();
    Table& table = SharedTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    const Key key{moduleInstance, bitmapId};
    auto found = table.entries.find(key);
    if (found == table.entries.end()) {
        found = table.entries.try_emplace(key).first;
        found->second.module = key.first;
        found->second.bitmapId = bitmapId;
        if (!LoadInto(&found->second, bitmapId)) {
            table.entries.erase(found);
            return false;
        }
    }
    ++found->second.holders;
    entry_ = &found->second;
    return true;
}

void SharedBitmapSurface::Release()
{
    if (entry_ == nullptr)
        return;
    Table& table = SharedTable();
    const std::lock_guard<std::mutex> guard(table.lock);
    if (--entry_->holders == 0)
        table.entries.erase(Key{entry_->module, entry_->bitmapId});
    entry_ = nullptr;
}

SurfaceHandle SharedBitmapSurface::surface() const
{
    return entry_ != nullptr ? entry_->surface.surface() : nullptr;
}

std::int32_t SharedBitmapSurface::width() const
{
    return entry_ != nullptr ? entry_->width : 0;
}

std::int32_t SharedBitmapSurface::height() const
{
    return entry_ != nullptr ? entry_->height : 0;
}

}  // namespace velmora
