#pragma once

// What the win32 backend shares between its files: the platform's headers
// and the few conversions between our records and the platform's, which
// have the same layout and differ only in the spelling of their types.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstddef>

#include "widgets/platform/types.h"

namespace velmora::platform::win32 {

static_assert(sizeof(PaintRecord) == sizeof(PAINTSTRUCT));
static_assert(offsetof(PaintRecord, invalid) == offsetof(PAINTSTRUCT, rcPaint));
static_assert(offsetof(PaintRecord, reserved) == offsetof(PAINTSTRUCT, rgbReserved));
static_assert(sizeof(CreateRecord) == sizeof(CREATESTRUCTA));
static_assert(offsetof(CreateRecord, creationParam) == offsetof(CREATESTRUCTA, lpCreateParams));
static_assert(offsetof(CreateRecord, style) == offsetof(CREATESTRUCTA, style));
static_assert(offsetof(CreateRecord, exStyle) == offsetof(CREATESTRUCTA, dwExStyle));
static_assert(sizeof(Rect) == sizeof(RECT));
static_assert(sizeof(Point) == sizeof(POINT));

inline RECT ToNative(const Rect& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline Rect FromNative(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }
inline POINT ToNative(Point point) { return {point.x, point.y}; }
inline Point FromNative(POINT point) { return {point.x, point.y}; }

inline const char* ResourceName(int resourceId)
{
    return MAKEINTRESOURCEA(resourceId);
}

}  // namespace velmora::platform::win32
