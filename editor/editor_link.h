#pragma once

// The editor window as the effect's seam: what the effect's routines change
// is shown by the editor's controls and its display.
//
// The routines run on the editor's window thread or on a host thread (the
// property sheet, Start, Stop, the stream settings, a saved chunk). Windows
// and drawing belong to the window's thread, so each call takes what it is
// to show into the link's own record and, from another thread, posts its
// request to the editor's window, where it is shown (posted, never sent: the
// host may hold its own locks). A request already waiting is not posted
// again; it shows the latest record when it is handled. The bypass, link and
// cut switches and the gain slider, which the window's own controls set too,
// show the effect's field as it stands when shown: a change the window
// makes itself may come between a host's change and the showing it posts.

#include <atomic>
#include <cstdint>

#include "dsp/bands.h"
#include "engine/relaxed.h"
#include "shell/editor_seam.h"

namespace velmora {

class DlgVelmora;

class EditorLink final : public EditorSeam {
public:
    explicit EditorLink(DlgVelmora& editor);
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
    void AlgorithmChanged() override;
    void FirResolutionChanged() override;
    void SampleRateChanged(double sampleRate) override;
    void AnalyserFrame(bool smoothOverTime) override;
    void StartAnalyser() override;
    void StopAnalyser() override;
    void ShowMessage(bool ownedByEditor, const char* title, const char* text) override;
    void PresetListChanged() override;
    void PresetRowRenamed(int32_t slot) override;

    // A request posted by a call from another thread: shown now, on the
    // window's thread. False for any other message.
    bool HandlePosted(unsigned message);

private:
    enum Request : unsigned {
        kBypass,
        kLinkBands,
        kMasterGain,
        kCurrentCurve,
        kButtonStates,
        kChannelButtons,
        kCutSwitches,
        kDisplaySwitches,
        kResponse,
        kBandBars,
        kResponseGrid,
        kSampleRate,
        kPresetList,
        kRequestCount
    };

    // What the calls asked to show, written by whichever thread called.
    struct Shown {
        Relaxed<int32_t> bandBars;
        Relaxed<int32_t> algorithm;
        Relaxed<int32_t> firLength;
        Relaxed<double> sampleRate;
        Relaxed<int32_t> displaySwitches[kDisplaySwitchCount];
        // A channel and its curve as they stood at the call.
        Relaxed<int32_t> channel;
        Relaxed<double> curveDb[kBandCount];
        // A button state set and not yet shown, or kNoState.
        std::atomic<int32_t> buttonStates[kChannelCount];
    };
    static constexpr int32_t kNoState = -1;

    void TakeCurve(int channel);
    EqCurve ShownCurve() const;
    // Done at once on the window's thread, else posted there.
    void Show(Request request);
    void Do(Request request);
    void DoButtonStates();

    DlgVelmora& editor_;
    Shown shown_;
    std::atomic<unsigned> waiting_{0};
};

}  // namespace velmora
