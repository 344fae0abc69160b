#pragma once

// The editor window as the effect's seam: what the effect's routines change
// is shown by the editor's controls and its display.

#include "shell/editor_seam.h"

namespace velmora {

class DlgVelmora;

class EditorLink final : public EditorSeam {
public:
    explicit EditorLink(DlgVelmora& editor) : editor_(editor) {}
    EditorLink(const EditorLink&) = delete;
    EditorLink& operator=(const EditorLink&) = delete;
    ~EditorLink() = default;

    NativeWindow Window() override;
    void ShowBypass(int32_t on) override;
    void ShowLinkBands(int32_t on) override;
    void ShowMasterGain(double gainDb) override;
    void ShowCurrentCurve() override;
    bool IsGroupEditing() override;
    int ChannelButtonStateCount(int channel) override;
    void SetChannelButtonState(int channel, int32_t state) override;
    void RefreshChannelButtons() override;
    void ShowCutSwitches(int32_t highCut, int32_t lowCut) override;
    void DisplaySwitchesChanged() override;
    void RefreshResponse(int channel) override;
    void ShowBandBars(bool visible, int channel) override;
    // The calls below may come from a host thread: they are posted to the
    // display's window and done there.
    void AlgorithmChanged() override;
    void FirResolutionChanged() override;
    void SampleRateChanged(double sampleRate) override;
    void AnalyserFrame(bool smoothOverTime) override;
    void StartAnalyser() override;
    void StopAnalyser() override;
    void ShowMessage(bool ownedByEditor, const char* title, const char* text) override;
    void PresetListChanged() override;
    void PresetRowRenamed(int32_t slot) override;

private:
    DlgVelmora& editor_;
};

}  // namespace velmora
