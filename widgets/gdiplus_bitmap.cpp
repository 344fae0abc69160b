/*
 * Loads a PNG resource by copying its bytes into an owned buffer and decoding the picture from
 * that copy.
 */
#include "widgets/gdiplus_bitmap.h"

#include <cstring>
#include <new>

namespace velmora {

using namespace platform;

CGdiPlusBitmap::~CGdiPlusBitmap()
{
    if (bitmap != nullptr) {
        DeletePicture(bitmap);
        bitmap = nullptr;
    }
}

CGdiPlusBitmapResource::~CGdiPlusBitmapResource()
{
    // Leaves `bitmap` null, so the base destructor, which runs next, does not delete it twice.
    Empty();
}

void CGdiPlusBitmapResource::Empty()
{
    // The picture goes before the bytes it was decoded from.
    if (bitmap != nullptr) {
        DeletePicture(bitmap);
        bitmap = nullptr;
    }
    buffer.reset();
    bufferSize = 0;
}

bool CGdiPlusBitmapResource::Load(int resourceId, ModuleHandle module)
{
    Empty();
    const ResourceBytes resource = FindResourceBytes(module, resourceId, "PNG");
    if (resource.data == nullptr || resource.size == 0)
        return false;
    // A failed allocation yields null instead of throwing, and Load reports false.
    buffer.reset(new (std::nothrow) std::uint8_t[resource.size]);
    if (!buffer)
        return false;
    bufferSize = resource.size;
    std::memcpy(buffer.get(), resource.data, resource.size);
    bitmap = DecodePicture(buffer.get(), bufferSize);
    if (bitmap != nullptr)
        return true;
    buffer.reset();
    bufferSize = 0;
    return false;
}

}  // namespace velmora
