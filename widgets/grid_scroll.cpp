// The grid's scroll bars: shown while the content does not fit, and the
// offsets the drawing takes from them.

#include "widgets/grid_window.h"

namespace velmora {

using namespace platform;

namespace {
// What the window's width grows by when the vertical bar goes away: the
// bar's width on the platform the grid was drawn for.
constexpr std::int32_t kRemovedBarWidth = 16;
constexpr std::int32_t kLineStep = 5;
constexpr std::int32_t kPageStep = 20;
}  // namespace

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

}  // namespace velmora
