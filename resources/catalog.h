/*
 * Holds the compile-time table of picture sizes and frame layouts, keyed by resource id and type
 * together. Code that draws or shows a picture looks its row up with FindCatalogEntry or
 * CatalogEntryOf and takes the dimensions from there, so that both sides agree on where a frame
 * begins.
 */
#pragma once

#include "resources/resource_ids.h"

#include <cstddef>

// What the windows expect of each resource: the picture's size, and how many
// equal frames it holds side by side from the left (frame i spans
// i × width / frameCount .. (i + 1) × width / frameCount).
namespace velmora::resources {

enum class ResourceType { Bitmap, Png, Icon };

// The type name a resource is compiled and looked up under.
constexpr const char* TypeName(ResourceType type)
{
    switch (type) {
    case ResourceType::Bitmap:
        return "BITMAP";
    case ResourceType::Png:
        return "PNG";
    case ResourceType::Icon:
        return "ICON";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

enum class FrameLayout { Single, Horizontal };

struct CatalogEntry {
    int id;
    ResourceType type;
    int width;  // of the whole picture; for the icon, the standard icon size
    int height;
    int frameCount;
    FrameLayout layout;

    // Integer division, so width must be a multiple of frameCount, or the last pixels belong to no
    // frame. A channel button strip gives 138 / 6 = 23.
    constexpr int FrameWidth() const { return width / frameCount; }
};

// Strip widths are written as frames times frame width, which keeps the division in FrameWidth
// exact. The first factor must match the frameCount in the same row.
inline constexpr CatalogEntry kCatalog[] = {
    {kIconPlugIn, ResourceType::Icon, 32, 32, 1, FrameLayout::Single},
    {kBitmapDisplayFace, ResourceType::Bitmap, 490, 160, 1, FrameLayout::Single},
    {kBitmapEditorFace, ResourceType::Bitmap, 513, 340, 1, FrameLayout::Single},
    {kBitmapChannelButton1, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapChannelButton2, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapChannelButton3, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapChannelButton4, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapChannelButton5, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapChannelButton6, ResourceType::Bitmap, 6 * 23, 22, 6, FrameLayout::Horizontal},
    {kBitmapBypassSwitch, ResourceType::Bitmap, 2 * 23, 21, 2, FrameLayout::Horizontal},
    {kBitmapGainKnob, ResourceType::Bitmap, 9, 6, 1, FrameLayout::Single},
    {kBitmapGainTrack, ResourceType::Bitmap, 11, 97, 1, FrameLayout::Single},
    {kBitmapFlatButton, ResourceType::Bitmap, 2 * 21, 19, 2, FrameLayout::Horizontal},
    {kBitmapCurveSwitch, ResourceType::Bitmap, 2 * 16, 11, 2, FrameLayout::Horizontal},
    {kBitmapSpareSwitch, ResourceType::Bitmap, 2 * 21, 14, 2, FrameLayout::Horizontal},
    {kBitmapLinkSwitch, ResourceType::Bitmap, 2 * 21, 24, 2, FrameLayout::Horizontal},
    {kBitmapDisplaySwitch, ResourceType::Bitmap, 2 * 16, 11, 2, FrameLayout::Horizontal},
    {kPngBandKnob, ResourceType::Png, 2 * 15, 28, 2, FrameLayout::Horizontal},
    {kBitmapCutSwitch, ResourceType::Bitmap, 2 * 21, 14, 2, FrameLayout::Horizontal},
    {kBitmapLoadButton, ResourceType::Bitmap, 27, 14, 1, FrameLayout::Single},
    {kBitmapSaveButton, ResourceType::Bitmap, 27, 14, 1, FrameLayout::Single},
};

inline constexpr size_t kCatalogSize = sizeof kCatalog / sizeof kCatalog[0];

// Both id and type must match, so a known id asked for under another type gives null. The pointer
// refers to kCatalog itself and stays valid for the whole run.
constexpr const CatalogEntry* FindCatalogEntry(int id, ResourceType type)
{
    for (const CatalogEntry& entry : kCatalog) {
        if (entry.id == id && entry.type == type)
            return &entry;
    }
    return nullptr;
}

// For pairs known to be in the table: the result of the search is dereferenced without a test. Use
// FindCatalogEntry when the pair may be absent.
constexpr const CatalogEntry& CatalogEntryOf(int id, ResourceType type)
{
    return *FindCatalogEntry(id, type);
}

}  // namespace velmora::resources
