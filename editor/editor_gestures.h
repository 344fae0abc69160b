#pragma once

// The editor brought into a state the way the user's clicks bring it there,
// for a picture of the editor in that state (the editor's own pictures, the
// command-line tool's).

namespace velmora {

class DlgVelmora;

// An editor built over an effect that already holds a setting shows it as
// the effect's routines would have shown it had the editor been there:
// sliders, channel buttons, switches, band bars and curves. The display's
// switches stay as the display starts unless withDisplaySwitches: only a
// saved chunk or a setup file gives them.
void ShowEffectSetting(DlgVelmora& editor, bool withDisplaySwitches);
// The analyser switched on, the display's other switches as they are.
void ShowAnalyser(DlgVelmora& editor);
// The curve switch pressed: the preset list opens.
void OpenPresetList(DlgVelmora& editor);
// The save button pressed: the save menu opens.
void OpenSaveMenu(DlgVelmora& editor);

}  // namespace velmora
