#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::testing {

// A decoded picture: straight-alpha 0xAARRGGBB, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The header fields of a device-independent bitmap that the window system
// reads when it loads a BITMAP resource.
struct DibHeader {
    uint32_t headerSize;
    int32_t width;
    int32_t height;  // positive: rows stored bottom-up
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t imageSize;
};

// Reads a BITMAPINFOHEADER and the 24-bit pixels right behind it;
// nothing when the header or the length does not fit.
std::optional<DibHeader> ReadDibHeader(const unsigned char* data, size_t size);
std::optional<Picture> DecodeDib(const unsigned char* data, size_t size);

struct IconImage {
    int width;
    int height;
    int bitCount;
};

// The image list of an .ico file, or of a group-icon resource (the same
// 6-byte header; entries of 16 or 14 bytes).
std::vector<IconImage> ReadIconDirectory(const unsigned char* data, size_t size, size_t entrySize);

// Whether frames i and j of a horizontal strip hold different pixels.
bool FramesDiffer(const Picture& strip, int frameCount, int i, int j);

}  // namespace velmora::testing
