#pragma once

#include <cstdint>

#include "widgets/platform/window.h"

namespace velmora {

// A bitmap resource of moduleInstance in a memory surface that every holder
// of the same id shares. The thirty band sliders only ever copy from the
// editor's face, and loading and decoding it once each is most of what
// building an editor costs. The surface and its bitmap are freed when the
// last holder lets go, so the objects alive come back to where they were
// once every holder is gone. Holders live on the toolkit's thread; the table
// itself is locked, so holders on other threads cannot corrupt it.
class SharedBitmapSurface {
public:
    SharedBitmapSurface() = default;
    SharedBitmapSurface(const SharedBitmapSurface&) = delete;
    SharedBitmapSurface& operator=(const SharedBitmapSurface&) = delete;
    ~SharedBitmapSurface() { Release(); }

    // Holds the surface of that bitmap, loading it when no one holds it yet;
    // false, holding nothing, when the module has no such bitmap. Releases
    // what the object held before.
    bool Acquire(int bitmapId);
    void Release();

    platform::SurfaceHandle surface() const;
    std::int32_t width() const;
    std::int32_t height() const;
    explicit operator bool() const { return entry_ != nullptr; }

    struct Entry;

private:
    Entry* entry_ = nullptr;
};

}  // namespace velmora
