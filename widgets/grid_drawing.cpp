// The grid's picture and its window procedure.

#include "widgets/grid_window.h"

namespace velmora {

using namespace platform;

namespace {
// An align of 1 centres and 2 sets right; other values set left. Vertical centring takes effect
// only together with SingleLine.
unsigned TextFormat(std::int32_t align)
{
    const unsigned horizontal = align == 1 ? dt::Center : (align == 2 ? dt::Right : dt::Left);
    return horizontal | dt::SingleLine | dt::VCenter | dt::WordEllipsis | dt::NoClip;
}
}  // namespace

// The right and bottom edges lie outside the rectangle, hence the -1: for {0, 0, 10, 5} the lines
// run along column 9 and row 4. The pen is the one RebuildBackBuffer selected.
void GridWindow::OutlineRect(const Rect& rect)
{
    SurfaceHandle surface = backBuffer.surface();
    MovePenTo(surface, rect.left, rect.top);
    DrawLineTo(surface, rect.right - 1, rect.top);
    DrawLineTo(surface, rect.right - 1, rect.bottom - 1);
    DrawLineTo(surface, rect.left, rect.bottom - 1);
    DrawLineTo(surface, rect.left, rect.top);
}

// Draws one row from left to right. `currentColor` mirrors the text colour set on the surface and
// is carried from row to row, so the colour is set only when it changes.
void GridWindow::DrawRow(const GridRow& row, std::int32_t rowTop, std::int32_t rowBottom, std::int32_t hOffset,
                         ColorRef* currentColor)
{
    SurfaceHandle surface = backBuffer.surface();
    std::int32_t x = -hOffset;
    for (const GridCell* cell = row.cells; cell != nullptr; cell = cell->next) {
        // The extra pixel makes neighbours share a border. A cell 50 wide at x 0 draws its right
        // line in column 50, which is also where the next cell starts; rows overlap in the same
        // way.
        Rect cellRect{x, rowTop, x + cell->width + 1, rowBottom + 1};
        if (row.selected != 0)
            FillWithBrush(surface, cellRect, selectionBrush);
        const ColorRef color = cell->textColor == -1 ? textColor : static_cast<ColorRef>(cell->textColor);
        if (color != *currentColor) {
            SetTextColour(surface, color);
            *currentColor = color;
        }
        // Drawn after the selection fill, which would otherwise cover the border.
        OutlineRect(cellRect);
        if (cell->text[0] != '\0') {
            // Keeps the text off the left line. Only the local rectangle changes, so the next
            // cell's position is unaffected.
            cellRect.left += 2;
            DrawTextIn(surface, cell->text, -1, &cellRect, TextFormat(cell->align));
        }
        x += cell->width;
    }
}

void GridWindow::Redraw(bool update)
{
    if (window == nullptr || !backBuffer)
        return;
    const Rect client = ClientRectOf(window);
    FillWithBrush(backBuffer.surface(), client, backgroundBrush);
    OutlineRect(client);
    const std::int32_t vOffset = VOffset();
    const std::int32_t hOffset = HOffset();
    ColorRef currentColor = textColor;
    // The surface may still hold the colour of the last cell drawn earlier; setting it here makes
    // `currentColor` true from the start.
    SetTextColour(backBuffer.surface(), textColor);
    // Rows above the view get negative positions. With an offset of 30 and rows 20 high, the first
    // spans -30 to -10 and the second -10 to 10.
    std::int32_t y = -vOffset;
    bool anyVisible = false;
    for (const GridRow* row = rows; row != nullptr; row = row->next) {
        const std::int32_t rowTop = y;
        const std::int32_t rowBottom = y + row->height;
        if (IsRowVisible(rowTop, rowBottom)) {
            anyVisible = true;
            DrawRow(*row, rowTop, rowBottom, hOffset, &currentColor);
        } else if (anyVisible) {
            // Rows are stacked without gaps, so the first hidden row after a visible one ends the
            // search. Hidden rows before that still have to advance y.
            break;
        }
        y = rowBottom;
    }
    if (update)
        RepaintNow(window);
}

// Messages.

void GridWindow::RebuildBackBuffer()
{
    const Rect client = ClientRectOf(window);
    // A fresh surface has none of the earlier settings, so pen, font and text mode are selected
    // again after each rebuild.
    backBuffer.CreateBlank(window, WidthOf(client), HeightOf(client));
    SurfaceHandle surface = backBuffer.surface();
    Select(surface, gridPen);
    Select(surface, font);
    SetBackgroundMode(surface, bk::Transparent);
}

void GridWindow::OnCreateWindow(WindowHandle createdWindow)
{
    window = createdWindow;
    BindObject(window, this);
    RebuildBackBuffer();
}

void GridWindow::OnSizeChanged()
{
    RebuildBackBuffer();
    Select(backBuffer.surface(), backgroundBrush);
    const Rect client = ClientRectOf(window);
    FillWithBrush(backBuffer.surface(), client, backgroundBrush);
    OutlineRect(client);
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    // A horizontal bar that appears or goes changes the client height, so the vertical bar is
    // worked out a second time.
    UpdateVScroll(vScrollAllowed != 0);
    Redraw(true);
}

LResult GridWindow::WindowProcedure(WindowHandle target, unsigned message, WParam wparam, LParam lparam)
{
    if (message == wm::Create) {
        CreatingObject<GridWindow>(lparam)->OnCreateWindow(target);
        return 0;
    }
    GridWindow* grid = BoundObject<GridWindow>(target);
    if (grid == nullptr)
        return DefaultProcedure(target, message, wparam, lparam);
    return grid->HandleMessage(message, wparam, lparam);
}

LResult GridWindow::HandleMessage(unsigned message, WParam wparam, LParam lparam)
{
    const Point point = PointOf(lparam);
    switch (message) {
    case wm::Destroy:
        OnDestroy();
        return 0;
    case wm::Size:
        OnSizeChanged();
        return 0;
    case wm::KillFocus:
        OnKillFocus();
        return 0;
    case wm::Paint: {
        PaintRecord record{};
        // Marks the area as painted; without this pair Windows would keep sending paint messages.
        // The picture itself is already complete in the back buffer.
        BeginPainting(window, &record);
        CopyInvalidArea(record, backBuffer.surface());
        EndPainting(window, record);
        return 0;
    }
    case wm::ShowWindow:
        OnShowWindow(wparam, lparam);
        return 0;
    case wm::NcLButtonDown:
        // A press on the window's own scroll bars arrives as this message. The grid takes the
        // focus, and the default procedure must still run to operate the bar.
        if (FocusWindow() != window)
            GiveFocus(window);
        return DefaultProcedure(window, message, wparam, lparam);
    case wm::KeyDown:
        OnKeyDown(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case wm::KeyUp:
        OnKeyUp(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case wm::Command:
        OnCommand(window, wparam, lparam);
        return 0;
    case wm::Timer:
        OnTimer(wparam);
        return 0;
    case wm::HScroll:
        // A nonzero lparam means that a scroll bar control sent the message, not the window's own
        // bar. Only what OnHScrollControl does not take goes on to the grid's scrolling.
        if (lparam != 0 && OnHScrollControl(LowWord(wparam), lparam))
            return 0;
        if (hScrollAllowed != 0)
            ScrollRequest(sb::Horz, wparam);
        return 0;
    case wm::VScroll:
        if (vScrollAllowed != 0)
            ScrollRequest(sb::Vert, wparam);
        return 0;
    case wm::MouseMove:
        OnMouseMove(point.x, point.y, static_cast<std::uint32_t>(wparam));
        return 0;
    case wm::LButtonDown:
        OnLButtonDown(point.x, point.y);
        return 0;
    case wm::LButtonUp:
        OnLButtonUp(point.x, point.y);
        return 0;
    case wm::LButtonDblClk:
        OnLButtonDblClk(point.x, point.y);
        return 0;
    case wm::RButtonDown:
        OnRButtonDown(point.x, point.y);
        return 0;
    case wm::MouseWheel:
        // The delta is signed: turning the wheel one notch back gives -120, which an unsigned
        // reading would turn into 65416.
        OnMouseWheel(SignedHighWord(wparam));
        return 0;
    case wm::MouseHover:
        OnMouseHover(point.x, point.y);
        return 0;
    case wm::MouseLeave:
        OnMouseLeave();
        return 0;
    default:
        return DefaultProcedure(window, message, wparam, lparam);
    }
}

}  // namespace velmora
