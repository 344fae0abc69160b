#pragma once

// The response display: a 490 x 160 panel on bitmap 102 with the graph of
// the current channel's curves, the master-gain slider and its read-out,
// the 30 band read-outs, a hint line and the switches "FFT", "fill", "Sm"
// and "Re". Everything here runs on the window's thread; calls that come
// from a host or audio thread go through Post.

#include <array>
#include <cstdint>
#include <memory>

#include "display/analyser_view.h"
#include "display/display_host.h"
#include "display/graph/qv_graph.h"
#include "display/response_curves.h"
#include "display/response_view.h"
#include "widgets/base_wnd.h"
#include "widgets/buttons.h"
#include "widgets/sliders.h"
#include "widgets/text_line_fx.h"

namespace velmora {

// The display's switches in the order setup files and the state chunk keep them.
namespace display_switch {
inline constexpr int kFft = 0;
inline constexpr int kFill = 1;
inline constexpr int kRe = 2;
inline constexpr int kSm = 3;
inline constexpr int kCount = 4;
}  // namespace display_switch

// Work that a host thread hands to the display: posted to its window (never
// sent, the host may hold its own locks) and done there.
enum class DisplayRequest : unsigned {
    kEffectStarted = 0,
    kEffectStopped = 1,
    kSampleRateChanged = 2,  // value: the rate in Hz
    kCurvesChanged = 3,      // recompute and repaint for the current channel
    kResponseGridChanged = 4,  // algorithm or resolution
    kAnalyserFrame = 5,      // one frame without smoothing over time
};

class DisplayVelmora final : public BaseWnd {
public:
    static constexpr platform::Rect kOuterRect{18, 17, 466, 141};
    static constexpr platform::Rect kPlotRect{20, 19, 464, 139};

    DisplayVelmora(DisplayHost& host, platform::WindowHandle parentWindow, const platform::Rect& rect,
                   double sampleRate);
    ~DisplayVelmora() override;

    void RepaintGraph();
    // Each value clamped to 0..1; the analyser timer is not touched.
    void SetSwitches(std::int32_t fft, std::int32_t fill, std::int32_t re, std::int32_t sm);
    // The same without recomputing the curves, for an owner that then
    // updates them from a curve of its own.
    void ShowSwitches(std::int32_t fft, std::int32_t fill, std::int32_t re, std::int32_t sm);
    // Bit 0 of the switch's state (display_switch:: index).
    std::int32_t SwitchState(int index) const;

    void SetDisplaySampleRate(double sampleRate);
    void RebuildResponseGrid();
    void RebuildResponseGrid(std::int32_t algorithm, std::int32_t firLength);
    void UpdateResponseCurves(int channel);
    // From the channel's curve as the caller took it, not as the effect
    // holds it now: a host thread may be changing that one.
    void UpdateResponseCurves(int channel, const EqCurve& curve);
    void AnalyserFrame(bool smoothInTime);
    // The effect's Start and Stop.
    void EffectStarted();
    void EffectStopped();
    // The "band" curve shown or hidden (viewBars) and the curves recomputed.
    void ShowBandBars(bool visible, int channel, const EqCurve& curve);
    void ShowMasterGain(double gainDb);
    void ShowBandValues(const EqCurve& curve);
    void SetAnalyserPaused(bool paused) { analyser_->analyserPaused = paused ? 1 : 0; }

    // Any thread.
    void Post(DisplayRequest request, platform::WParam value = 0);

    int OnKeyDown(std::int32_t virtualKey, platform::LParam keyData) override;
    int OnKeyUp(std::int32_t virtualKey, platform::LParam keyData) override;
    void OnTimer(platform::WParam timerId, platform::LParam lparam) override;
    platform::LResult OnUserMessage(platform::WindowHandle target, unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) override;
    // The background refilled (as after the window is enabled again) and the
    // graph drawn over it.
    void Redraw(bool update) override;

    QVGraph* Graph() const { return graph_.get(); }
    GraphDataSet* Curve(int slot) const { return graph_->sets[slot]; }
    const AnalyserView& Analyser() const { return *analyser_; }
    ChkWnd* Switch(int index) const { return switches_[static_cast<std::size_t>(index)].get(); }
    SliderFx* GainSlider() const { return gainSlider_.get(); }
    TextLineFx* GainLine() const { return gainLine_.get(); }
    TextLineFx* ValueLine(int band) const { return valueLines_[static_cast<std::size_t>(band)].get(); }
    TextLineFx* HintLine() const { return hintLine_.get(); }

private:
    void CreateControls();
    void CreateSwitches();
    platform::LResult OnClicked(platform::LParam sender, platform::WParam state);
    void OnFftSwitch(bool on);
    void OnFillSwitch(bool on);
    void HandleRequest(DisplayRequest request, platform::WParam value);

    DisplayHost& host_;
    std::unique_ptr<ResponseCurves> curves_;
    std::unique_ptr<QVGraph> graph_;
    std::unique_ptr<AnalyserView> analyser_;
    std::unique_ptr<ResponseView> response_;
    std::unique_ptr<SliderFx> gainSlider_;
    std::unique_ptr<TextLineFx> gainLine_;
    std::array<std::unique_ptr<ChkWnd>, display_switch::kCount> switches_;
    std::array<std::unique_ptr<TextLineFx>, kBandCount> valueLines_;
    std::unique_ptr<TextLineFx> hintLine_;
};

}  // namespace velmora
