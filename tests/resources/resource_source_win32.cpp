/*
 * Serves the resource tests from the resource section of the running executable. RawResource finds
 * and copies the data, and BitmapDib and IconImages rely on it, while ListedIds enumerates the ids
 * of a type. DecodePng wraps the bytes in a memory stream and lets GDI+ decode them within a
 * session that lasts for that one call.
 */
#include "tests/resources/resource_source.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>

namespace velmora::testing {

namespace {

// Bitmaps and icon groups have predefined integer types passed in place of a string pointer; PNG
// is a custom type found by its name.
LPCSTR TypeOf(resources::ResourceType type)
{
    switch (type) {
    case resources::ResourceType::Bitmap:
        return MAKEINTRESOURCEA(2);  // RT_BITMAP
    case resources::ResourceType::Png:
        return "PNG";
    case resources::ResourceType::Icon:
        return MAKEINTRESOURCEA(14);  // RT_GROUP_ICON
    }
    return nullptr;
}

// Called once per resource by EnumResourceNamesA; list carries the address of the vector in
// ListedIds. Resources named by a string have no id and are passed over, and TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectId(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(list)->push_back(
            static_cast<int>(reinterpret_cast<uintptr_t>(name)));
    return TRUE;
}

// GDI+ around one decode: shutting it down from a static destructor at
// process exit hangs on its background thread.
class GdiPlusSession {
public:
    GdiPlusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiPlusSession() { Gdiplus::GdiplusShutdown(token_); }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;

private:
    ULONG_PTR token_ = 0;
};

}  // namespace

std::optional<Bytes> RawResource(int id, resources::ResourceType type)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), TypeOf(type));
    if (!found)
        return std::nullopt;
    const DWORD size = SizeofResource(module, found);
    // The loaded data belongs to the module and needs no release; the caller gets a copy.
    HGLOBAL loaded = LoadResource(module, found);
    const auto* data = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    if (!data || size == 0)
        return std::nullopt;
    return Bytes(data, data + size);
}

std::optional<Bytes> BitmapDib(int id)
{
    return RawResource(id, resources::ResourceType::Bitmap);
}

std::optional<Picture> DecodePng(const Bytes& png)
{
    // Declared first so that it is destroyed last: GDI+ must still be running when the bitmap is
    // disposed of.
    const GdiPlusSession gdiplus;
    // CreateStreamOnHGlobal needs a movable block, which is why it has to be locked for the copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, png.size());
    if (!memory)
        return std::nullopt;
    std::copy(png.begin(), png.end(), static_cast<unsigned char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, whose final Release frees it. Only when no stream was
    // made must it be freed here.
    if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) {
        GlobalFree(memory);
        return std::nullopt;
    }
    Gdiplus::GpBitmap* bitmap = nullptr;
    std::optional<Picture> result;
    if (Gdiplus::DllExports::GdipCreateBitmapFromStream(stream, &bitmap) == Gdiplus::Ok) {
        UINT width = 0;
        UINT height = 0;
        Gdiplus::DllExports::GdipGetImageWidth(bitmap, &width);
        Gdiplus::DllExports::GdipGetImageHeight(bitmap, &height);
        Picture picture;
        picture.width = static_cast<int>(width);
        picture.height = static_cast<int>(height);
        for (UINT y = 0; y < height; ++y) {
            for (UINT x = 0; x < width; ++x) {
                Gdiplus::ARGB argb = 0;
                // GDI+ returns the pixel as 0xAARRGGBB with straight alpha, the form Picture
                // holds, so no conversion follows.
                Gdiplus::DllExports::GdipBitmapGetPixel(bitmap, static_cast<INT>(x),
                                                        static_cast<INT>(y), &argb);
                picture.pixels.push_back(argb);
            }
        }
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
        result = std::move(picture);
    }
    stream->Release();
    return result;
}

std::vector<IconImage> IconImages(int id)
{
    const std::optional<Bytes> group = RawResource(id, resources::ResourceType::Icon);
    if (!group)
        return {};
    // Group entries take 14 bytes because they end in a 2-byte icon id where a file has a 4-byte
    // offset.
    return ReadIconDirectory(group->data(), group->size(), 14);
}

std::vector<int> ListedIds(resources::ResourceType type)
{
    std::vector<int> ids;
    EnumResourceNamesA(GetModuleHandleA(nullptr), TypeOf(type), CollectId,
                       reinterpret_cast<LONG_PTR>(&ids));
    // The header promises ascending order, so the result does not depend on the order of
    // enumeration.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace velmora::testing
