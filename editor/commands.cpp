// The editor's notification table: each widget's report turned into a call
// of the effect's routines or a change of the editor's own popups.

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/setup_dialogs.h"
#include "engine/design.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;

namespace {

// A redesign result of 4 (a group was involved) designs every channel.
int DesignTarget(std::int32_t result, std::int32_t channel)
{
    return result == redesign::kAllChannels ? kAllChannels : channel;
}

}  // namespace

LResult DlgVelmora::OnUserMessage(WindowHandle, unsigned message, WParam wparam, LParam lparam)
{
    if (link_.HandlePosted(message))
        return 1;
    const auto sender = reinterpret_cast<WindowHandle>(lparam);
    switch (message) {
    case WN_CLICKED:
        OnClicked(sender, static_cast<std::int32_t>(wparam));
        return 1;
    case WN_VALUECHANGED:
        OnBandSliderChanged(static_cast<std::int32_t>(wparam));
        return 1;
    case WN_ITEMCHOSEN:
        OnItemChosen(sender, static_cast<std::int32_t>(wparam));
        return 1;
    case WN_LISTCLOSED:
        OnListClosed(sender);
        return 1;
    case WN_ITEMHOVER:
        OnItemHover(sender, static_cast<std::int32_t>(wparam));
        return 1;
    case WN_ITEMMENU:
        OnItemMenu(sender, static_cast<std::int32_t>(wparam));
        return 1;
    case WN_ITEMSTEP:
        OnItemStep(sender);
        return 1;
    case WN_LISTCOMMAND:
        OnListCommand(wparam);
        return 1;
    case WN_MOUSEENTER:
    case WN_MOUSELEAVE:
        OnPointerOverButton(sender, message == WN_MOUSEENTER);
        return 1;
    case WN_DRAG:
        OnKnobDrag(static_cast<std::int32_t>(wparam), lparam == 1);
        return 1;
    case WN_SHIFTDOWN:
        OnShiftDown(sender);
        return 1;
    case WN_SHIFTUP:
        grouping_.OnShiftUpFromWidget();
        return 1;
    case WN_FOCUSLOST:
        OnFocusLost(sender);
        return 1;
    default:
        return 0;
    }
}

// Senders are tested in the table's order; a channel button's click is
// part of the grouping gestures.
void DlgVelmora::OnClicked(WindowHandle sender, std::int32_t state)
{
    const std::int32_t current = effect->currentIndex;
    if (sender == bypassButton->window) {
        effect->SetBypass(state);
    } else if (sender == linkButton->window) {
        effect->SetLinkBands(state);
    } else if (sender == highCutButton->window) {
        // No design, no host notification: the cut filters follow the flag,
        // a cascade switched on from rest.
        effect->SetHighCut(state);
        RefreshDisplay(current);
    } else if (sender == lowCutButton->window) {
        effect->SetLowCut(state);
        RefreshDisplay(current);
    } else if (sender == loadButton->window) {
        LoadSetupFile(*this);
    } else if (sender == saveButton->window) {
        presetList->HidePopup();
        presetMenu->HidePopup();
        saveMenu->ShowPopup(true);
    } else if (sender == curveButton->window) {
        OnCurveSwitch((state & 1) != 0);
    } else if (sender == flatButton->window) {
        const std::int32_t result = effect->FlattenCurve(current);
        RefreshSliders();
        effect->DesignChannels(DesignTarget(result, current));
        RefreshDisplay(current);
    }
    for (std::int32_t k = 0; k < kEditorChannels; ++k) {
        if (sender == channelButtons[k]->window)
            grouping_.OnChannelButtonClicked(k);
    }
}

// The slider's own value is the request; what the curve routines store is
// shown back, since linking, groups and the band selection may change it.
void DlgVelmora::OnBandSliderChanged(std::int32_t band)
{
    if (band < 0 || band >= kBandCount)
        return;
    const std::int32_t current = effect->currentIndex;
    const std::int32_t result = effect->SetBandGain(current, band, static_cast<double>(bandSliders[band]->value));
    const double storedDb = effect->CurveOf(current)[static_cast<std::size_t>(band)];
    bandSliders[band]->SetValue(static_cast<float>(storedDb));
    ShowBandReadout(band, storedDb);
    if (effect->linkBands == 1 || BandSelectionActive())
        RefreshSliders();
    effect->DesignChannels(DesignTarget(result, current));
    effect->Notify(parameter::kCurve);
    effect->Notify(parameter::kPreset);
    RefreshDisplay(current);
}

// Over a channel button the hint line takes the band read-outs' place.
void DlgVelmora::OnPointerOverButton(WindowHandle sender, bool entered)
{
    if (entered) {
        bool fromChannelButton = false;
        for (const MultiStateWnd* button : channelButtons)
            fromChannelButton = fromChannelButton || button->window == sender;
        if (grouping_.groupMode != 0 || !fromChannelButton)
            return;
        hintButton = sender;
        for (int band = 0; band < kBandCount; ++band)
            ShowWindowAs(display->ValueLine(band)->window, sw::Hide);
        display->HintLine()->SetText(1, "%s",
                                     "Click to mute channel or Click + SHIFT Key to add or remove channel form group");
        ShowWindowAs(display->HintLine()->window, sw::Show);
    } else if (sender == hintButton) {
        ShowWindowAs(display->HintLine()->window, sw::Hide);
        display->HintLine()->SetText(1, "%s", "");
        for (int band = 0; band < kBandCount; ++band)
            ShowWindowAs(display->ValueLine(band)->window, sw::Show);
    }
}

bool DlgVelmora::BandSelectionActive() const
{
    return effect->editor->Snapshot().selection.count > 0;
}

void DlgVelmora::RefreshSliders()
{
    RefreshSliders(effect->CurveOf(effect->currentIndex));
}

void DlgVelmora::RefreshSliders(const EqCurve& curve)
{
    for (std::int32_t band = 0; band < kBandCount; ++band) {
        const double gainDb = curve[static_cast<std::size_t>(band)];
        if (bandSliders[band]->value != static_cast<float>(gainDb))
            bandSliders[band]->SetValue(static_cast<float>(gainDb));
        ShowBandReadout(band, gainDb);
    }
}

}  // namespace velmora
