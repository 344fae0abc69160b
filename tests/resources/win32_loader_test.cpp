// The window system's own loaders find the pictures the way the widgets ask
// for them.
#include "resources/catalog.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <gtest/gtest.h>

namespace velmora::testing {
namespace {

using resources::CatalogEntry;
using resources::ResourceType;

// Loads each bitmap of the catalogue by id and compares the size the system reports with the
// entry; other types are skipped.
TEST(WindowsLoaders, LoadBitmapGivesTheCatalogueSize)
{
    HINSTANCE module = GetModuleHandleA(nullptr);
    for (const CatalogEntry& entry : resources::kCatalog) {
        if (entry.type != ResourceType::Bitmap)
            continue;
        // Adds the id to any failure message, since one loop covers many resources.
        SCOPED_TRACE(entry.id);
        HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(entry.id));
        ASSERT_NE(bitmap, nullptr);
        BITMAP info = {};
        // GetObjectA returns the number of bytes it wrote, so a full structure proves that info is
        // filled.
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, entry.width);
        EXPECT_EQ(info.bmHeight, entry.height);
        DeleteObject(bitmap);
    }
}

TEST(WindowsLoaders, LoadIconFindsTheStandardSizeIcon)
{
    const CatalogEntry& entry = *resources::FindCatalogEntry(resources::kIconPlugIn, ResourceType::Icon);
    HICON icon = static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(entry.id),
                                               IMAGE_ICON, entry.width, entry.height, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour = {};
    // A monochrome icon has no colour bitmap, and its size could not be read this way.
    ASSERT_NE(info.hbmColor, nullptr);
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, entry.width);
    EXPECT_EQ(colour.bmHeight, entry.height);
    // GetIconInfo creates new copies of both bitmaps, which the caller has to delete apart from
    // the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    // LoadIconA returns a shared icon that must not be destroyed, unlike the one LoadImageA made
    // above without the shared flag.
    EXPECT_NE(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(entry.id)), nullptr);
}

}  // namespace
}  // namespace velmora::testing
