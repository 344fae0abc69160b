/*
 * Puts an editor into a given state by the routes that live use takes. Effect settings go through
 * the seam's show routines, which read the effect as it stands, while button presses are sent to
 * the editor's window as the widget notification that its message table handles. DispatchPending
 * follows both, so that messages queued on the way are dealt with before the caller looks at the
 * window.
 */
#include "editor/editor_gestures.h"

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;

namespace {

// What a button reports to the editor when the user presses it.
void Press(DlgVelmora& editor, BtnWnd& button)
{
    SendMessageTo(editor.window, WN_CLICKED, 1, reinterpret_cast<LParam>(button.window));
    DispatchPending();
}

}  // namespace

void ShowEffectSetting(DlgVelmora& editor, bool withDisplaySwitches)
{
    PlugIn& effect = *editor.effect;
    EditorSeam& seam = *effect.editor;
    seam.ShowCurrentCurve();
    seam.RefreshChannelButtons();
    seam.ShowBypass(effect.bypass);
    seam.ShowLinkBands(effect.linkBands);
    seam.ShowCutSwitches(effect.highCut, effect.lowCut);
    seam.ShowMasterGain(effect.masterGainDb);
    if (withDisplaySwitches)
        seam.DisplaySwitchesChanged();
    seam.ShowBandBars(effect.viewBars != 0, effect.currentIndex);
    DispatchPending();
}

void ShowAnalyser(DlgVelmora& editor)
{
    DisplayVelmora& display = *editor.display;
    display.SetSwitches(1, display.SwitchState(display_switch::kFill), display.SwitchState(display_switch::kRe),
                        display.SwitchState(display_switch::kSm));
    // Set in the shared state too, since DisplaySwitchesChanged copies the switches from there and
    // would otherwise turn the analyser off again.
    editor.effect->editor->Lock()->displaySwitches[display_switch::kFft] = 1;
}

void OpenPresetList(DlgVelmora& editor)
{
    // Press only sends the notification, so the switch's own check is set separately.
    editor.curveButton->SetCheck(1);
    Press(editor, *editor.curveButton);
}

void OpenSaveMenu(DlgVelmora& editor)
{
    Press(editor, *editor.saveButton);
}

}  // namespace velmora
