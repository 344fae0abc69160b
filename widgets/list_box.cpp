#include "widgets/list_box.h"

#include <algorithm>

#include "widgets/base_wnd.h"
#include "widgets/key_forwarding.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;

QVListBox::QVListBox(std::int32_t left, std::int32_t top, std::int32_t initialRows, WindowHandle parent,
                     std::int32_t width)
    : GridWindow(parent, left, top, left + width, top + std::min(initialRows, kMaxVisibleRows) * kRowHeight,
                 initialRows)
{
    if (window == nullptr)
        return;
    SetVScroll(false);
    DisableHScroll();
    ShowWindowAs(window, sw::Hide);
    for (GridRow* row = rows; row != nullptr; row = row->next)
        ResetRowHeight(row->index);
    SetColumnWidth(0, width, false);
}

void QVListBox::Notify(unsigned message, WParam wparam)
{
    PostMessageTo(parentWindow, message, wparam, reinterpret_cast<LParam>(window));
}

std::int32_t QVListBox::VisibleHeight() const
{
    return std::min(rowCount, kMaxVisibleRows) * rowStep;
}

void QVListBox::Place(std::int32_t left, std::int32_t top, std::int32_t width)
{
    if (window == nullptr)
        return;
    PlaceWindow(window, nullptr, left, top, width, VisibleHeight(), swp::NoZOrder);
    SetColumnWidth(0, width, true);
}

void QVListBox::ShowPopup(bool takeFocus)
{
    ShowWindowAs(window, sw::Show);
    BringToTop(window);
    if (takeFocus)
        GiveFocus(window);
    selection = -1;
    for (GridRow* row = rows; row != nullptr; row = row->next)
        row->selected = 0;
    shown = 1;
    Redraw(true);
}

// Clears `shown` before hiding: hiding moves the focus away, and the focus
// loss must not report the closing a second time.
void QVListBox::Close()
{
    Notify(WN_LISTCLOSED, 0);
    shown = 0;
    ShowWindowAs(window, sw::Hide);
}

void QVListBox::HidePopup()
{
    if (shown != 0)
        Close();
}

bool QVListBox::SelectedRowRect(std::int32_t* top, std::int32_t* bottom) const
{
    const GridRow* row = RowWithIndex(selection);
    if (row == nullptr || window == nullptr)
        return false;
    const std::int32_t rowTop = RowTop(row);
    const std::int32_t rowBottom = rowTop + row->height;
    if (!IsRowVisible(rowTop, rowBottom))
        return false;
    *top = rowTop;
    *bottom = rowBottom;
    return true;
}

void QVListBox::MarkOnly(GridRow* chosen)
{
    for (GridRow* row = rows; row != nullptr; row = row->next)
        row->selected = 0;
    chosen->selected = 1;
}

void QVListBox::SelectRowAt(std::int32_t x, std::int32_t y)
{
    GridRow* row = RowAt(x, y);
    if (row == nullptr)
        return;
    selection = row->index;
    MarkOnly(row);
    Redraw(true);
}

void QVListBox::OnRButtonDown(std::int32_t, std::int32_t)
{
    Notify(WN_ITEMMENU, static_cast<WParam>(selection));
}

void QVListBox::OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t)
{
    if (!Contains(ClientRectOf(window), {x, y}) || hoverSelect != 1)
        return;
    SelectRowAt(x, y);
    Notify(WN_ITEMHOVER, static_cast<WParam>(selection));
}

void QVListBox::StepUp()
{
    selection = std::max(selection - 1, 0);
    GridRow* row = RowWithIndex(selection);
    if (row != nullptr) {
        MarkOnly(row);
        Redraw(true);
        if (RowTop(row) + row->height <= 0) {
            MoveVerticalPosition(-rowStep);
            Redraw(true);
        }
    }
    Notify(WN_ITEMSTEP, static_cast<WParam>(selection));
}

void QVListBox::StepDown()
{
    selection = std::min(selection + 1, rowCount - 1);
    GridRow* row = RowWithIndex(selection);
    if (row != nullptr) {
        MarkOnly(row);
        Redraw(true);
        if (RowTop(row) >= HeightOf(ClientRectOf(window))) {
            MoveVerticalPosition(rowStep);
            Redraw(true);
        }
    }
    Notify(WN_ITEMSTEP, static_cast<WParam>(selection));
}

void QVListBox::OnMouseWheel(std::int32_t delta)
{
    if (delta <= 0)
        StepDown();
    else
        StepUp();
}

void QVListBox::OnKillFocus()
{
    if (IsWindowShown(window) && hideOnFocusLoss == 1 && shown != 0)
        Close();
}

void QVListBox::OnBodyClick(std::int32_t, std::int32_t)
{
    Notify(WN_ITEMCHOSEN, static_cast<WParam>(selection));
}

void QVListBox::OnCommand(WindowHandle, WParam wparam, LParam lparam)
{
    SendMessageTo(parentWindow, WN_LISTCOMMAND, wparam, lparam);
}

void QVListBox::OnKeyDown(std::int32_t virtualKey, LParam)
{
    switch (virtualKey) {
    case vk::Return:
        Notify(WN_ITEMCHOSEN, static_cast<WParam>(selection));
        break;
    case vk::Shift:
        Notify(WN_SHIFTDOWN, 0);
        break;
    case vk::Escape:
        HidePopup();
        break;
    case vk::Up:
        StepUp();
        break;
    case vk::Down:
        StepDown();
        break;
    default:
        break;
    }
}

void QVListBox::OnKeyUp(std::int32_t virtualKey, LParam)
{
    ReportShiftUp(parentWindow, window, virtualKey);
}

}  // namespace velmora
