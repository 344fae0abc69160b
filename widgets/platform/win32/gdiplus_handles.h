#pragma once

// GDI+ through its flat interface. The contract names the GDI+ object types
// at global scope while <gdiplus.h> puts them in namespace Gdiplus; the
// pointers are the same objects, so each handle is converted here and
// nowhere else.

#include "widgets/platform/win32/native.h"

#include <objbase.h>
#include <gdiplus.h>

namespace velmora::platform::win32 {

namespace gp = Gdiplus::DllExports;

inline Gdiplus::GpGraphics* Native(CanvasHandle canvas) { return reinterpret_cast<Gdiplus::GpGraphics*>(canvas); }
inline Gdiplus::GpPen* Native(CanvasPenHandle pen) { return reinterpret_cast<Gdiplus::GpPen*>(pen); }
inline Gdiplus::GpSolidFill* Native(CanvasBrushHandle brush)
{
    return reinterpret_cast<Gdiplus::GpSolidFill*>(brush);
}
inline Gdiplus::GpBitmap* Native(PictureHandle picture) { return reinterpret_cast<Gdiplus::GpBitmap*>(picture); }

inline CanvasHandle Handle(Gdiplus::GpGraphics* canvas) { return reinterpret_cast<CanvasHandle>(canvas); }
inline CanvasPenHandle Handle(Gdiplus::GpPen* pen) { return reinterpret_cast<CanvasPenHandle>(pen); }
inline CanvasBrushHandle Handle(Gdiplus::GpSolidFill* brush) { return reinterpret_cast<CanvasBrushHandle>(brush); }
inline PictureHandle Handle(Gdiplus::GpBitmap* picture) { return reinterpret_cast<PictureHandle>(picture); }

static_assert(sizeof(PointF) == sizeof(Gdiplus::PointF));
static_assert(sizeof(RectF) == sizeof(Gdiplus::RectF));

}  // namespace velmora::platform::win32
