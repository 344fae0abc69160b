#include "editor/editor_link.h"

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "widgets/platform/dialogs.h"

namespace velmora {

using namespace platform;

NativeWindow EditorLink::Window()
{
    return editor_.window;
}

void EditorLink::ShowBypass(int32_t on)
{
    editor_.bypassButton->SetCheck(on);
}

void EditorLink::ShowLinkBands(int32_t on)
{
    editor_.linkButton->SetCheck(on);
}

void EditorLink::ShowMasterGain(double gainDb)
{
    editor_.display->ShowMasterGain(gainDb);
}

void EditorLink::ShowCurrentCurve()
{
    editor_.RefreshSliders();
}

bool EditorLink::IsGroupEditing()
{
    return editor_.Grouping().groupMode != 0;
}

int EditorLink::ChannelButtonStateCount(int channel)
{
    return editor_.channelButtons[channel]->frameCount;
}

void EditorLink::SetChannelButtonState(int channel, int32_t state)
{
    editor_.channelButtons[channel]->SetState(state);
}

void EditorLink::RefreshChannelButtons()
{
    editor_.Grouping().RefreshChannelButtons();
}

void EditorLink::ShowCutSwitches(int32_t highCut, int32_t lowCut)
{
    editor_.highCutButton->SetCheck(highCut);
    editor_.lowCutButton->SetCheck(lowCut);
}

void EditorLink::DisplaySwitchesChanged()
{
    const int32_t(&on)[kDisplaySwitchCount] = State().displaySwitches;
    editor_.display->SetSwitches(on[display_switch::kFft], on[display_switch::kFill], on[display_switch::kRe],
                                 on[display_switch::kSm]);
    editor_.display->UpdateResponseCurves(editor_.effect->currentIndex);
}

void EditorLink::RefreshResponse(int channel)
{
    editor_.display->UpdateResponseCurves(channel);
}

void EditorLink::ShowBandBars(bool visible, int channel)
{
    editor_.display->ShowBandBars(visible, channel);
}

void EditorLink::AlgorithmChanged()
{
    editor_.display->Post(DisplayRequest::kResponseGridChanged);
}

void EditorLink::FirResolutionChanged()
{
    editor_.display->Post(DisplayRequest::kResponseGridChanged);
}

void EditorLink::SampleRateChanged(double sampleRate)
{
    editor_.display->Post(DisplayRequest::kSampleRateChanged, static_cast<WParam>(sampleRate));
}

// The display's own frame request never smooths over time.
void EditorLink::AnalyserFrame(bool)
{
    editor_.display->Post(DisplayRequest::kAnalyserFrame);
}

void EditorLink::StartAnalyser()
{
    editor_.display->Post(DisplayRequest::kEffectStarted);
}

void EditorLink::StopAnalyser()
{
    editor_.display->Post(DisplayRequest::kEffectStopped);
}

void EditorLink::ShowMessage(bool ownedByEditor, const char* title, const char* text)
{
    ShowMessageBox(ownedByEditor ? editor_.window : nullptr, text, title, mb::Ok);
}

void EditorLink::PresetListChanged()
{
    editor_.FillPresetList();
}

void EditorLink::PresetRowRenamed(int32_t slot)
{
    if (slot < 0 || slot >= editor_.effect->presetCount)
        return;
    editor_.presetList->SetCellText(slot, editor_.effect->presets[slot].name);
    editor_.presetList->Redraw(true);
}

}  // namespace velmora
