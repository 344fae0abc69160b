#pragma once

#include <cstdint>

#include "resources/resource_ids.h"
#include "widgets/memory_surface.h"
#include "widgets/platform/window.h"
#include "widgets/shared_bitmap.h"
#include "widgets/window_class.h"

#if defined(__GNUC__)
#define VELMORA_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define VELMORA_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace velmora {

// One line of anti-aliased text over the piece of the display's background
// (bitmap 102) that lies under the window, so that it looks printed on the
// display. A press gives it the focus; it reports SHIFT while it has it.
class TextLineFx {
public:
    static constexpr std::int32_t kTextBytes = 1025;
    static constexpr std::int32_t kFontNameBytes = 1028;

    // windowRect in the parent; its left and top are also the point of bitmap
    // 102 under the window's top-left corner. alignment: 0 left, 1 centre,
    // 2 right. The creator sets fontName and fontSize, then calls Redraw(1).
    TextLineFx(platform::Argb textColor, platform::WindowHandle parentWindow, const platform::Rect& windowRect,
               std::int32_t alignment);
    TextLineFx(const TextLineFx&) = delete;
    TextLineFx& operator=(const TextLineFx&) = delete;
    ~TextLineFx();

    // printf-style; a result of 1023 characters or more leaves the old text.
    void SetText(std::int32_t repaint, const char* format, ...) VELMORA_PRINTF_FORMAT(3, 4);
    void Redraw(std::int32_t repaint);
    // The font (family, size in pixels) and the place may change after
    // creation; each redraws the line, from the background under the new
    // rectangle after a move.
    void SetFont(const char* family, std::int32_t sizePx, std::int32_t repaint);
    void SetPlace(const platform::Rect& newWindowRect, std::int32_t repaint);

    static platform::LResult VELMORA_WINDOW_PROC WindowProcedure(platform::WindowHandle target, unsigned message,
                                                                 platform::WParam wparam, platform::LParam lparam);
    static WindowClassUsage windowClass;

    platform::WindowHandle window = nullptr;
    platform::WindowHandle parentWindow = nullptr;
    MemorySurface backBuffer;
    // Shared with every line over the same bitmap; only ever copied from.
    SharedBitmapSurface backgroundSurface;
    std::int32_t backgroundId = resources::kBitmapDisplayFace;
    char text[kTextBytes] = {};
    std::int32_t alignment = 0;
    platform::Argb textColor = 0;
    platform::Rect windowRect{0, 0, 0, 0};
    char fontName[kFontNameBytes] = {};
    std::int32_t fontSize = 0;

private:
    void OnCreateWindow(platform::WindowHandle createdWindow);
    void RebuildBackBuffer();
    bool classCounted = false;
};

}  // namespace velmora
