#pragma once

#include <cstdint>

#include "widgets/platform/window.h"

namespace velmora {

// A bitmap resource of moduleInstance in a memory surface that every holder
// of the same id shares. The thirty band sliders only ever copy from the
// editor's face, and loading it once each was a large part of what building
// an editor cost. Freed when the last holder lets go. Holders live on the
// toolkit's thread; the table itself is locked.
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
    explicit operator bool() const { return held_ != nullptr; }

    struct Loaded;

private:
    Loaded* held_ = nullptr;
    platform::ModuleHandle module_ = nullptr;
    int bitmapId_ = 0;
};

}  // namespace velmora
