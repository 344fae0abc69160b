#pragma once

#include <cstdint>

#include "widgets/memory_surface.h"
#include "widgets/platform/window.h"
#include "widgets/window_class.h"

namespace velmora {

struct GridRow;

struct GridCell {
    static constexpr std::int32_t kTextBytes = 1024;

    std::int32_t column = 0;
    std::int32_t width = 80;
    char text[kTextBytes] = {};
    // 0 left, 1 centred, 2 right; any other value draws left.
    std::int32_t align = 0;
    // 0x00BBGGRR, or -1 for the grid's textColor.
    std::int32_t textColor = -1;
    GridCell* next = nullptr;
    GridRow* row = nullptr;
};

struct GridRow {
    std::int32_t index = 0;
    std::int32_t height = 14;
    GridCell* cells = nullptr;
    GridRow* next = nullptr;
    std::int32_t selected = 0;
};

// A scrolling table of text cells in linked lists, drawn into a back buffer
// with one font, a selection highlight and scroll bars that come and go with
// the content. The operations are in slot order.
class GridWindow {
public:
    static constexpr std::int32_t kRowHeight = 14;
    // The lists open over the editor's dark graphite face: light text on a
    // dark panel, the read-outs' periwinkle as the highlight. The grid pen
    // has the panel's colour, so lines show only across a highlighted row.
    static constexpr platform::ColorRef kPanelColor = platform::MakeColorRef(0x36, 0x3A, 0x41);
    static constexpr platform::ColorRef kSelectionColor = platform::MakeColorRef(0x4E, 0x57, 0xC4);
    static constexpr platform::ColorRef kTextColor = platform::MakeColorRef(0xE2, 0xE5, 0xE9);
    static constexpr std::int32_t kDefaultCellWidth = 80;

    // Rectangle in the parent's client coordinates; the window starts hidden
    // and is shown at the end of construction.
    GridWindow(platform::WindowHandle parentWindow, std::int32_t left, std::int32_t top, std::int32_t right,
               std::int32_t bottom, std::int32_t rowCount);
    GridWindow(const GridWindow&) = delete;
    GridWindow& operator=(const GridWindow&) = delete;

    virtual void OnLButtonDown(std::int32_t x, std::int32_t y);
    virtual void OnRButtonDown(std::int32_t x, std::int32_t y);
    virtual void OnLButtonUp(std::int32_t x, std::int32_t y);
    virtual void OnLButtonDblClk(std::int32_t x, std::int32_t y);
    virtual void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys);
    virtual void OnMouseLeave();
    virtual void OnMouseHover(std::int32_t x, std::int32_t y);
    virtual void OnMouseWheel(std::int32_t delta);
    virtual void Redraw(bool update);
    virtual void OnKillFocus();
    virtual void OnBodyClick(std::int32_t x, std::int32_t y);
    virtual void GridReserved11(std::int32_t a, std::int32_t b, std::int32_t c);
    virtual void GridReserved12(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e);
    virtual void OnDestroy();
    virtual void GridReserved14();
    virtual void OnCommand(platform::WindowHandle target, platform::WParam wparam, platform::LParam lparam);
    virtual void OnShowWindow(platform::WParam showFlag, platform::LParam status);
    virtual void OnTimer(platform::WParam timerId);
    virtual bool OnHScrollControl(std::int32_t scrollCode, platform::LParam control);
    virtual void OnKeyDown(std::int32_t virtualKey, platform::LParam keyData);
    virtual void OnKeyUp(std::int32_t virtualKey, platform::LParam keyData);

    virtual ~GridWindow();

    // Table operations; none redraws unless it says so.
    std::int32_t AppendRow();
    std::int32_t RemoveLastRow();
    std::int32_t AppendColumn();
    std::int32_t RemoveLastColumn();
    std::int32_t SetRowCount(std::int32_t count, bool redraw);
    std::int32_t SetSingleColumn();
    // Text cut to 1023 bytes into column 0 of that row; the bytes stored.
    std::int32_t SetCellText(std::int32_t rowIndex, const char* text);
    std::int32_t ResetRowHeight(std::int32_t rowIndex);
    void SetColumnWidth(std::int32_t column, std::int32_t width, bool redraw);
    void SetVScroll(bool allowed);
    void DisableHScroll();
    // The visible row whose span contains y; x plays no part.
    GridRow* RowAt(std::int32_t x, std::int32_t y) const;

    // Scroll bars follow the content: true while it does not fit.
    bool UpdateVScroll(bool allowed);
    bool UpdateHScroll(bool allowed);
    // Pixels the content is scrolled by.
    std::int32_t VOffset() const;
    std::int32_t HOffset() const;

    GridRow* RowWithIndex(std::int32_t rowIndex) const;
    // Top of a row in client coordinates, scrolling included.
    std::int32_t RowTop(const GridRow* row) const;
    bool IsRowVisible(std::int32_t rowTop, std::int32_t rowBottom) const;
    void MoveVerticalPosition(std::int32_t delta);

    static platform::LResult VELMORA_WINDOW_PROC WindowProcedure(platform::WindowHandle target, unsigned message,
                                                                 platform::WParam wparam, platform::LParam lparam);
    static WindowClassUsage windowClass;

    platform::WindowHandle window = nullptr;
    platform::WindowHandle parentWindow = nullptr;
    MemorySurface backBuffer;
    platform::BrushHandle selectionBrush = nullptr;
    platform::BrushHandle backgroundBrush = nullptr;
    platform::PenHandle gridPen = nullptr;
    platform::ColorRef textColor = 0;
    platform::FontHandle font = nullptr;
    platform::CursorHandle arrowCursor = nullptr;
    std::int32_t rowCount = 0;
    std::int32_t columnCount = 0;
    GridRow* rows = nullptr;
    std::uint8_t vScrollAllowed = 1;
    std::uint8_t hScrollAllowed = 1;

private:
    platform::LResult HandleMessage(unsigned message, platform::WParam wparam, platform::LParam lparam);
    void OnCreateWindow(platform::WindowHandle createdWindow);
    void OnSizeChanged();
    void RebuildBackBuffer();
    void ScrollRequest(int bar, platform::WParam wparam);
    void OutlineRect(const platform::Rect& rect);
    void DrawRow(const GridRow& row, std::int32_t rowTop, std::int32_t rowBottom, std::int32_t hOffset,
                 platform::ColorRef* currentColor);
    std::int32_t TotalHeight() const;
    std::int32_t TotalWidth() const;
    bool HasStyle(std::uint32_t styleBit) const;
    void RemoveStyle(std::uint32_t styleBit);
    std::int32_t InheritedWidth(std::int32_t column) const;
    void FreeRows();

    bool classCounted = false;
};

}  // namespace velmora
