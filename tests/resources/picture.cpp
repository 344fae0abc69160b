/*
 * Turns raw resource bytes into pictures and icon lists that the tests can compare. Multi-byte
 * fields are put together byte by byte, lowest first, so neither the machine's byte order nor
 * alignment matters. DecodeDib builds on ReadDibHeader and accepts one layout only, while
 * FramesDiffer works on a picture that is already decoded.
 */
#include "tests/resources/picture.h"

namespace velmora::testing {

namespace {

uint32_t Le(const unsigned char* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

}  // namespace

std::optional<DibHeader> ReadDibHeader(const unsigned char* data, size_t size)
{
    if (!data || size < 40)
        return std::nullopt;
    DibHeader h;
    h.headerSize = Le(data, 4);
    h.width = static_cast<int32_t>(Le(data + 4, 4));
    h.height = static_cast<int32_t>(Le(data + 8, 4));
    h.planes = static_cast<uint16_t>(Le(data + 12, 2));
    h.bitCount = static_cast<uint16_t>(Le(data + 14, 2));
    h.compression = Le(data + 16, 4);
    h.imageSize = Le(data + 20, 4);
    return h;
}

std::optional<Picture> DecodeDib(const unsigned char* data, size_t size)
{
    const std::optional<DibHeader> h = ReadDibHeader(data, size);
    if (!h || h->headerSize != 40 || h->bitCount != 24 || h->compression != 0 || h->width <= 0 ||
        h->height <= 0)
        return std::nullopt;
    // Stored rows are padded to a multiple of four bytes: width 5 needs 15 bytes, and (15 + 3) &
    // ~3 gives a stride of 16.
    const size_t stride = (static_cast<size_t>(h->width) * 3 + 3) & ~size_t{3};
    if (size < 40 + stride * static_cast<size_t>(h->height))
        return std::nullopt;
    Picture picture;
    picture.width = h->width;
    picture.height = h->height;
    picture.pixels.resize(static_cast<size_t>(h->width) * static_cast<size_t>(h->height));
    for (int y = 0; y < h->height; ++y) {
        // Flips the rows, since the bottom one is stored first: with height 3, y 0 reads stored
        // row 2.
        const unsigned char* row = data + 40 + stride * static_cast<size_t>(h->height - 1 - y);
        for (int x = 0; x < h->width; ++x) {
            const unsigned char* px = row + 3 * x;
            // Pixels are stored blue, green, red; there is no alpha byte, so each one becomes
            // opaque.
            picture.pixels[static_cast<size_t>(y * h->width + x)] =
                0xFF000000u | (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
        }
    }
    return picture;
}

std::vector<IconImage> ReadIconDirectory(const unsigned char* data, size_t size, size_t entrySize)
{
    std::vector<IconImage> images;
    if (!data || size < 6 || Le(data, 2) != 0 || Le(data + 2, 2) != 1)
        return images;
    const size_t count = Le(data + 4, 2);
    if (size < 6 + count * entrySize)
        return images;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = data + 6 + i * entrySize;
        // A size byte cannot hold 256, so 0 stands for it. The bit count sits at offset 6 in both
        // entry layouts; entrySize only sets the step.
        images.push_back({entry[0] == 0 ? 256 : entry[0], entry[1] == 0 ? 256 : entry[1],
                          static_cast<int>(Le(entry + 6, 2))});
    }
    return images;
}

bool FramesDiffer(const Picture& strip, int frameCount, int i, int j)
{
    // frameCount must not be zero, and columns left over by the division are not compared.
    const int frameWidth = strip.width / frameCount;
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            if (strip.At(i * frameWidth + x, y) != strip.At(j * frameWidth + x, y))
                return true;
        }
    }
    return false;
}

}  // namespace velmora::testing
