#pragma once

// What the effect's routines tell the editor and its display, and the
// editor-side state they obey. The effect always holds a seam as its
// `editor`: the editor window's while there is one, otherwise a seam that
// keeps the state and shows nothing, so the shell runs and is tested with
// no window at all and a host without a window keeps groups and switches.

#include <cstdint>
#include <mutex>

#include "engine/channel_state.h"
#include "presets/preset_lock.h"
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

// The editor-side state that curve changes obey and the state chunk and
// setup files save.
struct EditorState {
    ChannelGroup groupA;
    ChannelGroup groupB;
    BandSelection selection;
    // The display's switches in the order "FFT", "fill", "Re", "Sm", each 0
    // or 1. A fresh display shows the smooth target and nothing else, so an
    // effect without a window saves what one with a fresh editor would.
    int32_t displaySwitches[kDisplaySwitchCount] = {0, 0, 0, 1};
};

// The states of a channel button.
namespace channel_button {
inline constexpr int32_t kNormal = 0;
inline constexpr int32_t kGroupA = 1;
inline constexpr int32_t kGroupB = 2;
inline constexpr int32_t kCurrent = 3;  // also a channel pending while a group is formed
inline constexpr int32_t kCurrentBypassed = 4;
inline constexpr int32_t kBypassed = 5;
}  // namespace channel_button

// Host threads (saved chunks, setup files, the curve routines) and the
// editor's window thread read and write the state, so every access holds
// the seam's lock. The same lock keeps each channel's curve and preset index
// in step with the groups: the effect's curve routines, loaders and designs,
// and the editor's group gestures, read and write those under it too.
// While the lock is held nothing calls the host, sends or posts a window
// message, or designs: the other thread may hold the host's exclusive
// section or wait for its window. A thread that needs both takes the host's
// exclusive section first. The audio thread never takes it. The preset store
// takes it as its PresetLock.
class EditorSeam : public PresetLock {
public:
    // The state, locked for as long as the access lives.
    class Access {
    public:
        EditorState& operator*() const { return *state_; }
        EditorState* operator->() const { return state_; }

    private:
        friend class EditorSeam;
        Access(std::mutex& mutex, EditorState& state) : lock_(mutex), state_(&state) {}
        std::unique_lock<std::mutex> lock_;
        EditorState* state_;
    };

    // Owned by the seam; the effect reads and writes it, the editor shows it.
    Access Lock() { return Access(mutex_, state_); }
    // A copy taken under the lock.
    EditorState Snapshot() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return state_;
    }

    virtual NativeWindow Window() = 0;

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
    // The display's switches in the state changed: the buttons and the display
    // follow them.
    virtual void DisplaySwitchesChanged() = 0;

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
    EditorSeam() = default;
    EditorSeam(const EditorSeam&) = delete;
    EditorSeam& operator=(const EditorSeam&) = delete;
    ~EditorSeam() = default;

private:
    void lock() override { mutex_.lock(); }
    void unlock() override { mutex_.unlock(); }

    mutable std::mutex mutex_;
    EditorState state_;
};

// The seam while there is no editor window: it keeps the state and shows
// nothing. No button has a state to set, so the effect sets none. A
// windowless stand-in for the editor derives from it and overrides what it
// shows.
class NoEditor : public EditorSeam {
public:
    NativeWindow Window() override { return nullptr; }
    void ShowBypass(int32_t) override {}
    void ShowLinkBands(int32_t) override {}
    void ShowMasterGain(double) override {}
    void ShowCurrentCurve() override {}
    bool IsGroupEditing() override { return false; }
    int ChannelButtonStateCount(int) override { return 0; }
    void SetChannelButtonState(int, int32_t) override {}
    void RefreshChannelButtons() override {}
    void ShowCutSwitches(int32_t, int32_t) override {}
    void DisplaySwitchesChanged() override {}
    void RefreshResponse(int) override {}
    void ShowBandBars(bool, int) override {}
    void AlgorithmChanged() override {}
    void FirResolutionChanged() override {}
    void SampleRateChanged(double) override {}
    void AnalyserFrame(bool) override {}
    void StartAnalyser() override {}
    void StopAnalyser() override {}
    void ShowMessage(bool, const char*, const char*) override {}
    void PresetListChanged() override {}
    void PresetRowRenamed(int32_t) override {}
};

}  // namespace velmora
