/*
 * Gives drawing tests a bitmap to paint on and ways to check the result. The constructor pairs a
 * memory surface with its own bitmap and fills it, the reading functions then fetch single pixels
 * or collect the area that differs from the background, and the bitmap can be saved as a .bmp. The
 * surface keeps the bitmap selected for the whole life of the picture, except briefly while it is
 * saved.
 */
#include "tests/widgets/platform_win32/pixels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>


namespace velmora::testing {

using namespace platform;

OffscreenPicture::OffscreenPicture(SurfaceHandle compatibleWith, std::int32_t pictureWidth,
                                   std::int32_t pictureHeight, ColorRef fill)
    : width(pictureWidth), height(pictureHeight)
{
    bitmap = NewCompatibleBitmap(compatibleWith, width, height);
    surface = NewMemorySurface(compatibleWith);
    previous = Select(surface, bitmap);
    BrushHandle brush = NewSolidBrush(fill);
    FillWithBrush(surface, {0, 0, width, height}, brush);
    Delete(brush);
}

// Puts the surface's first bitmap back before anything is deleted, because a bitmap must not be
// deleted while a surface holds it.
OffscreenPicture::~OffscreenPicture()
{
    Select(surface, previous);
    DeleteSurface(surface);
    Delete(bitmap);
}

ColorRef PixelOf(SurfaceHandle surface, std::int32_t x, std::int32_t y) { return GetPixel(surface, x, y); }

InkArea Ink(SurfaceHandle surface, const Rect& area, ColorRef background)
{
    InkArea ink;
    // Starts inside out so that the first differing pixel sets all four edges. A single one at (5,
    // 5) gives {5, 5, 6, 6}, with right and bottom exclusive; without any, the count is 0 and the
    // bounds stay inside out.
    ink.bounds = {area.right, area.bottom, area.left, area.top};
    for (std::int32_t y = area.top; y < area.bottom; ++y) {
        for (std::int32_t x = area.left; x < area.right; ++x) {
            if (PixelOf(surface, x, y) == background)
                continue;
            ++ink.count;
            ink.bounds.left = std::min(ink.bounds.left, x);
            ink.bounds.top = std::min(ink.bounds.top, y);
            ink.bounds.right = std::max(ink.bounds.right, x + 1);
            ink.bounds.bottom = std::max(ink.bounds.bottom, y + 1);
        }
    }
    return ink;
}

void Snapshot(const OffscreenPicture& picture, const std::string& name)
{
    const char* folder = std::getenv("VELMORA_WIN32_SNAPSHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = picture.width;
    info.biHeight = picture.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width * picture.height));
    // GetDIBits requires that the bitmap is not selected into a surface, so it is swapped out for
    // the read and back in afterwards.
    Select(picture.surface, picture.previous);
    GetDIBits(picture.surface, picture.bitmap, 0, static_cast<UINT>(picture.height), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    Select(picture.surface, picture.bitmap);
    const DWORD pixelBytes = static_cast<DWORD>(pixels.size() * sizeof(std::uint32_t));
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(header) + sizeof(info);
    header.bfSize = header.bfOffBits + pixelBytes;
    const std::string path = std::string(folder) + "/" + name + ".bmp";
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(&header, sizeof(header), 1, file);
        std::fwrite(&info, sizeof(info), 1, file);
        std::fwrite(pixels.data(), pixelBytes, 1, file);
        std::fclose(file);
    }
}

}  // namespace velmora::testing
