/*
 * Writes a picture as an 8-bit RGBA PNG without any compression library. The rows are laid out as
 * raw bytes, wrapped in a zlib stream of stored blocks and packed into chunks with checksums. The
 * whole file is put together in memory and then written in one go.
 */
#include <cstdio>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::gallery {

namespace {

// CRC-32 one bit at a time, from the given index to the end; slow but free of tables.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when that bit is set.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    // The length counts the data alone, while the checksum also covers the four type letters.
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBig32(out, Crc32(typed, 0));
}

// zlib stream of stored deflate blocks: no compression, no library.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw)
{
    std::vector<std::uint8_t> out{0x78, 0x01};
    std::size_t offset = 0;
    // The body runs at least once, so empty input still yields the final block that a stream must
    // have.
    do {
        // A stored block has a 16-bit length. 70000 bytes become blocks of 65535 and 4465, and
        // only the second is marked as last.
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, low byte first like the length itself.
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                   raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // Adler-32 over the uncompressed bytes, stored high byte first. A single byte of value 1 gives
    // a = 2 and b = 2, hence 0x00020002.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WritePngFile(const Picture& picture, const std::string& path)
{
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(picture.height) * (1 + 4 * static_cast<std::size_t>(picture.width)));
    for (std::int32_t y = 0; y < picture.height; ++y) {
        // Each row starts with its filter type, 0 for none; this is the extra 1 in the reserved
        // size.
        raw.push_back(0);
        for (std::int32_t x = 0; x < picture.width; ++x) {
            const std::uint32_t argb = picture.At(x, y);
            // From 0xAARRGGBB to the file's order of red, green, blue, alpha.
            raw.push_back(static_cast<std::uint8_t>(argb >> 16));
            raw.push_back(static_cast<std::uint8_t>(argb >> 8));
            raw.push_back(static_cast<std::uint8_t>(argb));
            raw.push_back(static_cast<std::uint8_t>(argb >> 24));
        }
    }
    std::vector<std::uint8_t> header;
    PutBig32(header, static_cast<std::uint32_t>(picture.width));
    PutBig32(header, static_cast<std::uint32_t>(picture.height));
    // Eight bits per channel, colour type 6 for RGB with alpha, then default compression, default
    // filtering and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    std::vector<std::uint8_t> file{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", StoredZlib(raw));
    PutChunk(file, "IEND", {});
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // The close comes first so that it happens even after a short write. Its result counts too,
    // because buffered bytes may reach the disk only then.
    return std::fclose(out) == 0 && written;
}

}  // namespace velmora::gallery
