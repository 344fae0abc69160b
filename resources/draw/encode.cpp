/*
 * Turns a Surface into a complete BMP, PNG or ICO file held in memory. The three encoders read the
 * picture pixel by pixel, undo the premultiplied alpha and append bytes to a growing buffer, so
 * fields have to be written in file order. The little-endian writers serve BMP and ICO and the
 * big-endian one serves PNG, which keeps the result independent of the machine's own byte order.
 */
#include "resources/draw/encode.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace velmora::art {

namespace {

// Writes the low 16 bits and drops the rest: 0x1234 becomes 34 12.
void PutLe16(Bytes& out, uint32_t v)
{
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

void PutLe32(Bytes& out, uint32_t v)
{
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

void PutBe32(Bytes& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>((v >> shift) & 0xFF));
}

struct Straight {
    unsigned char r, g, b, a;
};

// Cairo keeps premultiplied alpha; files want straight alpha.
Straight Unpremultiply(uint32_t argb)
{
    // Adding a / 2 rounds to nearest: alpha 128 with a stored 64 gives (16320 + 64) / 128 = 128.
    // Alpha 0 has no colour to recover and must not reach the division.
    const uint32_t a = argb >> 24;
    auto channel = [a](uint32_t c) {
        return static_cast<unsigned char>(a == 0 ? 0 : (c * 255 + a / 2) / a);
    };
    return {channel((argb >> 16) & 0xFF), channel((argb >> 8) & 0xFF), channel(argb & 0xFF),
            static_cast<unsigned char>(a)};
}

// Writes the 40-byte BITMAPINFOHEADER, whose fields have to stay in this order. A positive height
// means bottom-up rows, and imageSize must match what the caller writes next.
void PutInfoHeader(Bytes& out, int width, int height, int bitCount, uint32_t imageSize)
{
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(width));
    PutLe32(out, static_cast<uint32_t>(height));
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(bitCount));
    PutLe32(out, 0);
    PutLe32(out, imageSize);
    PutLe32(out, 2835);  // 72 dpi
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
}

const std::array<uint32_t, 256>& CrcTable()
{
    // Built once, on first use. Each entry is the effect of one byte on a bit-reflected CRC-32:
    // entry 128 shifts right seven times to 1 and then becomes 0xEDB88320.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBe32(out, static_cast<uint32_t>(data.size()));
    // The checksum covers type and data but not the length before them, so its start is noted
    // here. With empty data, as for IEND, it covers just the four type bytes.
    const size_t crcStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = crcStart; i < out.size(); ++i)
        crc = CrcTable()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
    PutBe32(out, crc ^ 0xFFFFFFFFu);
}

Bytes ZlibStored(const Bytes& raw)
{
    Bytes out = {0x78, 0x01};
    constexpr size_t kMaxBlock = 65535;
    size_t offset = 0;
    // The test comes last so that empty input still gets its one final block. The length field has
    // 16 bits, hence the split: 70000 bytes become a block of 65535 with flag 0 and one of 4465
    // with flag 1.
    do {
        const size_t length = std::min(kMaxBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        PutLe16(out, static_cast<uint32_t>(length));
        PutLe16(out, static_cast<uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), raw.begin() + static_cast<ptrdiff_t>(offset),
                   raw.begin() + static_cast<ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // This is Adler-32 over the raw bytes, without the block headers. For the bytes 1, 2 the pair
    // (a, b) goes from (1, 0) to (2, 2) to (4, 6), stored as 00 06 00 04.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(out, (b << 16) | a);
    return out;
}

}  // namespace

Bytes EncodeBmp(const Surface& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    // Rows are rounded up to four bytes: 5 pixels take 15 bytes and a stride of 16.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    const uint32_t imageSize = stride * static_cast<uint32_t>(h);
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, 14 + 40 + imageSize);
    PutLe32(out, 0);
    PutLe32(out, 14 + 40);
    PutInfoHeader(out, w, h, 24, imageSize);
    for (int y = h - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            const Straight p = Unpremultiply(picture.Pixel(x, y));
            // Alpha is dropped here, so a fully transparent pixel comes out black.
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        out.resize(rowStart + stride, 0);
    }
    return out;
}

Bytes EncodePng(const Surface& picture)
{
    const int w = picture.Width();
    const int h = picture.Height();
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < w; ++x) {
            const Straight p = Unpremultiply(picture.Pixel(x, y));
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    Bytes out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    PutBe32(header, static_cast<uint32_t>(w));
    PutBe32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", ZlibStored(raw));
    PutChunk(out, "IEND", {});
    return out;
}

Bytes EncodeIco(const std::vector<const Surface*>& pictures)
{
    std::vector<Bytes> images;
    for (const Surface* picture : pictures) {
        const int w = picture->Width();
        const int h = picture->Height();
        // The mask has one bit per pixel, rounded up to 32 bits: a width of 48 needs 8 bytes.
        const uint32_t maskStride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
        Bytes image;
        // The height field counts colour rows and mask rows together, hence twice the picture's.
        PutInfoHeader(image, w, 2 * h, 32,
                      static_cast<uint32_t>(w * h * 4) + maskStride * static_cast<uint32_t>(h));
        Bytes mask;
        for (int y = h - 1; y >= 0; --y) {
            Bytes maskRow(maskStride, 0);
            for (int x = 0; x < w; ++x) {
                const Straight p = Unpremultiply(picture->Pixel(x, y));
                image.insert(image.end(), {p.b, p.g, p.r, p.a});
                // A set bit marks a fully transparent pixel, the leftmost in the highest bit: x =
                // 10 sets 0x20 in byte 1.
                if (p.a == 0)
                    maskRow[static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
            }
            mask.insert(mask.end(), maskRow.begin(), maskRow.end());
        }
        image.insert(image.end(), mask.begin(), mask.end());
        images.push_back(std::move(image));
    }
    Bytes out;
    PutLe16(out, 0);
    PutLe16(out, 1);
    PutLe16(out, static_cast<uint32_t>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, so at 54 for
    // three images.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // The field is one byte and 256 is stored as 0, which the ICO format reads as 256, so
        // sides must lie in 1 to 256.
        out.push_back(static_cast<unsigned char>(pictures[i]->Width() & 0xFF));
        out.push_back(static_cast<unsigned char>(pictures[i]->Height() & 0xFF));
        out.push_back(0);
        out.push_back(0);
        PutLe16(out, 1);
        PutLe16(out, 32);
        PutLe32(out, static_cast<uint32_t>(images[i].size()));
        PutLe32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const Bytes& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace velmora::art
