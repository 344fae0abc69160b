#pragma once

#include "resources/draw/surface.h"

#include <vector>

namespace velmora::art {

using Bytes = std::vector<unsigned char>;

// A Windows BMP file: 24 bits per pixel, bottom-up rows padded to four
// bytes, no palette. windres drops the 14-byte file header when it compiles
// the file into a BITMAP resource.
Bytes EncodeBmp(const Surface& picture);

// A PNG file, 8-bit RGBA, not interlaced. The image data is stored in
// uncompressed deflate blocks, so the bytes depend on nothing but the pixels.
Bytes EncodePng(const Surface& picture);

// An .ico file with one 32-bit image (alpha plus AND mask) per picture, in
// the order given.
Bytes EncodeIco(const std::vector<const Surface*>& pictures);

}  // namespace velmora::art
