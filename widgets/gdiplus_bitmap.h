#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "widgets/platform/window.h"

namespace velmora {

// A decoded picture with alpha; empty when `bitmap` is null. The canvas
// system must run while the object holds a picture.
class CGdiPlusBitmap {
public:
    CGdiPlusBitmap() = default;
    CGdiPlusBitmap(const CGdiPlusBitmap&) = delete;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = delete;
    virtual ~CGdiPlusBitmap();

    platform::PictureHandle bitmap = nullptr;
};

// The picture of a "PNG" resource together with the copy of the bytes it was
// decoded from, both kept until Empty or destruction.
class CGdiPlusBitmapResource final : public CGdiPlusBitmap {
public:
    CGdiPlusBitmapResource() = default;
    ~CGdiPlusBitmapResource() override;

    // True when `bitmap` holds the decoded picture afterwards; every failure
    // leaves the object empty. A loaded object is emptied first.
    bool Load(int resourceId, platform::ModuleHandle module);
    void Empty();

    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t bufferSize = 0;
};

}  // namespace velmora
