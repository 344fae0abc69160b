#pragma once

#include <cstddef>

// The library's pictures built into the native library (the Windows build
// carries them as resources instead). A "BITMAP" blob is a whole .bmp file,
// BITMAPFILEHEADER first; a "PNG" blob is a .png file; an "ICON" blob is an
// .ico file.
namespace velmora::resources {

struct Blob {
    const unsigned char* data;
    size_t size;
};

// {nullptr, 0} when the library has no resource of that id and type.
Blob FindEmbedded(int id, const char* type /* "BITMAP" | "PNG" | "ICON" */);

}  // namespace velmora::resources
