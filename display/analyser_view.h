#pragma once

// The "FFT" curve of the display: its fill mode, the 120 ms timer cycle and
// the rules for switching the analyser on and off and for the effect's Start
// and Stop. Window thread only: timer 1 is a timer of the display's window.

#include <cstdint>

#include "display/graph/qv_graph.h"
#include "display/response_curves.h"

namespace velmora {

inline constexpr std::uintptr_t kAnalyserTimerId = 1;
inline constexpr unsigned kAnalyserPeriodMs = 120;

class AnalyserView {
public:
    AnalyserView(QVGraph& graph, platform::WindowHandle window);
    ~AnalyserView();
    AnalyserView(const AnalyserView&) = delete;
    AnalyserView& operator=(const AnalyserView&) = delete;

    GraphDataSet* Set() const { return set_; }

    // The "FFT" switch: visible; when the effect runs, the timer started and
    // the levels cleared. Off: hidden, the timer killed (the caller repaints).
    void SwitchOn(bool effectRunning, ResponseCurves& curves);
    // Returns whether the timer was running.
    bool SwitchOff();
    // The effect's Start: levels cleared, the timer started when the switch is on.
    void EffectStarted(bool switchOn, ResponseCurves& curves);
    void EffectStopped();
    // A tick of timer 1: the caller computes a frame unless paused. The timer
    // is set again only while it is meant to run, so that a tick queued
    // before Stop or before the switch went off revives nothing.
    bool Tick();

    // Filled down to the bottom of the plot (flags 5), or a plain line with
    // zero closing points (flags 1).
    void SetFilled(bool filled);

    int32_t timerRunning = 0;
    int32_t analyserPaused = 0;

private:
    void StartTimer();
    void KillTimer();

    QVGraph& graph_;
    platform::WindowHandle window_;
    GraphDataSet* set_ = nullptr;
};

}  // namespace velmora
