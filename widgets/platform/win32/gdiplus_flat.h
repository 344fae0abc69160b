#pragma once

// GDI+ through its flat interface. The contract's canvas handles are the
// platform's own GDI+ object pointers, so they pass straight through.

#include "widgets/platform/win32/native.h"

#include <objbase.h>
#include <gdiplus.h>

namespace velmora::platform::win32 {

namespace gp = Gdiplus::DllExports;

static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF));
static_assert(sizeof(RectF) == sizeof(Gdiplus::RectF));

}  // namespace velmora::platform::win32
