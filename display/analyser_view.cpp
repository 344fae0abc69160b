/*
 * Keeps the analyser's curve and its window timer in step with the switch and with the effect. The
 * curve starts hidden, and its timer runs only once the switch is on and the effect is running,
 * whichever comes first. timerRunning is the shared state: starting and killing set it, and Tick
 * reads it to decide whether to arm the next period.
 */
#include "display/analyser_view.h"

#include "dsp/response/log_grid.h"

namespace velmora {

namespace {
constexpr platform::Argb kAnalyserPen = 0xFF6FE172;
constexpr platform::Argb kAnalyserBrush = 0x78B1F8B4;
constexpr float kAnalyserPenWidth = 0.1f;
}  // namespace

AnalyserView::AnalyserView(QVGraph& graph, platform::WindowHandle window) : graph_(graph), window_(window)
{
    set_ = graph_.CreateDataSet(response::kGridPoints, "FFT");
    set_->penColor = kAnalyserPen;
    set_->brushColor = kAnalyserBrush;
    set_->penWidth = kAnalyserPenWidth;
    set_->flags = GraphDataSet::kOutline;
    set_->ApplyStyle();
    set_->visible = 0;
}

AnalyserView::~AnalyserView()
{
    KillTimer();
    QVGraph::FreeDataSet(set_);
}

void AnalyserView::SwitchOn(bool effectRunning, ResponseCurves& curves)
{
    set_->visible = 1;
    // With the effect stopped only the visibility changes; EffectStarted starts the timer later.
    if (!effectRunning)
        return;
    StartTimer();
    curves.ClearAnalyserLevels();
}

bool AnalyserView::SwitchOff()
{
    set_->visible = 0;
    // Read first, because KillTimer clears the flag.
    const bool wasRunning = timerRunning != 0;
    KillTimer();
    return wasRunning;
}

void AnalyserView::EffectStarted(bool switchOn, ResponseCurves& curves)
{
    curves.ClearAnalyserLevels();
    if (switchOn && timerRunning == 0)
        StartTimer();
}

void AnalyserView::EffectStopped()
{
    KillTimer();
}

bool AnalyserView::Tick()
{
    if (timerRunning == 0) {
        platform::StopTimer(window_, kAnalyserTimerId);
        return false;
    }
    platform::StopTimer(window_, kAnalyserTimerId);
    platform::StartTimer(window_, kAnalyserTimerId, kAnalyserPeriodMs);
    return analyserPaused == 0;
}

void AnalyserView::SetFilled(bool filled)
{
    set_->flags = filled ? GraphDataSet::kOutline | GraphDataSet::kFillToBottom : GraphDataSet::kOutline;
    // The closing points run along the bottom of the plot and back up to the curve's first point.
    if (filled)
        QVGraph::SetClosingY(set_, graph_.yMin, graph_.yMin, set_->points[0].y);
    else
        QVGraph::SetClosingY(set_, 0.0f, 0.0f, 0.0f);
}

void AnalyserView::StartTimer()
{
    platform::StartTimer(window_, kAnalyserTimerId, kAnalyserPeriodMs);
    timerRunning = 1;
}

void AnalyserView::KillTimer()
{
    if (timerRunning == 0)
        return;
    platform::StopTimer(window_, kAnalyserTimerId);
    timerRunning = 0;
}

}  // namespace velmora
