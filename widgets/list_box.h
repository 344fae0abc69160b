#pragma once

#include <cstdint>

#include "widgets/grid_window.h"

namespace velmora {

// A one-column popup list that follows the mouse: the row under the pointer
// is highlighted, a left press or Enter chooses it (WN_ITEMCHOSEN), Up/Down
// and the wheel step through it (WN_ITEMSTEP), Escape or losing the focus
// closes it (WN_LISTCLOSED). Choosing does not close the list; its owner does.
class QVListBox final : public GridWindow {
public:
    static constexpr std::int32_t kMaxVisibleRows = 8;

    // At (left, top) in the parent, w wide and min(rowCount, 8) rows high;
    // hidden, with neither scroll bar allowed.
    QVListBox(std::int32_t left, std::int32_t top, std::int32_t rowCount, platform::WindowHandle parentWindow,
              std::int32_t width);

    void OnRButtonDown(std::int32_t x, std::int32_t y) override;
    void OnMouseMove(std::int32_t x, std::int32_t y, std::uint32_t keys) override;
    void OnMouseWheel(std::int32_t delta) override;
    void OnKillFocus() override;
    void OnBodyClick(std::int32_t x, std::int32_t y) override;
    void OnCommand(platform::WindowHandle target, platform::WParam wparam, platform::LParam lparam) override;
    void OnKeyDown(std::int32_t virtualKey, platform::LParam keyData) override;
    void OnKeyUp(std::int32_t virtualKey, platform::LParam keyData) override;

    // The height the owner gives the list.
    std::int32_t VisibleHeight() const;
    // Moves the list to (left, top), width wide and VisibleHeight high, z-order
    // unchanged, and gives its column that width: rows added since
    // construction have the grid's default width.
    void Place(std::int32_t left, std::int32_t top, std::int32_t width);
    // Opens the popup with no selection, on top of its siblings.
    void ShowPopup(bool takeFocus);
    // Closes an open popup (WN_LISTCLOSED); nothing when it is not open.
    void HidePopup();
    // The selected row's top and bottom when that row is visible.
    bool SelectedRowRect(std::int32_t* top, std::int32_t* bottom) const;
    // The row under the point becomes the selection; nothing when none is.
    void SelectRowAt(std::int32_t x, std::int32_t y);

    std::int32_t rowStep = kRowHeight;
    std::int32_t selection = -1;
    std::int32_t shown = 0;
    std::int32_t hideOnFocusLoss = 1;
    std::int32_t hoverSelect = 1;

private:
    void Notify(unsigned message, platform::WParam wparam);
    void MarkOnly(GridRow* row);
    void StepUp();
    void StepDown();
    void Close();
};

}  // namespace velmora
