/*
 * Builds the response display's window and links its controls, its curves and the host. Clicks,
 * timer ticks and requests posted from other threads arrive as window messages and end in a few
 * update routines. Those fetch the channel's curve from host_, let curves_ and the two views
 * compute points, and finish with RepaintGraph. The graph holds only borrowed pointers to the data
 * sets, which the views own, so construction and destruction follow a strict order.
 */
#include "display/display_velmora.h"

#include <algorithm>

#include "presets/gain_limits.h"
#include "resources/resource_ids.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;

namespace {

constexpr std::uint32_t kDisplayStyle = ws::Child | ws::Visible | ws::ClipSiblings | ws::ClipChildren;
constexpr ColorRef kBackground = 0xF0F0F0;
constexpr float kLowHz = 22.0f;
constexpr float kHighHz = 22000.0f;
constexpr float kLowDb = -24.0f;
constexpr float kHighDb = 24.0f;
constexpr Argb kReadoutInk = 0xFF7878FF;
constexpr Rect kGainTrack{0, 4, 10, 93};
constexpr float kGainMinDb = -static_cast<float>(kMasterGainLimitDb);
constexpr float kGainMaxDb = static_cast<float>(kMasterGainLimitDb);
constexpr std::int32_t kGainSliderId = 0;
constexpr Rect kGainLineRect{0, 19, 22, 27};
constexpr Rect kHintLineRect{4, 146, 354, 160};
constexpr int kCentred = 1;
constexpr int kLeftAligned = 0;
constexpr std::int32_t kValueFontPx = 6;
constexpr std::int32_t kLineFontPx = 8;
constexpr int kSwitchFrames = 2;
// The switches' places, in display_switch:: order.
constexpr Point kSwitchAt[display_switch::kCount] = {{472, 29}, {472, 50}, {472, 114}, {472, 93}};
// Requests from other threads arrive as these messages.
constexpr unsigned kRequestFirst = 0x8070;
// Derived from the last request, so a new one added after kAnalyserFrame must replace it here, or
// OnUserMessage will not recognise it.
constexpr unsigned kRequestLast = kRequestFirst + static_cast<unsigned>(DisplayRequest::kAnalyserFrame);

// Boxes are 22 pixels wide but only 15 apart, so neighbours would collide in one row. Odd bands
// therefore sit 6 pixels lower: band 0 spans 14 to 36 from y = 146, band 1 spans 29 to 51 from y =
// 152.
Rect ValueLineRect(int band)
{
    const std::int32_t y = band % 2 == 0 ? 146 : 152;
    return {14 + 15 * band, y, 36 + 15 * band, y + 8};
}

std::unique_ptr<TextLineFx> MakeTextLine(WindowHandle parent, const Rect& rect, int alignment, std::int32_t sizePx)
{
    auto line = std::make_unique<TextLineFx>(kReadoutInk, parent, rect, alignment);
    line->SetFont("Arial", sizePx, 1);
    return line;
}

std::int32_t ClampSwitch(std::int32_t value)
{
    // Values from outside may be anything: 2 becomes 1 and -1 becomes 0.
    return std::clamp(value, 0, 1);
}

}  // namespace

DisplayVelmora::DisplayVelmora(DisplayHost& host, WindowHandle parent, const Rect& rect, double sampleRate)
    : BaseWnd(resources::kBitmapDisplayFace, kBackground, kDisplayStyle, parent, rect.left, rect.top, rect.right,
              rect.bottom),
      host_(host)
{
    EqualizerState& state = host_.Equalizer();
    curves_ = std::make_unique<ResponseCurves>(state.bandFrequency);
    // graph_ and response_ are still null here, so this call and the next only prepare curves_.
    // That is why both methods test for null.
    RebuildResponseGrid();
    SetDisplaySampleRate(sampleRate);
    graph_ = std::make_unique<QVGraph>(kOuterRect, kPlotRect, backBuffer.surface(), kLowHz, kHighHz, kLowDb, kHighDb);
    analyser_ = std::make_unique<AnalyserView>(*graph_, window);
    response_ = std::make_unique<ResponseView>(*graph_);
    response_->band->visible = host_.ViewBars() != 0 ? 1 : 0;
    // The slots borrow the views' sets, and the destructor has to empty them before the views go.
    graph_->sets[0] = analyser_->Set();
    graph_->sets[1] = response_->band;
    graph_->sets[2] = response_->real;
    graph_->sets[3] = response_->smooth;
    CreateControls();
    CreateSwitches();
    hintLine_ = MakeTextLine(window, kHintLineRect, kLeftAligned, kLineFontPx);
    ShowWindowAs(hintLine_->window, sw::Hide);
    UpdateResponseCurves(host_.CurrentIndex());
    // The update above repaints too, but it returns early when the current index is out of range.
    // This call makes sure that the empty graph is drawn then as well.
    RepaintGraph();
}

DisplayVelmora::~DisplayVelmora()
{
    // Emptied first, so that graph_ is not left pointing at sets the views free. graph_ itself
    // goes last because both views were built on a reference to it. The analyser also stops its
    // timer here, before the base class is destroyed.
    for (GraphDataSet*& set : graph_->sets)
        set = nullptr;
    analyser_.reset();
    response_.reset();
    curves_.reset();
    for (auto& line : valueLines_)
        line.reset();
    gainSlider_.reset();
    gainLine_.reset();
    hintLine_.reset();
    for (auto& button : switches_)
        button.reset();
    graph_.reset();
}

void DisplayVelmora::CreateControls()
{
    gainSlider_ = std::make_unique<SliderFx>(window, kGainTrack, kGainMinDb, kGainMaxDb);
    gainSlider_->SetValue(static_cast<float>(host_.MasterGainDb()));
    // One copy serves the whole loop, so the 30 readouts show a single state of the curve even if
    // another thread edits it meanwhile.
    const EqCurve curve = host_.CurveOf(host_.CurrentIndex());
    for (int band = 0; band < kBandCount; ++band) {
        valueLines_[static_cast<std::size_t>(band)] = MakeTextLine(window, ValueLineRect(band), kCentred, kValueFontPx);
        valueLines_[static_cast<std::size_t>(band)]->SetText(1, "%.1f", curve[static_cast<std::size_t>(band)]);
    }
    gainLine_ = MakeTextLine(window, kGainLineRect, kCentred, kLineFontPx);
    gainLine_->SetText(1, "%.1f", host_.MasterGainDb());
}

void DisplayVelmora::CreateSwitches()
{
    // Created from top to bottom on screen, at y = 29, 50, 93 and 114, which is not index order:
    // kSm sits above kRe.
    for (int index : {display_switch::kFft, display_switch::kFill, display_switch::kSm, display_switch::kRe}) {
        const Point at = kSwitchAt[index];
        switches_[static_cast<std::size_t>(index)] =
            std::make_unique<ChkWnd>(kSwitchFrames, resources::kBitmapDisplaySwitch, window, at.x, at.y);
    }
    // The display opens with the smooth curve on and the real one off. The switch and the visible
    // flags are set separately and have to agree.
    ChkWnd& sm = *Switch(display_switch::kSm);
    if (sm.state != 1)
        sm.SetCheck(1);
    response_->smooth->visible = 1;
    response_->real->visible = 0;
}

std::int32_t DisplayVelmora::SwitchState(int index) const
{
    const ChkWnd* button = Switch(index);
    // A switch that does not exist counts as off. Only bit 0 of the state holds the check.
    return button != nullptr ? (button->state & 1) : 0;
}

void DisplayVelmora::RepaintGraph()
{
    // Drawing goes to the back buffer first. The window is then invalidated without erasing and
    // painted at once, so the new picture shows before this returns.
    graph_->Draw(0);
    Invalidate(window, nullptr, false);
    UpdateNow(window);
}

void DisplayVelmora::Redraw(bool update)
{
    // The base class redraws first, without updating the window, and the graph goes on top. The
    // order cannot be swapped without the background covering the curves.
    BaseWnd::Redraw(false);
    if (graph_ != nullptr)
        graph_->Draw(0);
    if (update)
        RepaintNow(window);
}

void DisplayVelmora::SetSwitches(std::int32_t fft, std::int32_t fill, std::int32_t re, std::int32_t sm)
{
    ShowSwitches(fft, fill, re, sm);
    UpdateResponseCurves(host_.CurrentIndex());
}

// Brings buttons, visibility and fill mode to the given values without computing or repainting
// anything itself; SetSwitches adds that step. It does not start the analyser's timer, which
// SwitchOn and EffectStarted do.
void DisplayVelmora::ShowSwitches(std::int32_t fft, std::int32_t fill, std::int32_t re, std::int32_t sm)
{
    const std::int32_t values[display_switch::kCount] = {ClampSwitch(fft), ClampSwitch(fill), ClampSwitch(re),
                                                         ClampSwitch(sm)};
    for (int index = 0; index < display_switch::kCount; ++index)
        Switch(index)->SetCheck(values[index]);
    analyser_->Set()->visible = values[display_switch::kFft];
    analyser_->SetFilled(values[display_switch::kFill] == 1);
    response_->real->visible = values[display_switch::kRe];
    response_->smooth->visible = values[display_switch::kSm];
}

void DisplayVelmora::SetDisplaySampleRate(double sampleRate)
{
    // The x positions depend on the rate, so the response sets must take them again. The y values
    // are not measured here: a caller follows up with UpdateResponseCurves, as HandleRequest does.
    curves_->SetDisplaySampleRate(sampleRate);
    if (graph_ == nullptr)
        return;
    response_->TakeGridX(*curves_);
    graph_->Draw(0);
}

void DisplayVelmora::RebuildResponseGrid()
{
    const EqualizerState& state = host_.Equalizer();
    RebuildResponseGrid(state.algorithm, state.firLength);
}

void DisplayVelmora::RebuildResponseGrid(std::int32_t algorithm, std::int32_t firLength)
{
    // The measurement's grid depends on the algorithm and the FIR length. As with the rate, the
    // curves have to be updated afterwards to match the new positions.
    curves_->RebuildResponseGrid(algorithm, firLength);
    if (response_ != nullptr)
        response_->TakeGridX(*curves_);
}

void DisplayVelmora::UpdateResponseCurves(int channel)
{
    // An index outside the channels is dropped before host_ is asked, because CurveOf uses it
    // directly as an array index.
    if (channel < 0 || channel >= kChannelCount)
        return;
    UpdateResponseCurves(channel, host_.CurveOf(channel));
}

void DisplayVelmora::UpdateResponseCurves(int channel, const EqCurve& curve)
{
    if (response_ == nullptr)
        return;
    response_->Update(*curves_, host_, channel, curve);
    RepaintGraph();
}

void DisplayVelmora::AnalyserFrame(bool smoothInTime)
{
    const int channel = host_.CurrentIndex();
    if (channel < 0 || channel >= kChannelCount)
        return;
    // The host's bracket is handed down for the computation, along with the smoothing choice and
    // the floor in dB.
    const CurvePoints points =
        curves_->AnalyserFrame(host_.Equalizer(), channel, host_.Bracket(), {smoothInTime, host_.FftFloorDb()});
    graph_->SetCurveData(analyser_->Set(), points.count, points.x, points.y);
    RepaintGraph();
}

void DisplayVelmora::EffectStarted()
{
    analyser_->EffectStarted(SwitchState(display_switch::kFft) == 1, *curves_);
}

void DisplayVelmora::EffectStopped()
{
    analyser_->EffectStopped();
}

void DisplayVelmora::ShowBandBars(bool visible, int channel, const EqCurve& curve)
{
    // Set before the update, so that the repaint at its end already shows or hides the bars.
    response_->band->visible = visible ? 1 : 0;
    UpdateResponseCurves(channel, curve);
}

void DisplayVelmora::ShowMasterGain(double gainDb)
{
    gainSlider_->SetValue(static_cast<float>(gainDb));
    gainLine_->SetText(1, "%.1f", gainDb);
}

void DisplayVelmora::ShowBandValues(const EqCurve& curve)
{
    for (int band = 0; band < kBandCount; ++band)
        valueLines_[static_cast<std::size_t>(band)]->SetText(1, "%.1f", curve[static_cast<std::size_t>(band)]);
}

void DisplayVelmora::Post(DisplayRequest request, WParam value)
{
    // Posting returns at once and the work happens later on the window's thread. Other threads
    // should come this way instead of calling the update methods, which touch the graph and the
    // controls directly.
    PostMessageTo(window, kRequestFirst + static_cast<unsigned>(request), value, 0);
}

int DisplayVelmora::OnKeyDown(std::int32_t virtualKey, LParam)
{
    ReportShiftDown(parentWindow, window, virtualKey);
    return 0;
}

int DisplayVelmora::OnKeyUp(std::int32_t virtualKey, LParam)
{
    ReportShiftUp(parentWindow, window, virtualKey);
    return 0;
}

void DisplayVelmora::OnTimer(WParam timerId, LParam)
{
    if (timerId != kAnalyserTimerId)
        return;
    // Tick also arms the next period, so it has to run even while the analyser is paused; it then
    // returns false and no frame is computed.
    if (analyser_->Tick())
        AnalyserFrame(true);
}

LResult DisplayVelmora::OnUserMessage(WindowHandle, unsigned message, WParam wparam, LParam lparam)
{
    if (message >= kRequestFirst && message <= kRequestLast) {
        // Undoes the addition in Post: message 0x8072 becomes the request with value 2.
        HandleRequest(static_cast<DisplayRequest>(message - kRequestFirst), wparam);
        return 1;
    }
    switch (message) {
    case WN_CLICKED:
        return OnClicked(lparam, wparam);
    case WN_VALUECHANGED:
        // For this message wparam is the control's id. The new value is read from the slider
        // itself, not from the message.
        if (wparam == static_cast<WParam>(kGainSliderId))
            host_.SetMasterGain(static_cast<double>(gainSlider_->value));
        return 1;
    case WN_SHIFTDOWN:
    case WN_SHIFTUP:
        // Passed on with this window as the sender, so the parent sees the display and not the
        // child control that had the focus.
        PostMessageTo(parentWindow, message, 0, reinterpret_cast<LParam>(window));
        return 1;
    default:
        return 0;
    }
}

LResult DisplayVelmora::OnClicked(LParam sender, WParam state)
{
    // The sender's handle tells the switches apart, and bit 0 of the state is the new check.
    const auto senderWindow = reinterpret_cast<WindowHandle>(sender);
    const bool on = (state & 1) != 0;
    if (senderWindow == Switch(display_switch::kRe)->window) {
        response_->real->visible = on ? 1 : 0;
        UpdateResponseCurves(host_.CurrentIndex());
    } else if (senderWindow == Switch(display_switch::kSm)->window) {
        response_->smooth->visible = on ? 1 : 0;
        UpdateResponseCurves(host_.CurrentIndex());
    } else if (senderWindow == Switch(display_switch::kFft)->window) {
        OnFftSwitch(on);
    } else if (senderWindow == Switch(display_switch::kFill)->window) {
        OnFillSwitch(on);
    }
    // Called after the handlers, because they may clear the fill switch again. A host that reads
    // the switches back then gets their final states.
    host_.SwitchesChanged();
    return 1;
}

void DisplayVelmora::OnFftSwitch(bool on)
{
    if (on) {
        analyser_->SwitchOn(host_.Running(), *curves_);
    } else {
        if (analyser_->SwitchOff())
            RepaintGraph();
        // Fill depends on the FFT switch. Turning the analyser off clears it too, so the curve
        // comes back as a plain outline.
        if (SwitchState(display_switch::kFill) == 1) {
            Switch(display_switch::kFill)->SetCheck(0);
            analyser_->SetFilled(false);
        }
    }
    UpdateResponseCurves(host_.CurrentIndex());
}

void DisplayVelmora::OnFillSwitch(bool on)
{
    if (SwitchState(display_switch::kFft) == 1) {
        analyser_->SetFilled(on);
        RepaintGraph();
        return;
    }
    // With the FFT off there is nothing to fill, so the click is undone and the button jumps back
    // to unchecked.
    Switch(display_switch::kFill)->SetCheck(0);
    analyser_->SetFilled(false);
}

void DisplayVelmora::HandleRequest(DisplayRequest request, WParam value)
{
    switch (request) {
    case DisplayRequest::kEffectStarted:
        EffectStarted();
        break;
    case DisplayRequest::kEffectStopped:
        EffectStopped();
        break;
    case DisplayRequest::kSampleRateChanged:
        // The rate travels as a whole number of hertz in the message parameter, for example 44100.
        SetDisplaySampleRate(static_cast<double>(value));
        UpdateResponseCurves(host_.CurrentIndex());
        break;
    case DisplayRequest::kCurvesChanged:
        UpdateResponseCurves(host_.CurrentIndex());
        break;
    case DisplayRequest::kResponseGridChanged:
        // The grid comes first, because the curves are measured on it.
        RebuildResponseGrid();
        UpdateResponseCurves(host_.CurrentIndex());
        break;
    case DisplayRequest::kAnalyserFrame:
        // A requested frame is computed without smoothing over time, unlike the frames of the
        // timer.
        AnalyserFrame(false);
        break;
    }
}

}  // namespace velmora
