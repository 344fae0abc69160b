#pragma once

// Pictures for the drawing tests: a memory surface with a bitmap of its own,
// pixels read back through GDI, the area that differs from the background,
// and, when VELMORA_WIN32_SNAPSHOTS names a folder, a .bmp of a surface to
// look at.

#include <cstdint>
#include <string>

#include "widgets/platform/surface.h"
#include "widgets/platform/win32/native.h"

namespace velmora::testing {

inline constexpr platform::ColorRef kWhite = platform::MakeColorRef(255, 255, 255);
inline constexpr platform::ColorRef kBlack = platform::MakeColorRef(0, 0, 0);

struct OffscreenPicture {
    OffscreenPicture(platform::SurfaceHandle compatibleWith, std::int32_t width, std::int32_t height,
                     platform::ColorRef fill);
    ~OffscreenPicture();
    OffscreenPicture(const OffscreenPicture&) = delete;
    OffscreenPicture& operator=(const OffscreenPicture&) = delete;

    std::int32_t width;
    std::int32_t height;
    platform::SurfaceHandle surface;
    platform::BitmapHandle bitmap;
    platform::BitmapHandle previous;
};

platform::ColorRef PixelOf(platform::SurfaceHandle surface, std::int32_t x, std::int32_t y);

struct InkArea {
    int count = 0;
    platform::Rect bounds{0, 0, 0, 0};
};
// The pixels of area that are not the background colour.
InkArea Ink(platform::SurfaceHandle surface, const platform::Rect& area, platform::ColorRef background);

void Snapshot(const OffscreenPicture& picture, const std::string& name);

}  // namespace velmora::testing
