#pragma once

// What the effect's routines update in the editor and its display. The
// editor implements this; the effect holds it as its `editor` (null while
// there is no editor), so the shell runs and is tested with no window at all.

#include <cstdint>

#include "engine/channel_state.h"
#include "presets/setup_file.h"
#include "shell/qv_types.h"

namespace velmora {

// The bands marked in the editor; moving one of them moves them all.
struct BandSelection {
    int32_t count = 0;
    int32_t bands[kBandCount];
    BandSelection()
    {
        for (int32_t& band : bands)
            band = -1;
    }
};

// The editor's state that curve changes obey and the state chunk saves. The
// editor owns it; the effect only reads and writes it through the seam.
struct EditorState {
    ChannelGroup groupA;
    ChannelGroup groupB;
    BandSelection selection;
};


class EditorSeam {
public:
    virtual NativeWindow Window() = 0;
    virtual EditorState& State() = 0;

    // Controls that show an effect field.
    virtual void ShowBypass(int32_t on) = 0;
    virtual void ShowLinkBands(int32_t on) = 0;
    // The display's gain slider at gainDb and its read-out written "%.1f".
    virtual void ShowMasterGain(double gainDb) = 0;
    // The 30 band sliders and their read-outs from the current channel's curve.
    virtual void ShowCurrentCurve() = 0;

    // Channel buttons: while the editor is forming a group it owns their states.
    virtual bool IsGroupEditing() = 0;
    virtual int ChannelButtonStateCount(int channel) = 0;
    virtual void SetChannelButtonState(int channel, int32_t state) = 0;
    // All six buttons from the effect and the groups.
    virtual void RefreshChannelButtons() = 0;
    // The high-cut and low-cut switches show the effect's fields.
    virtual void ShowCutSwitches(int32_t highCut, int32_t lowCut) = 0;
    // The display's switches in the order "FFT", "fill", "Re", "Sm": bit 0 of
    // each button's state; set clamps each to 0..1 and refreshes the display.
    virtual int32_t DisplaySwitch(int index) = 0;
    virtual void SetDisplaySwitches(const int32_t (&switches)[kDisplaySwitchCount]) = 0;

    // The display: curves of a channel recomputed and repainted.
    virtual void RefreshResponse(int channel) = 0;
    // The "band" curve shown or hidden, the curves recomputed for the channel,
    // the graph drawn and the display repainted at once.
    virtual void ShowBandBars(bool visible, int channel) = 0;
    virtual void AlgorithmChanged() = 0;
    virtual void FirResolutionChanged() = 0;
    virtual void SampleRateChanged(double sampleRate) = 0;

    // The analyser: one frame without smoothing over time; its buffer cleared
    // and its 120 ms timer started when its switch is on; the timer stopped.
    virtual void AnalyserFrame(bool smoothOverTime) = 0;
    virtual void StartAnalyser() = 0;
    virtual void StopAnalyser() = 0;

    // The preset store's plain message box (owned by the editor window when
    // ownedByEditor), and its list: rows follow the table, or one row renamed.
    virtual void ShowMessage(bool ownedByEditor, const char* title, const char* text) = 0;
    virtual void PresetListChanged() = 0;
    virtual void PresetRowRenamed(int32_t slot) = 0;

protected:
    ~EditorSeam() = default;
};

}  // namespace velmora
