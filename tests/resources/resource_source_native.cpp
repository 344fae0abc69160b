/*
 * Serves the resource tests from the files embedded in the program, found by id and type name.
 * RawResource copies the stored bytes; BitmapDib and IconImages build on it and bring them into
 * the form the shared parsers expect. DecodePng goes through cairo and undoes its premultiplied
 * alpha, so that the pixels fit Picture.
 */
#include "tests/resources/resource_source.h"

#include "resources/embedded.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

namespace velmora::testing {

namespace {

struct PngReader {
    const Bytes* png;
    size_t offset;
};

cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    // The offset never passes the size, so the subtraction cannot wrap. A request beyond the end
    // fails whole instead of giving part of the data.
    if (reader->png->size() - reader->offset < length)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->png->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

uint32_t Le32(const unsigned char* p)
{
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

}  // namespace

std::optional<Bytes> RawResource(int id, resources::ResourceType type)
{
    const resources::Blob blob = resources::FindEmbedded(id, resources::TypeName(type));
    if (!blob.data)
        return std::nullopt;
    return Bytes(blob.data, blob.data + blob.size);
}

std::optional<Bytes> BitmapDib(int id)
{
    const std::optional<Bytes> file = RawResource(id, resources::ResourceType::Bitmap);
    constexpr size_t kFileHeader = 14;
    // The length field must match the real size, and the pixels must start at 14 + 40 = 54,
    // directly behind the info header, because DecodeDib looks for them there.
    if (!file || file->size() < kFileHeader || (*file)[0] != 'B' || (*file)[1] != 'M' ||
        Le32(file->data() + 2) != file->size() || Le32(file->data() + 10) != kFileHeader + 40)
        return std::nullopt;
    return Bytes(file->begin() + kFileHeader, file->end());
}

std::optional<Picture> DecodePng(const Bytes& png)
{
    PngReader reader = {&png, 0};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure through an error surface, not a null pointer, and that surface is
        // released like any other.
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    Picture picture;
    picture.width = cairo_image_surface_get_width(surface);
    picture.height = cairo_image_surface_get_height(surface);
    const bool hasAlpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            uint32_t argb;
            std::memcpy(&argb, data + y * stride + x * 4, 4);
            // Without an alpha channel the top byte of a cairo pixel is undefined, so it is
            // replaced by full opacity.
            const uint32_t a = hasAlpha ? argb >> 24 : 0xFF;
            // Divides the alpha back out with rounding: a stored 64 at alpha 128 gives (16320 +
            // 64) / 128 = 128. Alpha 0 has no colour left and would divide by zero.
            auto channel = [a](uint32_t c) { return a == 0 ? 0 : std::min(255u, (c * 255 + a / 2) / a); };
            picture.pixels.push_back((a << 24) | (channel((argb >> 16) & 0xFF) << 16) |
                                     (channel((argb >> 8) & 0xFF) << 8) | channel(argb & 0xFF));
        }
    }
    cairo_surface_destroy(surface);
    return picture;
}

std::vector<IconImage> IconImages(int id)
{
    const std::optional<Bytes> file = RawResource(id, resources::ResourceType::Icon);
    if (!file)
        return {};
    return ReadIconDirectory(file->data(), file->size(), 16);
}

std::vector<int> ListedIds(resources::ResourceType type)
{
    std::vector<int> ids;
    // Probes the whole 16-bit id range, which yields ascending order without a sort.
    for (int id = 0; id <= 0xFFFF; ++id) {
        if (resources::FindEmbedded(id, resources::TypeName(type)).data)
            ids.push_back(id);
    }
    return ids;
}

}  // namespace velmora::testing
