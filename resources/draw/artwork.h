#pragma once

#include "resources/draw/encode.h"

#include <string>
#include <vector>

namespace velmora::art {

struct ArtFile {
    std::string name;  // "<id>.bmp", "<id>.png" or "<id>.ico"
    Bytes bytes;
};

// Every picture the library carries, encoded, in id order of kind.
std::vector<ArtFile> DrawArtwork();

}  // namespace velmora::art
