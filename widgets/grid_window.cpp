#include "widgets/grid_window.h"

#include <algorithm>
#include <cstring>

#include "widgets/module.h"

namespace velmora {

using namespace platform;

namespace {
constexpr ColorRef kSelectionColor = MakeColorRef(150, 180, 255);
constexpr ColorRef kWhite = MakeColorRef(255, 255, 255);
// What the window's width grows by when the vertical bar goes away: the
// bar's width on the platform the grid was drawn for.
constexpr std::int32_t kRemovedBarWidth = 16;
constexpr std::int32_t kLineStep = 5;
constexpr std::int32_t kPageStep = 20;
constexpr std::int32_t kWheelStep = 20;

void RenumberCells(GridRow& row)
{
    std::int32_t column = 0;
    for (GridCell* cell = row.cells; cell != nullptr; cell = cell->next)
        cell->column = column++;
}

void FreeCells(GridRow* row)
{
    GridCell* cell = row->cells;
    while (cell != nullptr) {
        GridCell* next = cell->next;
        delete cell;
        cell = next;
    }
    row->cells = nullptr;
}

GridCell* NewCell(GridRow* row, std::int32_t column, std::int32_t width)
{
    auto* cell = new GridCell;
    cell->column = column;
    cell->width = width;
    cell->row = row;
    return cell;
}

void AppendCell(GridRow& row, GridCell* cell)
{
    GridCell** link = &row.cells;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = cell;
}

unsigned TextFormat(std::int32_t align)
{
    const unsigned horizontal = align == 1 ? dt::Center : (align == 2 ? dt::Right : dt::Left);
    return horizontal | dt::SingleLine | dt::VCenter | dt::WordEllipsis | dt::NoClip;
}
}  // namespace

WindowClassUsage GridWindow::windowClass{"QV_GRIDWIN_Velmora", 0};

GridWindow::GridWindow(WindowHandle parent, std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom, std::int32_t initialRows)
    : parentWindow(parent)
{
    arrowCursor = SystemCursor(idc::Arrow);
    if (!AcquireWindowClass(windowClass, &GridWindow::WindowProcedure, nullptr))
        return;
    classCounted = true;

    selectionBrush = NewSolidBrush(kSelectionColor);
    backgroundBrush = NewSolidBrush(kWhite);
    gridPen = NewPen(ps::Solid, 1, kWhite);
    FontSpec fontSpec;
    fontSpec.height = kRowHeight;
    fontSpec.weight = fw::Normal;
    fontSpec.charSet = kDefaultCharSet;
    fontSpec.quality = font_quality::Proof;
    fontSpec.face = "Palatino";
    font = NewFont(fontSpec);
    textColor = 0;

    const WindowSpec spec{ws_ex::None,  windowClass.name, nullptr, ws::Child | ws::ClipSiblings | ws::ClipChildren,
                          left,         top,              right - left, bottom - top,
                          parentWindow, moduleInstance,   this};
    window = NewWindow(spec);
    if (window == nullptr)
        return;
    if (initialRows != 0) {
        for (std::int32_t i = 0; i < initialRows; ++i)
            AppendRow();
        rowCount = initialRows;
        UpdateVScroll(vScrollAllowed != 0);
        UpdateHScroll(hScrollAllowed != 0);
        Redraw(true);
    }
    SetSingleColumn();
    ShowWindowAs(window, sw::Show);
    UpdateNow(window);
}

GridWindow::~GridWindow()
{
    if (window != nullptr) {
        DeleteWindow(window);
        window = nullptr;
    }
    backBuffer.Release();
    if (selectionBrush != nullptr)
        Delete(selectionBrush);
    if (backgroundBrush != nullptr)
        Delete(backgroundBrush);
    if (gridPen != nullptr)
        Delete(gridPen);
    if (font != nullptr)
        Delete(font);
    selectionBrush = nullptr;
    backgroundBrush = nullptr;
    gridPen = nullptr;
    font = nullptr;
    FreeRows();
    if (classCounted)
        ReleaseWindowClass(windowClass);
}

void GridWindow::FreeRows()
{
    GridRow* row = rows;
    while (row != nullptr) {
        GridRow* next = row->next;
        FreeCells(row);
        delete row;
        row = next;
    }
    rows = nullptr;
}

// Slot behaviour of the plain grid.

void GridWindow::OnLButtonDown(std::int32_t x, std::int32_t y)
{
    if (FocusWindow() != window)
        GiveFocus(window);
    OnBodyClick(x, y);
}

void GridWindow::OnRButtonDown(std::int32_t, std::int32_t) {}
void GridWindow::OnLButtonUp(std::int32_t, std::int32_t) {}
void GridWindow::OnLButtonDblClk(std::int32_t, std::int32_t) {}

void GridWindow::OnMouseMove(std::int32_t, std::int32_t, std::uint32_t)
{
    if (CurrentCursor() != arrowCursor)
        ShowCursorShape(arrowCursor);
}

void GridWindow::OnMouseLeave() {}
void GridWindow::OnMouseHover(std::int32_t, std::int32_t) {}

void GridWindow::OnMouseWheel(std::int32_t delta)
{
    if (vScrollAllowed == 0 && hScrollAllowed == 0)
        return;
    MoveVerticalPosition((-kWheelStep * delta) / kWheelDelta);
    Redraw(true);
}

void GridWindow::OnKillFocus() {}
void GridWindow::OnBodyClick(std::int32_t, std::int32_t) {}
void GridWindow::GridReserved11(std::int32_t, std::int32_t, std::int32_t) {}
void GridWindow::GridReserved12(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GridWindow::OnDestroy() {}
void GridWindow::GridReserved14() {}
void GridWindow::OnCommand(WindowHandle, WParam, LParam) {}
void GridWindow::OnShowWindow(WParam, LParam) {}
void GridWindow::OnTimer(WParam) {}
bool GridWindow::OnHScrollControl(std::int32_t, LParam) { return false; }
void GridWindow::OnKeyDown(std::int32_t, LParam) {}
void GridWindow::OnKeyUp(std::int32_t, LParam) {}

// Table operations.

std::int32_t GridWindow::InheritedWidth(std::int32_t column) const
{
    for (const GridRow* row = rows; row != nullptr; row = row->next) {
        for (const GridCell* cell = row->cells; cell != nullptr; cell = cell->next) {
            if (cell->column == column)
                return cell->width;
        }
    }
    return kDefaultCellWidth;
}

std::int32_t GridWindow::AppendRow()
{
    auto* row = new GridRow;
    GridRow** link = &rows;
    std::int32_t lastIndex = -1;
    while (*link != nullptr) {
        lastIndex = (*link)->index;
        link = &(*link)->next;
    }
    row->index = lastIndex + 1;
    row->height = kRowHeight;
    for (std::int32_t column = 0; column < columnCount; ++column)
        AppendCell(*row, NewCell(row, column, InheritedWidth(column)));
    *link = row;
    ++rowCount;
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    return rowCount;
}

std::int32_t GridWindow::RemoveLastRow()
{
    GridRow** link = &rows;
    while (*link != nullptr && (*link)->index != rowCount - 1)
        link = &(*link)->next;
    if (*link != nullptr) {
        GridRow* row = *link;
        *link = row->next;
        FreeCells(row);
        delete row;
        --rowCount;
        std::int32_t index = 0;
        for (GridRow* rest = rows; rest != nullptr; rest = rest->next)
            rest->index = index++;
    }
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    return rowCount;
}

std::int32_t GridWindow::AppendColumn()
{
    if (rowCount <= 0)
        return columnCount;
    const std::int32_t width = InheritedWidth(columnCount - 1);
    for (GridRow* row = rows; row != nullptr; row = row->next) {
        AppendCell(*row, NewCell(row, 0, width));
        RenumberCells(*row);
    }
    ++columnCount;
    UpdateHScroll(hScrollAllowed != 0);
    UpdateVScroll(vScrollAllowed != 0);
    return columnCount;
}

std::int32_t GridWindow::RemoveLastColumn()
{
    bool removed = false;
    for (GridRow* row = rows; row != nullptr; row = row->next) {
        GridCell** link = &row->cells;
        while (*link != nullptr && (*link)->column != columnCount - 1)
            link = &(*link)->next;
        if (*link == nullptr)
            continue;
        GridCell* cell = *link;
        *link = cell->next;
        delete cell;
        RenumberCells(*row);
        removed = true;
    }
    if (removed)
        --columnCount;
    UpdateHScroll(hScrollAllowed != 0);
    UpdateVScroll(vScrollAllowed != 0);
    return columnCount;
}

std::int32_t GridWindow::SetRowCount(std::int32_t count, bool redraw)
{
    count = std::max(count, 0);
    if (count == rowCount)
        return rowCount;
    // Counted loops: a removal that finds no row does not lower rowCount.
    for (std::int32_t have = rowCount; have < count; ++have)
        AppendRow();
    for (std::int32_t have = rowCount; have > count; --have)
        RemoveLastRow();
    rowCount = count;
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    if (redraw)
        Redraw(true);
    return rowCount;
}

std::int32_t GridWindow::SetSingleColumn()
{
    if (columnCount == 1)
        return 1;
    // Counted loops: without rows neither operation changes columnCount.
    for (std::int32_t have = columnCount; have > 1; --have)
        RemoveLastColumn();
    for (std::int32_t have = columnCount; have < 1; ++have)
        AppendColumn();
    columnCount = 1;
    Redraw(true);
    return 1;
}

std::int32_t GridWindow::SetCellText(std::int32_t rowIndex, const char* text)
{
    GridRow* row = RowWithIndex(rowIndex);
    if (row == nullptr)
        return 0;
    GridCell* cell = row->cells;
    while (cell != nullptr && cell->column != 0)
        cell = cell->next;
    if (cell == nullptr)
        return 0;
    const std::size_t length = strnlen(text, GridCell::kTextBytes - 1);
    std::memcpy(cell->text, text, length);
    cell->text[length] = '\0';
    cell->align = 0;
    return static_cast<std::int32_t>(length);
}

std::int32_t GridWindow::ResetRowHeight(std::int32_t rowIndex)
{
    GridRow* row = RowWithIndex(rowIndex);
    if (row != nullptr)
        row->height = kRowHeight;
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    return kRowHeight;
}

void GridWindow::SetColumnWidth(std::int32_t column, std::int32_t width, bool redraw)
{
    for (GridRow* row = rows; row != nullptr; row = row->next) {
        for (GridCell* cell = row->cells; cell != nullptr; cell = cell->next) {
            if (cell->column == column) {
                cell->width = width;
                break;
            }
        }
    }
    UpdateHScroll(hScrollAllowed != 0);
    UpdateVScroll(vScrollAllowed != 0);
    if (redraw)
        Redraw(true);
}

bool GridWindow::HasStyle(std::uint32_t styleBit) const
{
    return window != nullptr && (static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style)) & styleBit) != 0;
}

void GridWindow::RemoveStyle(std::uint32_t styleBit)
{
    const auto style = static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style));
    WriteWindowLong(window, gwl::Style, static_cast<LParam>(static_cast<std::int32_t>(style & ~styleBit)));
    PlaceWindow(window, nullptr, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::FrameChanged);
}

void GridWindow::SetVScroll(bool allowed)
{
    const std::uint8_t flag = allowed ? 1 : 0;
    if (flag == vScrollAllowed)
        return;
    vScrollAllowed = flag;
    if (!allowed && HasStyle(ws::VScroll))
        RemoveStyle(ws::VScroll);
    UpdateVScroll(vScrollAllowed != 0);
    UpdateHScroll(hScrollAllowed != 0);
    Redraw(true);
}

void GridWindow::DisableHScroll()
{
    if (hScrollAllowed != 1)
        return;
    hScrollAllowed = 0;
    if (HasStyle(ws::HScroll))
        RemoveStyle(ws::HScroll);
    UpdateHScroll(false);
    UpdateVScroll(vScrollAllowed != 0);
    Redraw(true);
}

GridRow* GridWindow::RowWithIndex(std::int32_t rowIndex) const
{
    for (GridRow* row = rows; row != nullptr; row = row->next) {
        if (row->index == rowIndex)
            return row;
    }
    return nullptr;
}

std::int32_t GridWindow::RowTop(const GridRow* target) const
{
    std::int32_t top = -VOffset();
    for (const GridRow* row = rows; row != nullptr && row != target; row = row->next)
        top += row->height;
    return top;
}

bool GridWindow::IsRowVisible(std::int32_t rowTop, std::int32_t rowBottom) const
{
    const Rect client = ClientRectOf(window);
    return (rowTop < client.top && client.top <= rowBottom) || (rowTop <= client.bottom && client.bottom < rowBottom) ||
           (client.top <= rowTop && rowBottom <= client.bottom);
}

GridRow* GridWindow::RowAt(std::int32_t, std::int32_t y) const
{
    if (window == nullptr)
        return nullptr;
    std::int32_t rowTop = -VOffset();
    for (GridRow* row = rows; row != nullptr; row = row->next) {
        const std::int32_t rowBottom = rowTop + row->height;
        if (IsRowVisible(rowTop, rowBottom) && rowTop <= y && y < rowBottom)
            return row;
        rowTop = rowBottom;
    }
    return nullptr;
}

// Scroll bars.

std::int32_t GridWindow::TotalHeight() const
{
    std::int32_t total = 0;
    for (const GridRow* row = rows; row != nullptr; row = row->next)
        total += row->height;
    return total;
}

std::int32_t GridWindow::TotalWidth() const
{
    std::int32_t total = 0;
    if (rows != nullptr) {
        for (const GridCell* cell = rows->cells; cell != nullptr; cell = cell->next)
            total += cell->width;
    }
    return total;
}

bool GridWindow::UpdateVScroll(bool allowed)
{
    if (window == nullptr)
        return false;
    const std::int32_t total = TotalHeight();
    if (HeightOf(ClientRectOf(window)) < total) {
        if (!allowed)
            return true;
        if (!HasStyle(ws::VScroll)) {
            const auto style = static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style));
            WriteWindowLong(window, gwl::Style, static_cast<LParam>(static_cast<std::int32_t>(style | ws::VScroll)));
            PlaceWindow(window, nullptr, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::FrameChanged);
        }
        const std::int32_t page = HeightOf(ClientRectOf(window));
        WriteScrollBar(window, sb::Vert, {0, total, static_cast<std::uint32_t>(page), 0}, sif::Range | sif::Page, true);
        return true;
    }
    if (allowed && HasStyle(ws::VScroll)) {
        const auto style = static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style));
        WriteWindowLong(window, gwl::Style, static_cast<LParam>(static_cast<std::int32_t>(style & ~ws::VScroll)));
        const Rect client = ClientRectOf(window);
        PlaceWindow(window, nullptr, 0, 0, WidthOf(client) + kRemovedBarWidth, HeightOf(client),
                    swp::NoMove | swp::NoZOrder | swp::FrameChanged);
    }
    return false;
}

bool GridWindow::UpdateHScroll(bool allowed)
{
    if (window == nullptr)
        return false;
    const std::int32_t total = TotalWidth();
    if (WidthOf(ClientRectOf(window)) < total) {
        if (!allowed)
            return true;
        if (!HasStyle(ws::HScroll)) {
            const auto style = static_cast<std::uint32_t>(ReadWindowLong(window, gwl::Style));
            WriteWindowLong(window, gwl::Style, static_cast<LParam>(static_cast<std::int32_t>(style | ws::HScroll)));
            PlaceWindow(window, nullptr, 0, 0, 0, 0, swp::NoMove | swp::NoSize | swp::NoZOrder | swp::FrameChanged);
        }
        const std::int32_t page = WidthOf(ClientRectOf(window));
        WriteScrollBar(window, sb::Horz, {0, total, static_cast<std::uint32_t>(page), 0}, sif::Range | sif::Page, true);
        return true;
    }
    if (allowed && HasStyle(ws::HScroll))
        RemoveStyle(ws::HScroll);
    return false;
}

std::int32_t GridWindow::VOffset() const
{
    if (!HasStyle(ws::VScroll))
        return 0;
    ScrollBarState bar{};
    ReadScrollBar(window, sb::Vert, &bar);
    const std::int32_t limit = TotalHeight() - HeightOf(ClientRectOf(window));
    return bar.pos < limit ? bar.pos : limit + 1;
}

std::int32_t GridWindow::HOffset() const
{
    if (!HasStyle(ws::HScroll))
        return 0;
    ScrollBarState bar{};
    ReadScrollBar(window, sb::Horz, &bar);
    const std::int32_t limit = TotalWidth() - WidthOf(ClientRectOf(window));
    return bar.pos < limit ? bar.pos : limit + 1;
}

void GridWindow::MoveVerticalPosition(std::int32_t delta)
{
    ScrollBarState bar{};
    ReadScrollBar(window, sb::Vert, &bar);
    bar.pos += delta;
    WriteScrollBar(window, sb::Vert, bar, sif::Pos, true);
}

void GridWindow::ScrollRequest(int bar, WParam wparam)
{
    ScrollBarState state{};
    ReadScrollBar(window, bar, &state);
    switch (LowWord(wparam)) {
    case sb::LineUp:
        state.pos -= kLineStep;
        break;
    case sb::LineDown:
        state.pos += kLineStep;
        break;
    case sb::PageUp:
        state.pos -= kPageStep;
        break;
    case sb::PageDown:
        state.pos += kPageStep;
        break;
    case sb::ThumbTrack:
        state.pos = HighWord(wparam);
        break;
    default:
        return;
    }
    WriteScrollBar(window, bar, state, sif::Pos, true);
    Redraw(true);
}

// Drawing.

void GridWindow::OutlineRect(const Rect& rect)
{
    SurfaceHandle surface = backBuffer.surface();
    MovePenTo(surface, rect.left, rect.top);
    DrawLineTo(surface, rect.right - 1, rect.top);
    DrawLineTo(surface, rect.right - 1, rect.bottom - 1);
    DrawLineTo(surface, rect.left, rect.bottom - 1);
    DrawLineTo(surface, rect.left, rect.top);
}

void GridWindow::DrawRow(const GridRow& row, std::int32_t rowTop, std::int32_t rowBottom, std::int32_t hOffset,
                         ColorRef* currentColor)
{
    SurfaceHandle surface = backBuffer.surface();
    std::int32_t x = -hOffset;
    for (const GridCell* cell = row.cells; cell != nullptr; cell = cell->next) {
        Rect cellRect{x, rowTop, x + cell->width + 1, rowBottom + 1};
        if (row.selected != 0)
            FillWithBrush(surface, cellRect, selectionBrush);
        const ColorRef color = cell->textColor == -1 ? textColor : static_cast<ColorRef>(cell->textColor);
        if (color != *currentColor) {
            SetTextColour(surface, color);
            *currentColor = color;
        }
        OutlineRect(cellRect);
        if (cell->text[0] != '\0') {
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
    SetTextColour(backBuffer.surface(), textColor);
    std::int32_t y = -vOffset;
    bool anyVisible = false;
    for (const GridRow* row = rows; row != nullptr; row = row->next) {
        const std::int32_t rowTop = y;
        const std::int32_t rowBottom = y + row->height;
        if (IsRowVisible(rowTop, rowBottom)) {
            anyVisible = true;
            DrawRow(*row, rowTop, rowBottom, hOffset, &currentColor);
        } else if (anyVisible) {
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
        BeginPainting(window, &record);
        CopyInvalidArea(record, backBuffer.surface());
        EndPainting(window, record);
        return 0;
    }
    case wm::ShowWindow:
        OnShowWindow(wparam, lparam);
        return 0;
    case wm::NcLButtonDown:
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
