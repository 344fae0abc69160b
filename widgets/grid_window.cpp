#include "widgets/grid_window.h"

#include <algorithm>
#include <cstring>

#include "widgets/module.h"

namespace velmora {

using namespace platform;

namespace {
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
    backgroundBrush = NewSolidBrush(kPanelColor);
    gridPen = NewPen(ps::Solid, 1, kPanelColor);
    FontSpec fontSpec;
    fontSpec.height = kRowHeight;
    fontSpec.weight = fw::Normal;
    fontSpec.charSet = kDefaultCharSet;
    fontSpec.quality = font_quality::Proof;
    fontSpec.face = "Palatino";
    font = NewFont(fontSpec);
    textColor = kTextColor;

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

}  // namespace velmora
