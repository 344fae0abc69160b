// Draws every picture of the library into one folder:
//   velmora-draw-art OUTPUT_FOLDER
#include "resources/draw/artwork.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-draw-art OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const velmora::art::ArtFile& file : velmora::art::DrawArtwork()) {
        const std::string path = folder + "/" + file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // A failed open leaves the stream in its failed state through the write, so this one test
        // catches a missing folder as well as an error reported by the write. Pictures already
        // written stay in the folder, and the rest are skipped.
        if (!out) {
            std::fprintf(stderr, "velmora-draw-art: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
