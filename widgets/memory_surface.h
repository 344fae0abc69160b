#pragma once

#include "widgets/platform/window.h"

namespace velmora {

// A memory drawing surface together with the bitmap selected into it, which
// it owns: every back buffer, background and strip of the toolkit is one.
class MemorySurface {
public:
    MemorySurface() = default;
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    ~MemorySurface() { Release(); }

    // A surface compatible with the window holding a new bitmap of that
    // size. Replaces what the object held.
    bool CreateBlank(platform::WindowHandle window, std::int32_t width, std::int32_t height);
    // The same with the format of another surface (null: the screen).
    bool CreateLike(platform::SurfaceHandle model, std::int32_t width, std::int32_t height);
    // A surface holding the bitmap, which the object then owns; a null
    // bitmap gives a surface that holds no picture.
    bool CreateHolding(platform::WindowHandle window, platform::BitmapHandle bitmap);
    void Release();

    platform::SurfaceHandle surface() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    platform::SurfaceHandle surface_ = nullptr;
    platform::BitmapHandle bitmap_ = nullptr;
    platform::BitmapHandle previous_ = nullptr;
};

// Loads a bitmap resource of moduleInstance and tells its size; null (and
// both sizes 0) when there is none.
platform::BitmapHandle LoadModuleBitmap(int bitmapId, std::int32_t* width, std::int32_t* height);

// Copies the invalid rectangle of a paint record from the back buffer.
void CopyInvalidArea(const platform::PaintRecord& record, platform::SurfaceHandle backBuffer);

}  // namespace velmora
