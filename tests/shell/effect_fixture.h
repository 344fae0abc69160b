#pragma once

// An equalizer made in-process with a host callback that answers like our
// host and records everything, and an editor stand-in that records what the
// effect asks of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora::testing {

struct HostCall {
    int32_t opcode;
    intptr_t a;
    intptr_t b;
    std::vector<uint8_t> record;  // a copy of what b pointed at, for 6, 7, 27 and 30
};

class RecordingEditor final : public EditorSeam {
public:
    RecordingEditor()
    {
        const int32_t switches[kDisplaySwitchCount] = {1, 0, 1, 0};
        for (int i = 0; i < kDisplaySwitchCount; ++i)
            Lock()->displaySwitches[i] = switches[i];
    }
    NativeWindow Window() override { return reinterpret_cast<NativeWindow>(0x1000); }
    void ShowBypass(int32_t on) override { Log("bypass " + std::to_string(on)); }
    void ShowLinkBands(int32_t on) override { Log("link " + std::to_string(on)); }
    void ShowMasterGain(double gainDb) override;
    void ShowCurrentCurve() override { Log("curve"); }
    bool IsGroupEditing() override { return groupEditing; }
    int ChannelButtonStateCount(int) override { return buttonStates; }
    void SetChannelButtonState(int channel, int32_t state) override
    {
        Log("button " + std::to_string(channel) + "=" + std::to_string(state));
    }
    void RefreshChannelButtons() override { Log("buttons"); }
    void ShowCutSwitches(int32_t highCut, int32_t lowCut) override
    {
        Log("cuts " + std::to_string(highCut) + " " + std::to_string(lowCut));
    }
    void DisplaySwitchesChanged() override { Log("switches"); }
    void RefreshResponse(int channel) override { Log("refresh " + std::to_string(channel)); }
    void ShowBandBars(bool visible, int channel) override
    {
        Log(std::string("bars ") + (visible ? "on " : "off ") + std::to_string(channel));
    }
    void AlgorithmChanged() override { Log("algorithm"); }
    void FirResolutionChanged() override { Log("resolution"); }
    void SampleRateChanged(double rate) override { Log("rate " + std::to_string(static_cast<int>(rate))); }
    void ShowMessage(bool ownedByEditor, const char* title, const char* text) override
    {
        Log(std::string("message ") + (ownedByEditor ? "editor " : "") + title + ": " + text);
    }
    void PresetListChanged() override { Log("preset list"); }
    void PresetRowRenamed(int32_t slot) override { Log("preset row " + std::to_string(slot)); }
    void AnalyserFrame(bool smooth) override { Log(smooth ? "frame smooth" : "frame"); }
    void StartAnalyser() override { Log("analyser start"); }
    void StopAnalyser() override { Log("analyser stop"); }

    void Log(const std::string& entry) { calls.push_back(entry); }
    std::vector<std::string> calls;
    bool groupEditing = false;
    int buttonStates = 6;
};

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void Remake();

    // The opcodes since the last ClearCalls, optionally without 131/132.
    std::vector<int32_t> Opcodes(bool withExclusive = true) const;
    // The a values of every opcode-29 call: the parameter indices notified.
    std::vector<intptr_t> Notified() const;
    void ClearCalls();
    // Balanced 131/132, never nested, and no 29 or 30 inside a bracket.
    void ExpectBalancedExclusive() const;

    static int32_t Callback(QVEffect* effect, int32_t opcode, intptr_t a, intptr_t b);

    int32_t sampleRate = 44100;
    int32_t sampleType = 0;
    int32_t pinFormatBits = format::kFloat64;
    int32_t blockLength = 1024;
    std::vector<HostCall> calls;
    std::vector<uint8_t> chunk;  // opcode 13 appends, opcode 14 reads from chunkRead on
    size_t chunkRead = 0;
    RecordingEditor editor;
    PlugIn* effect = nullptr;
};

}  // namespace velmora::testing
