// Standard scroll bars of the headless backend: their state, the room they
// take from the client area, and what a press on one of them sends.

#include <algorithm>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

std::uint32_t StyleBit(int bar)
{
    return bar == sb::Vert ? ws::VScroll : ws::HScroll;
}

// The highest position that still shows a full page: a range of 0 to 99 with page 10 ends at 90.
// Pages 0 and 1 both allow 99, and the result never drops below min.
std::int32_t LastPosition(const ScrollBarState& state)
{
    const std::int32_t pageExtent = std::max(static_cast<std::int32_t>(state.page) - 1, 0);
    return std::max(state.min, state.max - pageExtent);
}

}  // namespace

Rect ScrollBarRect(const Window& window, int bar)
{
    if ((window.frameStyle & StyleBit(bar)) == 0)
        return {};
    // The frame without bars gives the outer border the bar rests against; the frame with bars
    // gives the client area it runs along. The bar is only as long as that area, which leaves the
    // corner between two bars free.
    const Insets frame = FrameInsets(window.frameStyle & ~(ws::VScroll | ws::HScroll), window.exStyle);
    const Insets all = FrameInsets(window.frameStyle, window.exStyle);
    const Rect client = ClientRectOfWindow(window);
    const std::int32_t width = WidthOf(window.rect);
    const std::int32_t height = HeightOf(window.rect);
    if (bar == sb::Vert)
        return {width - frame.right - kScrollBarThickness, all.top, width - frame.right, all.top + client.bottom};
    return {all.left, height - frame.bottom - kScrollBarThickness, all.left + client.right, height - frame.bottom};
}

// Turns a press into one scroll message followed by EndScroll. It does not move the position
// itself; that is left to the window's procedure.
void ScrollBarPress(Window& window, int bar, Point screen)
{
    const Rect r = ScrollBarRect(window, bar);
    if (IsEmpty(r))
        return;
    const Point origin = WindowOrigin(window);
    const bool vertical = bar == sb::Vert;
    const std::int32_t along = vertical ? screen.y - origin.y - r.top : screen.x - origin.x - r.left;
    const std::int32_t length = vertical ? HeightOf(r) : WidthOf(r);
    const std::int32_t arrow = std::min(kScrollBarThickness, length / 2);
    const ScrollBarState& state = window.bars[static_cast<std::size_t>(bar)].state;
    int code = sb::ThumbPosition;
    if (along < arrow) {
        code = sb::LineUp;
    } else if (along >= length - arrow) {
        code = sb::LineDown;
    } else {
        const std::int32_t track = length - 2 * arrow;
        // Both ends of the range count, so 0 to 99 is 100 steps.
        const std::int32_t range = std::max(state.max - state.min + 1, 1);
        // The thumb takes the page's share of the track: track 100, range 100 and page 25 give 25.
        // Without a page it has a fixed size.
        const std::int32_t thumb = state.page == 0
                                       ? std::min(kScrollBarThickness, track)
                                       : std::clamp(static_cast<std::int32_t>(track * static_cast<std::int64_t>(
                                                                                          state.page) / range),
                                                    8, track);
        // At least 1, because a page that fills the range leaves no travel and the division below
        // would be by zero.
        const std::int32_t travel = std::max(LastPosition(state) - state.min, 1);
        // With track 100, thumb 25, range 0 to 99 and page 25, the travel is 75, so position 30
        // puts the thumb 75 * 30 / 75 = 30 past the arrow. The product is formed in 64 bits so
        // that large ranges do not overflow.
        const std::int32_t thumbStart =
            arrow + static_cast<std::int32_t>(static_cast<std::int64_t>(track - thumb) * (state.pos - state.min) /
                                              travel);
        // A press on the thumb itself matches neither case and reports the current position.
        if (along < thumbStart)
            code = sb::PageUp;
        else if (along >= thumbStart + thumb)
            code = sb::PageDown;
    }
    const unsigned message = vertical ? wm::VScroll : wm::HScroll;
    const auto position = static_cast<std::uint16_t>(code == sb::ThumbPosition ? state.pos : 0);
    SendMessageTo(&window, message, MakeWParam(static_cast<std::uint16_t>(code), position), 0);
    // The first message may have destroyed the window, and then EndScroll is not sent.
    if (window.alive)
        SendMessageTo(&window, message, MakeWParam(sb::EndScroll, 0), 0);
}

}  // namespace velmora::platform::headless

namespace velmora::platform {

using namespace headless;

// Changes only the fields named in the mask, then brings the whole state back into range and
// returns the resulting position, which may differ from the one asked for. An unknown bar or a
// dead window gives 0.
int WriteScrollBar(WindowHandle handle, int bar, const ScrollBarState& state, unsigned mask, bool)
{
    Window* window = Live(handle);
    if (window == nullptr || (bar != sb::Vert && bar != sb::Horz))
        return 0;
    ScrollBarState& s = window->bars[static_cast<std::size_t>(bar)].state;
    const ScrollBarState before = s;
    if ((mask & sif::Range) != 0) {
        s.min = state.min;
        s.max = state.max;
    }
    if ((mask & sif::Page) != 0)
        s.page = state.page;
    if ((mask & sif::Pos) != 0)
        s.pos = state.pos;
    // Computed in 64 bits because max - min + 1 can exceed 32. A range of 0 to 99 limits a page of
    // 150 to 100.
    const std::int64_t range = std::max<std::int64_t>(static_cast<std::int64_t>(s.max) - s.min + 1, 0);
    s.page = static_cast<std::uint32_t>(std::min<std::int64_t>(s.page, range));
    // Must follow the page limit, since the last position depends on it: with 0 to 99 and page 10,
    // a request for 95 becomes 90.
    s.pos = std::clamp(s.pos, s.min, LastPosition(s));

    const bool paramsChanged = before.min != s.min || before.max != s.max || before.page != s.page;
    if ((mask & (sif::Range | sif::Page)) != 0 && paramsChanged) {
        // A bar is needed only if there is somewhere to scroll: page 100 on 0 to 99 gives 0 < 0,
        // so it can go.
        const bool needed = s.min < s.max - std::max(static_cast<std::int32_t>(s.page) - 1, 0);
        const bool shown = (window->frameStyle & StyleBit(bar)) != 0;
        if (!needed && shown && (mask & sif::DisableNoScroll) == 0) {
            window->style &= ~StyleBit(bar);
            // Layout, drawing and hit testing read frameStyle, so the change of style is followed
            // by a frame update.
            ApplyFrameChange(*window);
        } else if (needed && !shown && mask != sif::Page) {
            window->style |= StyleBit(bar);
            ApplyFrameChange(*window);
        }
    }
    return s.pos;
}

bool ReadScrollBar(WindowHandle handle, int bar, ScrollBarState* state)
{
    const Window* window = Live(handle);
    if (window == nullptr || state == nullptr || (bar != sb::Vert && bar != sb::Horz))
        return false;
    *state = window->bars[static_cast<std::size_t>(bar)].state;
    return true;
}

int ScrollBarThickness()
{
    return kScrollBarThickness;
}

}  // namespace velmora::platform
