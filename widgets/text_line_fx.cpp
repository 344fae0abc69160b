/*
 * Shows a line of text in a child window by composing it in a back buffer over a matching piece of
 * a shared background bitmap. The constructor creates the window, and wm::Create, arriving inside
 * that call, binds the object, takes the background and builds the buffer. Setters store the new
 * state and then call Redraw, which rebuilds the whole picture and repaints on request; wm::Paint
 * merely copies the buffer. Without a window the setters still store their values, but nothing is
 * drawn.
 */
#include "widgets/text_line_fx.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "widgets/base_wnd.h"
#include "widgets/key_forwarding.h"
#include "widgets/module.h"

namespace velmora {

using namespace platform;

namespace {
// What SetText may store: the text and its terminator in fewer bytes.
constexpr int kAcceptedBytes = 1024;
}  // namespace

WindowClassUsage TextLineFx::windowClass{"QV_TEXTLINEFX_Velmora", 0};

TextLineFx::TextLineFx(Argb textColorIn, WindowHandle parent, const Rect& windowRectIn, std::int32_t alignmentIn)
    : parentWindow(parent), alignment(alignmentIn), textColor(textColorIn), windowRect(windowRectIn)
{
    if (!AcquireWindowClass(windowClass, &TextLineFx::WindowProcedure, nullptr))
        return;
    classCounted = true;
    const WindowSpec spec{ws_ex::None,         windowClass.name,
                          nullptr,             ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren,
                          windowRect.left,     windowRect.top,
                          WidthOf(windowRect), HeightOf(windowRect),
                          parentWindow,        moduleInstance,
                          this};
    // OnCreateWindow runs during this call and draws just the background, because text is still
    // empty and fontSize is 0.
    window = NewWindow(spec);
    if (window != nullptr) {
        ShowWindowAs(window, sw::Show);
        UpdateNow(window);
    }
}

// The line's window normally goes with its parent; destroying it here as
// well lets the last line unregister the class, which no window may use then.
TextLineFx::~TextLineFx()
{
    backBuffer.Release();
    backgroundSurface.Release();
    if (window != nullptr && IsLiveWindow(window))
        DeleteWindow(window);
    window = nullptr;
    if (classCounted)
        ReleaseWindowClass(windowClass);
}

void TextLineFx::SetText(std::int32_t repaint, const char* format, ...)
{
    // Formatting goes to a local buffer first, so a refused result leaves text untouched and an
    // argument may point into text itself.
    char formatted[kAcceptedBytes];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(formatted, sizeof formatted, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length that the full result needs, even if it was cut, and a negative
    // number on failure. 1022 characters pass, 1023 do not.
    if (length >= 0 && length + 1 < kAcceptedBytes) {
        // The copy below brings no terminator; these zeros provide it and clear what is left of a
        // longer old text.
        std::memset(text, 0, kAcceptedBytes);
        std::memcpy(text, formatted, static_cast<std::size_t>(length));
    }
    Redraw(repaint);
}

void TextLineFx::Redraw(std::int32_t repaint)
{
    if (window == nullptr || !backBuffer)
        return;
    const Rect client = ClientRectOf(window);
    // Copying the background over the full client area also wipes the previous text, which
    // anti-aliased drawing would otherwise blend with.
    CopyPixels(backBuffer.surface(), 0, 0, WidthOf(client), HeightOf(client), backgroundSurface.surface(),
               windowRect.left, windowRect.top);
    if (text[0] != '\0' && fontSize > 0) {
        CanvasHandle canvas = NewCanvas(backBuffer.surface());
        const RectF layout{0.0f, 0.0f, static_cast<float>(WidthOf(client)), static_cast<float>(HeightOf(client))};
        DrawCanvasText(canvas, text, fontName, static_cast<float>(fontSize), textColor, layout, alignment);
        DeleteCanvas(canvas);
    }
    if (repaint != 0)
        RepaintNow(window);
}

void TextLineFx::SetFont(const char* family, std::int32_t sizePx, std::int32_t repaint)
{
    // A name too long for the buffer is cut and still terminated; a null family becomes an empty
    // name.
    std::snprintf(fontName, sizeof fontName, "%s", family != nullptr ? family : "");
    fontSize = sizePx;
    Redraw(repaint);
}

void TextLineFx::SetPlace(const Rect& newWindowRect, std::int32_t repaint)
{
    // Has to be worked out before windowRect is overwritten on the next line.
    const bool resized = WidthOf(newWindowRect) != WidthOf(windowRect) || HeightOf(newWindowRect) != HeightOf(windowRect);
    windowRect = newWindowRect;
    if (window == nullptr)
        return;
    // The window is placed before the buffer is rebuilt, as RebuildBackBuffer reads the new client
    // size from it. A move without a new size keeps the buffer and changes only which piece of the
    // background Redraw copies.
    PlaceWindow(window, nullptr, windowRect.left, windowRect.top, WidthOf(windowRect), HeightOf(windowRect),
                swp::NoZOrder | swp::NoActivate);
    if (resized)
        RebuildBackBuffer();
    Redraw(repaint);
}

void TextLineFx::RebuildBackBuffer()
{
    const Rect client = ClientRectOf(window);
    backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
}

void TextLineFx::OnCreateWindow(WindowHandle createdWindow)
{
    // Stored here because the constructor's NewWindow has not returned yet, and the calls below
    // need the handle.
    window = createdWindow;
    BindObject(window, this);
    backgroundSurface.Acquire(backgroundId);
    RebuildBackBuffer();
    Redraw(1);
}

LResult TextLineFx::WindowProcedure(WindowHandle target, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::Create) {
        CreatingObject<TextLineFx>(lparam)->OnCreateWindow(target);
        return 0;
    }
    TextLineFx* line = BoundObject<TextLineFx>(target);
    // Before wm::Create has bound a line to the window, messages get default handling.
    if (line == nullptr)
        return DefaultProcedure(target, message, wparam, lparam);
    switch (message) {
    case wm::Paint: {
        PaintRecord record{};
        BeginPainting(target, &record);
        CopyInvalidArea(record, line->backBuffer.surface());
        EndPainting(target, record);
        return 0;
    }
    case wm::LButtonDown:
    case wm::RButtonDown:
        TakeFocusOnPress(target);
        return 0;
    case wm::KeyDown:
        ReportShiftDown(line->parentWindow, target, static_cast<std::int32_t>(wparam));
        return 0;
    case wm::KeyUp:
        ReportShiftUp(line->parentWindow, target, static_cast<std::int32_t>(wparam));
        return 0;
    default:
        return DefaultProcedure(target, message, wparam, lparam);
    }
}

}  // namespace velmora
