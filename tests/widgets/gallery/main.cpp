// widget_gallery <folder>: writes every gallery page as <folder>/<page>.png.
// Run with tests/widgets/golden to regenerate the golden images.

#include <cstdio>
#include <string>

#include "tests/widgets/gallery/gallery.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_gallery <output folder>\n");
        return 2;
    }
    int failures = 0;
    for (const velmora::gallery::Page& page : velmora::gallery::RenderGallery()) {
        const std::string path = std::string(argv[1]) + "/" + page.name + ".png";
        if (!velmora::platform::headless::WritePng(page.image, path)) {
            std::fprintf(stderr, "widget_gallery: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
