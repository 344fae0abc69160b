#pragma once

// The equalizer effect: the one object the host sees. It owns the channels,
// their filters and buffers, the preset table and the editor.

#include "engine/equalizer_state.h"
#include "shell/qv_effect.h"

namespace velmora {

class EditorSeam;

inline constexpr int kPresetSlotCount = 50;
inline constexpr int kPresetNameSize = 100;
inline constexpr int kPresetFileNameSize = 260;
inline constexpr int kFolderPathSize = 261;
inline constexpr int kListValueCount = 20;

struct PresetSlot {
    EqCurve* curve = nullptr;  // owned; null while the slot is empty
    char name[kPresetNameSize] = {};
    char fileName[kPresetFileNameSize] = {};  // inside presetFolder, no folder part
};

struct ChannelGroup {
    int32_t count = 0;
    int32_t members[kChannelCount] = {};
};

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

    // The processing fields (masterGain, mute, channels, firLength, ...) are
    // those of EqualizerState.
    int32_t presetCount = 0;
    int32_t currentChannel = 1;  // 1..6
    char presetFolder[kFolderPathSize] = {};
    int32_t listValues[kListValueCount] = {};
    EditorSeam* editor = nullptr;
    int32_t linkBands = 0;
    int32_t running = 0;
    int32_t viewBars = 0;
    int32_t currentIndex = 0;  // always currentChannel - 1
    double masterGainDb = 0.0;
    int32_t fftFloorDb = -80;
    PresetSlot presets[kPresetSlotCount];

private:
    ~PlugIn();

    void FillListValues();
    void AskHost();
    void SetDefaults();
    void ResetChannels();
    void EmptyPresetTable();
};

}  // namespace velmora
