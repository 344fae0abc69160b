// The channel buttons and the SHIFT gestures: the editor's handlers hand
// them to the grouping and the band selection; the band read-out grows while
// its knob is held.

#include "editor/channel_buttons.h"

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "shell/plugin.h"

namespace velmora {

using namespace platform;

namespace {

constexpr std::int32_t kShiftKey = 16;
constexpr std::int32_t kHeldReadoutPx = 8;
constexpr std::int32_t kReadoutPx = 6;
// Odd bands' read-outs sit in the lower row; the enlarged one rises into
// the upper row's room.
constexpr std::int32_t kHeldOddRaisePx = 3;

}  // namespace

int32_t EditorGroupingPort::CurrentChannel() const
{
    return editor_.effect->currentIndex;
}

int32_t EditorGroupingPort::ChannelBypass(int32_t channel) const
{
    return editor_.effect->channels[channel].channelBypass;
}

void EditorGroupingPort::SetChannelBypass(int32_t channel, int32_t on)
{
    editor_.effect->channels[channel].channelBypass = on;
}

int32_t EditorGroupingPort::ButtonState(int32_t channel) const
{
    return editor_.channelButtons[channel]->state;
}

int32_t EditorGroupingPort::ButtonStateCount(int32_t channel) const
{
    return editor_.channelButtons[channel]->frameCount;
}

void EditorGroupingPort::ShowButtonState(int32_t channel, int32_t state)
{
    editor_.channelButtons[channel]->SetState(state);
}

void EditorGroupingPort::CopyChannelCurve(const EditorSeam::Access& held, int32_t from, int32_t to)
{
    CopyChannelCurveHeld(*editor_.effect, held, from, to);
}

void EditorGroupingPort::DesignChannel(int32_t channel)
{
    editor_.effect->DesignChannels(channel);
}

// The curve is read once, under the effect's lock: a host thread may be
// loading or editing it.
void EditorGroupingPort::SelectChannel(int32_t channel)
{
    editor_.effect->SetCurrentChannel(channel + 1);
    editor_.RefreshSliders();
    editor_.display->UpdateResponseCurves(channel, editor_.effect->CurveOf(channel));
}

void EditorGroupingPort::RepaintGraph()
{
    editor_.display->RepaintGraph();
}

int32_t EditorGroupingPort::KnobFrame(int32_t band) const
{
    return editor_.bandSliders[band]->knobFrame;
}

int32_t EditorGroupingPort::KnobFrameCount(int32_t band) const
{
    return editor_.bandSliders[band]->knobFrames;
}

void EditorGroupingPort::ShowKnobFrame(int32_t band, int32_t frame)
{
    editor_.bandSliders[band]->knobFrame = frame;
    editor_.bandSliders[band]->Redraw();
}

int DlgVelmora::OnKeyDown(std::int32_t virtualKey, LParam)
{
    if (virtualKey == kShiftKey)
        grouping_.OnShiftDownOnEditor();
    return 0;
}

int DlgVelmora::OnKeyUp(std::int32_t virtualKey, LParam)
{
    if (virtualKey == kShiftKey)
        grouping_.OnShiftUpOnEditor();
    return 0;
}

// A press on a channel button takes the focus from the editor: that keeps
// grouping, as moving from one button to the next does.
void DlgVelmora::OnKillFocus()
{
    grouping_.OnFocusLost(IsChannelButton(FocusWindow()));
}

void DlgVelmora::OnShiftDown(WindowHandle sender)
{
    grouping_.OnShiftDownFromWidget(IsBandSlider(sender));
}

// Posted by the window that lost the focus, so the focus window is the new one.
void DlgVelmora::OnFocusLost(WindowHandle sender)
{
    if (IsChannelButton(sender) || IsBandSlider(sender))
        grouping_.OnFocusLost(IsChannelButton(FocusWindow()));
}

// While selecting, a press marks or unmarks the band; otherwise the band
// selection follows the knob touched and its read-out is enlarged while the
// knob is held.
void DlgVelmora::OnKnobDrag(std::int32_t band, bool pressed)
{
    if (band < 0 || band >= kBandCount)
        return;
    const bool selecting = grouping_.bandSelectMode != 0;
    // Only this thread changes the band selection: it works on a copy and
    // puts it back, so the knobs are drawn with no lock held.
    BandSelection selection = link_.Snapshot().selection;
    OnKnobDragged(selection, groupingPort_, selecting, band, pressed);
    link_.Lock()->selection = selection;
    if (!selecting)
        ShowHeldKnobReadout(band, pressed);
}

void DlgVelmora::ShowHeldKnobReadout(std::int32_t band, bool pressed)
{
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
    readout.SetText(1, "%.1f", effect->CurveOf(effect->currentIndex)[static_cast<std::size_t>(band)]);
    if (odd) {
        place.top += kHeldOddRaisePx;
        place.bottom += kHeldOddRaisePx;
        readout.SetPlace(place, 1);
    } else if (band >= 2) {
        BringToTop(display->ValueLine(band - 1)->window);
    }
}

bool DlgVelmora::IsChannelButton(WindowHandle candidate) const
{
    for (const MultiStateWnd* button : channelButtons) {
        if (candidate != nullptr && button->window == candidate)
            return true;
    }
    return false;
}

bool DlgVelmora::IsBandSlider(WindowHandle candidate) const
{
    for (const SliderPngFx* slider : bandSliders) {
        if (candidate != nullptr && slider->window == candidate)
            return true;
    }
    return false;
}

}  // namespace velmora
