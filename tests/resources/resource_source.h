#pragma once

#include "resources/catalog.h"
#include "tests/resources/picture.h"

#include <optional>
#include <vector>

// The library's resources as the running platform carries them: natively
// the embedded files, on Windows the resource section of this program,
// which links the same compiled .rc as the plug-in.
namespace velmora::testing {

using Bytes = std::vector<unsigned char>;

// The resource's bytes as stored: a whole file natively, the resource data
// (for a bitmap without its file header, for an icon the group directory) on
// Windows.
std::optional<Bytes> RawResource(int id, resources::ResourceType type);

// BITMAPINFOHEADER and pixels of a bitmap resource; natively the file header
// is checked and taken off.
std::optional<Bytes> BitmapDib(int id);

std::optional<Picture> DecodePng(const Bytes& png);

// The images an icon resource offers.
std::vector<IconImage> IconImages(int id);

// Every id the platform finds under the type, in ascending order.
std::vector<int> ListedIds(resources::ResourceType type);

}  // namespace velmora::testing
