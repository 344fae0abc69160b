#pragma once

// Drawing surfaces with the effects of GDI: memory surfaces holding a bitmap,
// plain pixel copies, solid fills, one-pixel pens and text in a named font.
// Coordinates are pixels of the surface, right and bottom exclusive.

#include "widgets/platform/types.h"

namespace velmora::platform {

// A memory surface compatible with another surface (null: the screen). It
// draws nothing until a bitmap is selected into it.
SurfaceHandle NewMemorySurface(SurfaceHandle compatibleWith);
void DeleteSurface(SurfaceHandle surface);

// A bitmap of the surface's format (null: the screen's). A memory surface
// that has no bitmap of its own yet has a one-bit format: pass the window's
// surface or null, as the platform wants.
BitmapHandle NewCompatibleBitmap(SurfaceHandle surface, std::int32_t width, std::int32_t height);
// The bitmap resource of that numeric id; null when there is none.
BitmapHandle LoadBitmapResource(ModuleHandle module, int bitmapId);
bool BitmapSize(BitmapHandle bitmap, std::int32_t* width, std::int32_t* height);

BrushHandle NewSolidBrush(ColorRef color);
PenHandle NewPen(int style, std::int32_t width, ColorRef color);  // ps:: styles

struct FontSpec {
    // Positive: cell height; negative: character height; pixels.
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charSet = 1;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    const char* face = "";
};
FontHandle NewFont(const FontSpec& spec);

// Select returns what was selected before; a bitmap may be selected into one
// surface at a time. Objects are deleted only when no surface holds them.
BitmapHandle Select(SurfaceHandle surface, BitmapHandle bitmap);
BrushHandle Select(SurfaceHandle surface, BrushHandle brush);
PenHandle Select(SurfaceHandle surface, PenHandle pen);
FontHandle Select(SurfaceHandle surface, FontHandle font);
void Delete(BitmapHandle bitmap);
void Delete(BrushHandle brush);
void Delete(PenHandle pen);
void Delete(FontHandle font);

// The colour of one pixel; 0xFFFFFFFF outside the surface.
ColorRef PixelAt(SurfaceHandle surface, std::int32_t x, std::int32_t y);
bool FillWithBrush(SurfaceHandle surface, const Rect& rect, BrushHandle brush);
// BitBlt with a plain source copy.
bool CopyPixels(SurfaceHandle target, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                SurfaceHandle source, std::int32_t sourceX, std::int32_t sourceY);
// A line with the selected pen from the current position up to, not
// including, the end point, which becomes the current position.
void MovePenTo(SurfaceHandle surface, std::int32_t x, std::int32_t y);
void DrawLineTo(SurfaceHandle surface, std::int32_t x, std::int32_t y);

int SetBackgroundMode(SurfaceHandle surface, int mode);  // bk:: modes, returns the previous
ColorRef SetTextColour(SurfaceHandle surface, ColorRef color);  // returns the previous
// Text in the selected font, laid out in rect by the dt:: format; length -1
// for a zero-terminated text. Returns the text height.
int DrawTextIn(SurfaceHandle surface, const char* text, int length, Rect* rect, unsigned format);

}  // namespace velmora::platform
