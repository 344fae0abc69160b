// The channel buttons outside grouping, and the band read-out that grows
// while its knob is held.

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/layout.h"
#include "shell/plugin.h"

namespace velmora {

using namespace platform;
namespace state = channel_button;

namespace {

constexpr std::int32_t kHeldReadoutPx = 8;
constexpr std::int32_t kReadoutPx = 6;
// Odd bands' read-outs sit in the lower row; the enlarged one rises into
// the upper row's room.
constexpr std::int32_t kHeldOddRaisePx = 3;

}  // namespace

// Clicking the current channel switches its equalizer off and on (no host
// notice); clicking another makes it current.
void DlgVelmora::OnChannelButtonClicked(std::int32_t channel)
{
    if (groupMode != 0)
        return;
    MultiStateWnd& button = *channelButtons[channel];
    if (channel == effect->currentIndex && button.state == state::kCurrent) {
        effect->channels[channel].channelBypass = 1;
        button.SetState(state::kCurrentBypassed);
    } else if (channel == effect->currentIndex && button.state == state::kCurrentBypassed) {
        effect->channels[channel].channelBypass = 0;
        button.SetState(state::kCurrent);
    }
    effect->SetCurrentChannel(channel + 1);
    ShowChannelButtons();
    RefreshSliders();
    RefreshDisplay(channel);
}

// Outside band selection a press on an unmarked knob clears the selection
// (none is kept by this editor yet), and the band's read-out is enlarged
// while the knob is held.
void DlgVelmora::OnKnobDrag(std::int32_t band, bool pressed)
{
    if (band < 0 || band >= kBandCount || bandSelectMode != 0)
        return;
    TextLineFx& readout = *display->ValueLine(band);
    Rect place = readout.windowRect;
    const bool odd = band % 2 == 1;
    if (pressed) {
        readout.fontSize = kHeldReadoutPx;
        readout.Redraw(1);
        if (odd) {
            place.top -= kHeldOddRaisePx;
            place.bottom -= kHeldOddRaisePx;
            readout.SetPlace(place, 1);
        }
        BringToTop(readout.window);
        return;
    }
    readout.fontSize = kReadoutPx;
    readout.Redraw(1);
    readout.SetText(1, "%.1f", effect->channels[effect->currentIndex].curve[static_cast<std::size_t>(band)]);
    if (odd) {
        place.top += kHeldOddRaisePx;
        place.bottom += kHeldOddRaisePx;
        readout.SetPlace(place, 1);
    } else if (band >= 2) {
        BringToTop(display->ValueLine(band - 1)->window);
    }
}

}  // namespace velmora
