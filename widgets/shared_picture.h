#pragma once

#include "widgets/gdiplus_bitmap.h"
#include "widgets/platform/window.h"

namespace velmora {

// The decoded picture of a "PNG" resource of moduleInstance, shared by every
// holder of the same id: the thirty band sliders draw one knob, and decoding
// it once each cost as much as the rest of a slider's making. Freed when the
// last holder lets go, so the canvas system must run until then. Holders
// live on the toolkit's thread; the table itself is locked.
class SharedPngPicture {
public:
    SharedPngPicture() = default;
    SharedPngPicture(const SharedPngPicture&) = delete;
    SharedPngPicture& operator=(const SharedPngPicture&) = delete;
    ~SharedPngPicture() { Release(); }

    // Holds the picture, decoding it when no one holds it yet; false, holding
    // nothing, when there is no such resource or it does not decode.
    // Releases what the object held before.
    bool Acquire(int resourceId);
    void Release();

    // The picture held, as CGdiPlusBitmap names it; null when none.
    platform::PictureHandle bitmap = nullptr;

private:
    CGdiPlusBitmapResource* held_ = nullptr;
    platform::ModuleHandle module_ = nullptr;
    int resourceId_ = 0;
};

}  // namespace velmora
