#pragma once

// The equalizer effect: the one object the host sees. It owns the channels,
// their filters and buffers, the preset table and the editor.

#include <optional>

#include "engine/equalizer_state.h"
#include "presets/preset_store.h"
#include "presets/preset_table.h"
#include "presets/setup_file.h"
#include "shell/editor_seam.h"
#include "shell/host_exclusive.h"
#include "shell/make_editor.h"
#include "shell/qv_effect.h"

namespace velmora {

inline constexpr int kListValueCount = 20;
// The analyser floor's range in dB (SetFftFloor clamps to it).
inline constexpr int32_t kFftFloorHighestDb = -20;
inline constexpr int32_t kFftFloorLowestDb = -200;

// Result of a parameter routine: which filters the caller must redesign.
namespace redesign {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kCurrentChannel = 3;
inline constexpr int32_t kAllChannels = 4;
}  // namespace redesign

// QVEffect comes first: the host sees the object through its table.
class PlugIn final : public QVEffect, public EqualizerState {
public:
    PlugIn(HostCallback callback, intptr_t hostArg, NativeWindow parentWindow);
    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    QVEffect* DeletingDestructor(int32_t flags) override;
    void GetName(char* out) override;
    bool GetPinName(int32_t pin, int32_t direction, char* out) override;
    int32_t Relay2(int32_t a, int32_t b) override;
    int32_t Relay3(int32_t a, int32_t b) override;
    int32_t DescribePin(int32_t unused, int32_t direction, void* out) override;
    void SetPinValue(int32_t value, int32_t selector) override;
    NativeWindow GetEditorWindow() override;
    int32_t Process(PinBuffer** inputs, PinBuffer** outputs, int32_t unused) override;
    void Start() override;
    void Stop() override;
    void SetParameter(int32_t index, void* value, int32_t unused) override;
    int32_t GetParameter(int32_t index, void* out) override;
    void SetSampleRate(int32_t rate, int32_t selector) override;
    int32_t ChangePinType(int32_t unused1, int32_t unused2, PinFormat* format) override;
    int32_t StepParameter(int32_t a, int32_t b, int32_t index, double* value) override;
    void RegisterProperties() override;
    void SaveState() override;
    void LoadState() override;

    // One routine per parameter: validates, stores, resets what the change
    // invalidates, updates the editor, notifies the host, and returns which
    // filters must be redesigned (redesign::).
    int32_t SetBypass(int32_t value);
    int32_t SetMute(int32_t value);
    int32_t SetLinkBands(int32_t value);
    int32_t SetMasterGain(double gainDb);
    int32_t SetCurrentChannel(int32_t channel);
    int32_t SetAlgorithm(int32_t value);
    int32_t SetFirResolution(int32_t length);
    int32_t ApplyPinFormat(const PinFormat* format);
    void SetViewBars(int32_t value);
    int32_t SetFftFloor(int32_t floorDb);
    // The two cut switches, each clamped to 0..1; sends no notification and
    // leaves the editor's switches to the caller. A window's click changes
    // its own switch alone: a host's load may be storing the other.
    void SetCutFilters(int32_t highCutOn, int32_t lowCutOn);
    void SetHighCut(int32_t on);
    void SetLowCut(int32_t on);

    // Curve changes under the group, link and band-selection rules; the
    // caller redesigns (redesign:: result).
    int32_t SelectPreset(int32_t preset, int32_t channel);
    int32_t SetCurve(const double* values, int32_t channel);
    int32_t SetBandGain(int32_t channel, int32_t band, double gainDb);
    int32_t FlattenCurve(int32_t channel);
    void SetBand(int32_t channel, int32_t band, double gainDb);
    // A saved curve back into its channel, as saved: groups, links and the
    // band selection shape edits, not a setting being restored. Marks the
    // channel dirty and notifies as SetCurve when the current curve changes.
    void LoadCurve(int32_t channel, const EqCurve& curve);
    // A channel's curve and preset index as they stand, read under the
    // editor-side lock by a thread that may race the curve edits (flat and
    // -99 for a channel outside 0..5).
    EqCurve CurveOf(int32_t channel) const;
    int32_t PresetIndexOf(int32_t channel) const;

    // An editor window's seam takes over the editor-side state; once it goes,
    // the do-nothing seam keeps that state again.
    void AttachEditor(EditorSeam& seam);
    void DetachEditor();

    // The design of the active algorithm for one channel or kAllChannels.
    void DesignChannels(int channel);
    void Notify(int32_t parameterIndex);

    // The processing fields (masterGain, mute, channels, firLength, ...) are
    // those of EqualizerState.
    int32_t presetCount = 0;
    // The fields the editor's window reads while host threads write them
    // (the current channel, the switches its display follows) are Relaxed.
    Relaxed<int32_t> currentChannel = 1;  // 1..6
    char presetFolder[kFolderPathSize] = {};
    int32_t listValues[kListValueCount] = {};
    // Never null: the do-nothing seam below unless an editor window is attached.
    NoEditor noEditor;
    EditorSeam* editor = &noEditor;
    // Written by the host's thread and the editor's; the curve routines read
    // it with the editor-side lock held, which a write also takes.
    Relaxed<int32_t> linkBands = 0;
    Relaxed<int32_t> running = 0;
    Relaxed<int32_t> viewBars = 0;
    Relaxed<int32_t> currentIndex = 0;  // always currentChannel - 1
    // Written by the host's threads and the display's gain slider with the
    // editor-side lock held, in one hold with masterGain, so the two agree.
    Relaxed<double> masterGainDb = 0.0;
    Relaxed<int32_t> fftFloorDb = -80;
    PresetSlot presets[kPresetSlotCount];
    HostExclusive exclusive{*this};

    // The preset table, folder and channels as the preset store works on them,
    // with the editor-side lock they are kept under.
    PresetStore Presets();

    // Setup files by path (the editor's dialogs choose it). A save appends
    // ".dat" to a name without extension. False when nothing was written or
    // the file could not be read as a setup file (nothing then changes).
    bool SaveSetupTo(const char* path);
    bool LoadSetupFrom(const char* path);
    // The setting as a setup file holds it, and a read record applied field
    // by field in file order through the routines, then designed.
    SetupRecord PresentSetup();
    void ApplySetup(const SetupRecord& record);

private:
    // Preset messages and list changes reach the editor; the selection
    // change reaches the host.
    class PresetNotices final : public PresetUi {
    public:
        explicit PresetNotices(PlugIn& effect) : effect_(effect) {}
        void ShowMessage(MessageOwner owner, const char* title, const char* text) override;
        void PresetListChanged() override;
        void PresetRowRenamed(int32_t slot) override;
        void PresetSelectionChanged() override;

    private:
        PlugIn& effect_;
    };

    ~PlugIn();
    PresetNotices presetNotices_{*this};
    // The editor window, made last by the construction and torn down last.
    std::unique_ptr<OwnedEditor> editorWindow_;
    // The host's current pin format (opcode 8, record zeroed first).
    PinFormat AskPinFormat();
    // What a loader stores: a preset index names a used slot or none (-99);
    // a channel-bypass flag is 0 or 1.
    int32_t UsedPresetOrNone(int32_t presetIndex) const;
    void UpdateChannelButtons();
    // The cut switches given, each clamped; a switch not given is not stored.
    void SwitchCutFilters(std::optional<int32_t> highCutOn, std::optional<int32_t> lowCutOn);
    // The display's switches, each clamped to 0..1, into the editor-side
    // state, then shown.
    void SetDisplaySwitches(const int32_t (&switches)[kDisplaySwitchCount]);
    static void StoreDisplaySwitches(EditorState& state, const int32_t (&switches)[kDisplaySwitchCount]);
    // The state chunk's fields as they stand, and a read chunk stored.
    struct ChunkFields;
    ChunkFields PresentChunk() const;
    void StoreChunk(ChunkFields& fields);
    void ShowChannelButton(int channel);
    void StoreSetupChannels(const SetupRecord& record);
    // The channels a change made on `channel` applies to; returns the count
    // and whether a group was used.
    int CurveTargets(const EditorState& state, int32_t channel, int32_t (&targets)[kChannelCount], bool* grouped) const;
    // The parts of the curve routines done while the editor-side lock is held.
    int32_t ApplyPreset(const EditorState& state, int32_t preset, int32_t channel);
    void SetBandOf(const BandSelection& selection, int32_t channel, int32_t band, double gainDb);
    // False when the channel already holds the curve.
    bool StoreCurve(int32_t channel, const EqCurve& curve);
    void LinkShift(int32_t channel, int32_t band, double gainDb);
    void NotifyCurveOf(int32_t channel);

    void FillListValues();
    void AskHost();
    void SetDefaults();
    void ResetChannels();
};

}  // namespace velmora
