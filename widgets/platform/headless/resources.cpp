// Resources of the headless backend (the ones tests register, then the
// library's embedded artwork) and the decoders of bitmap and PNG files.

#include <algorithm>
#include <cstring>

#include "widgets/platform/headless/state.h"

#ifdef VELMORA_EMBEDDED_RESOURCES
#include "resources/embedded.h"
#endif

namespace velmora::platform::headless {

namespace {

// Reads little-endian values byte by byte, so neither the host's byte order nor the alignment of
// the pointer matters.
std::uint32_t Read32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct ByteReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<ByteReader*>(closure);
    // A read past the end fails as a whole and copies nothing. The offset never exceeds the size,
    // so the subtraction cannot wrap.
    if (reader->size - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

void RegisterResource(int resourceId, const char* type, std::vector<std::uint8_t> bytes)
{
    Sys().resources[{resourceId, type != nullptr ? type : ""}] = std::move(bytes);
    // Decoded bitmaps are kept by id alone, so the entry goes whatever the type; otherwise the old
    // picture would still be used after a resource is replaced.
    Sys().decodedBitmaps.erase(resourceId);
}

// Returns a copy, so the caller's bytes survive a later registration or Reset; nullopt means that
// neither source has the resource.
std::optional<std::vector<std::uint8_t>> ResourceData(int resourceId, const char* type)
{
    const auto& resources = Sys().resources;
    const auto it = resources.find({resourceId, type != nullptr ? type : ""});
    if (it != resources.end())
        return it->second;
#ifdef VELMORA_EMBEDDED_RESOURCES
    const velmora::resources::Blob blob = velmora::resources::FindEmbedded(resourceId, type);
    if (blob.data != nullptr && blob.size > 0)
        return std::vector<std::uint8_t>(blob.data, blob.data + blob.size);
#endif
    return std::nullopt;
}

// Uncompressed bitmaps of 1, 4, 8, 24 and 32 bits, bottom-up or top-down,
// with or without the file header.
CairoSurface DecodeBmp(const std::uint8_t* data, std::size_t size)
{
    // Zero means there was no file header and the pixels follow the palette. Otherwise it is their
    // distance from the info header, so a file offset of 54 becomes 40.
    std::size_t headerToPixels = 0;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        const std::uint32_t pixelOffset = Read32(data + 10);
        // Compared with the full size, before the 14 bytes of the file header are taken off.
        if (pixelOffset > size)
            return nullptr;
        data += 14;
        size -= 14;
        if (pixelOffset < 14 + 40)
            return nullptr;
        headerToPixels = pixelOffset - 14;
    }
    if (size < 40)
        return nullptr;
    const std::uint32_t headerSize = Read32(data);
    const auto width = static_cast<std::int32_t>(Read32(data + 4));
    const auto rawHeight = static_cast<std::int32_t>(Read32(data + 8));
    const std::uint16_t bits = Read16(data + 14);
    const std::uint32_t compression = Read32(data + 16);
    std::uint32_t colors = Read32(data + 32);
    const bool bitfields = compression == 3;
    if (headerSize < 40 || headerSize > size || width <= 0 || rawHeight == 0 || (compression != 0 && !bitfields))
        return nullptr;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        return nullptr;
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    // A count of zero stands for the full palette, for example 16 entries at 4 bits.
    if (bits <= 8 && colors == 0)
        colors = 1U << bits;
    // With a 40-byte header, bitfields put 12 bytes of masks behind it, so what follows starts at
    // 52. Longer headers already include them.
    const std::size_t paletteOffset = headerSize + (bitfields && headerSize == 40 ? 12 : 0);
    const std::size_t pixelsOffset =
        headerToPixels != 0 ? headerToPixels : paletteOffset + (bits <= 8 ? colors * 4 : 0);
    // Stored rows are padded to 4 bytes: 3 pixels of 24 bits take 9 bytes, and (72 + 31) / 32 * 4
    // gives 12.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The order of the tests matters: the colour limit comes first so that the palette size cannot
    // wrap, and pixelsOffset is compared before it is subtracted from the size.
    if (colors > 256 || paletteOffset + (bits <= 8 ? colors * 4 : 0) > size || pixelsOffset > size || stride * static_cast<std::size_t>(height) > size - pixelsOffset)
        return nullptr;

    CairoSurface surface = NewRgbSurface(width, height);
    cairo_surface_flush(surface.get());
    unsigned char* out = cairo_image_surface_get_data(surface.get());
    const int outStride = cairo_image_surface_get_stride(surface.get());
    for (std::int32_t y = 0; y < height; ++y) {
        // Bottom-up files store the last row first, so with a height of 10 output row 0 reads
        // stored row 9.
        const std::uint8_t* row = data + pixelsOffset + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        auto* target = reinterpret_cast<std::uint32_t*>(out + y * outStride);
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            if (bits == 24 || bits == 32) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * (bits / 8);
                rgb = (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            } else {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, pixel 1 starts
                // at bit 4, so the shift is 8 - 4 - 4 = 0 and the low half is read.
                const unsigned shift = 8U - bits - static_cast<unsigned>(bit % 8);
                const unsigned index = (row[bit / 8] >> shift) & ((1U << bits) - 1);
                // An index beyond the palette leaves the pixel black instead of reading past the
                // entries.
                if (index < colors) {
                    const std::uint8_t* entry = data + paletteOffset + index * 4;
                    rgb = (static_cast<std::uint32_t>(entry[2]) << 16) | (static_cast<std::uint32_t>(entry[1]) << 8) |
                          entry[0];
                }
            }
            // The result is always opaque; the fourth byte of 32-bit pixels is not used.
            target[x] = 0xFF000000 | rgb;
        }
    }
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

CairoSurface DecodePng(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return nullptr;
    ByteReader reader{data, size, 0};
    CairoSurface surface(cairo_image_surface_create_from_png_stream(ReadPngBytes, &reader));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32)
        return surface;
    // Other formats are redrawn, so callers get ARGB32 whatever the file held.
    CairoSurface argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface.get()),
                                                 cairo_image_surface_get_height(surface.get())));
    cairo_t* cr = cairo_create(argb.get());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return argb;
}

}  // namespace velmora::platform::headless
