/*
 * Carries changes made by the effect, on whatever thread, to widgets that are touched on the
 * window's thread. A routine first stores what it needs in shown_ and then calls Show, which acts
 * at once on the window's thread and otherwise posts a message. The editor's message handler
 * passes that message to HandlePosted, and Do updates the widgets. One bit per request in waiting_
 * merges repeated calls into a single message, so Do works from the latest stored values, not from
 * one set per call.
 */
#include "editor/editor_link.h"

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "shell/plugin.h"
#include "widgets/platform/dialogs.h"

namespace velmora {

using namespace platform;

namespace {
// The editor's own requests, after the widgets' notifications and the
// display's requests.
constexpr unsigned kPostedFirst = 0x8080;
}  // namespace

EditorLink::EditorLink(DlgVelmora& editor) : editor_(editor)
{
    // kNoState means nothing to show, so the first button request leaves channels without a stored
    // state alone.
    for (std::atomic<int32_t>& state : shown_.buttonStates)
        state.store(kNoState, std::memory_order_relaxed);
}

NativeWindow EditorLink::Window()
{
    return editor_.window;
}

// The argument is unused: Do reads the effect's field when the request runs, so merged calls end
// on the current value. The link, gain and cut switch routines work the same way.
void EditorLink::ShowBypass(int32_t)
{
    Show(kBypass);
}

void EditorLink::ShowLinkBands(int32_t)
{
    Show(kLinkBands);
}

void EditorLink::ShowMasterGain(double)
{
    Show(kMasterGain);
}

void EditorLink::ShowCurrentCurve()
{
    // The curve is copied on the calling thread, before the request, because Do draws from this
    // copy and not from the effect.
    TakeCurve(editor_.effect->currentIndex);
    Show(kCurrentCurve);
}

bool EditorLink::IsGroupEditing()
{
    return editor_.Grouping().groupMode != 0;
}

// The buttons and their strips are made before the effect is handed out and
// never change.
int EditorLink::ChannelButtonStateCount(int channel)
{
    return editor_.channelButtons[channel]->frameCount;
}

void EditorLink::SetChannelButtonState(int channel, int32_t state)
{
    // Each channel has its own slot, so one merged request can carry new states for several
    // buttons.
    shown_.buttonStates[channel].store(state, std::memory_order_relaxed);
    Show(kButtonStates);
}

void EditorLink::RefreshChannelButtons()
{
    Show(kChannelButtons);
}

void EditorLink::ShowCutSwitches(int32_t, int32_t)
{
    Show(kCutSwitches);
}

void EditorLink::DisplaySwitchesChanged()
{
    const EditorState state = Snapshot();
    for (int i = 0; i < kDisplaySwitchCount; ++i)
        shown_.displaySwitches[i] = state.displaySwitches[i];
    TakeCurve(editor_.effect->currentIndex);
    Show(kDisplaySwitches);
}

void EditorLink::RefreshResponse(int channel)
{
    TakeCurve(channel);
    Show(kResponse);
}

void EditorLink::ShowBandBars(bool visible, int channel)
{
    shown_.bandBars = visible ? 1 : 0;
    TakeCurve(channel);
    Show(kBandBars);
}

void EditorLink::AlgorithmChanged()
{
    shown_.algorithm = editor_.effect->algorithm;
    shown_.firLength = editor_.effect->firLength;
    TakeCurve(editor_.effect->currentIndex);
    Show(kResponseGrid);
}

void EditorLink::FirResolutionChanged()
{
    // The grid request carries algorithm and length together, so a change of either takes the same
    // path.
    AlgorithmChanged();
}

void EditorLink::SampleRateChanged(double sampleRate)
{
    shown_.sampleRate = sampleRate;
    TakeCurve(editor_.effect->currentIndex);
    Show(kSampleRate);
}

// The display's own frame request never smooths over time.
void EditorLink::AnalyserFrame(bool)
{
    // Analyser requests go through the display's own queue and take no bit in waiting_.
    editor_.display->Post(DisplayRequest::kAnalyserFrame);
}

void EditorLink::StartAnalyser()
{
    editor_.display->Post(DisplayRequest::kEffectStarted);
}

void EditorLink::StopAnalyser()
{
    editor_.display->Post(DisplayRequest::kEffectStopped);
}

void EditorLink::ShowMessage(bool ownedByEditor, const char* title, const char* text)
{
    ShowMessageBox(ownedByEditor ? editor_.window : nullptr, text, title, mb::Ok);
}

void EditorLink::PresetListChanged()
{
    Show(kPresetList);
}

// From another thread the whole list is filled again.
void EditorLink::PresetRowRenamed(int32_t slot)
{
    // A posted request carries no slot number, so the single row cannot be named to the window's
    // thread.
    if (!OnWindowThread(editor_.window)) {
        Show(kPresetList);
        return;
    }
    if (slot < 0 || slot >= editor_.effect->presetCount)
        return;
    editor_.presetList->SetCellText(slot, editor_.effect->presets[slot].name);
    editor_.presetList->Redraw(true);
}

// Read under the effect's lock: the window's thread and a host thread may
// both be editing curves.
void EditorLink::TakeCurve(int channel)
{
    // An invalid channel leaves the previous channel and curve in place; RefreshResponse(-1)
    // therefore redraws what was last taken.
    if (channel < 0 || channel >= kChannelCount)
        return;
    shown_.channel = channel;
    const EqCurve curve = editor_.effect->CurveOf(channel);
    for (int band = 0; band < kBandCount; ++band)
        shown_.curveDb[band] = curve[static_cast<std::size_t>(band)];
}

EqCurve EditorLink::ShownCurve() const
{
    EqCurve curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[static_cast<std::size_t>(band)] = shown_.curveDb[band];
    return curve;
}

void EditorLink::Show(Request request)
{
    // On the window's thread the change is visible before the caller continues, and no bit is set.
    if (OnWindowThread(editor_.window)) {
        Do(request);
        return;
    }
    // Request number 3, for example, uses bit 8 and message 0x8083.
    const unsigned bit = 1u << request;
    // If the bit was already set, a message is still on its way and will pick up the values just
    // stored.
    if ((waiting_.fetch_or(bit, std::memory_order_acq_rel) & bit) != 0)
        return;
    // When posting fails the bit is taken back; left set, it would suppress every later request of
    // this kind from other threads.
    if (!PostMessageTo(editor_.window, kPostedFirst + request, 0, 0))
        waiting_.fetch_and(~bit, std::memory_order_acq_rel);
}

bool EditorLink::HandlePosted(unsigned message)
{
    // Messages outside the range return false, which lets the editor go on to its widget
    // notifications.
    if (message < kPostedFirst || message >= kPostedFirst + kRequestCount)
        return false;
    const auto request = static_cast<Request>(message - kPostedFirst);
    // Cleared first: a call after this point posts again.
    waiting_.fetch_and(~(1u << request), std::memory_order_acq_rel);
    Do(request);
    return true;
}

void EditorLink::Do(Request request)
{
    DisplayVelmora& display = *editor_.display;
    switch (request) {
    case kBypass:
        editor_.bypassButton->SetCheck(editor_.effect->bypass);
        break;
    case kLinkBands:
        editor_.linkButton->SetCheck(editor_.effect->linkBands);
        break;
    case kMasterGain:
        display.ShowMasterGain(editor_.effect->masterGainDb);
        break;
    case kCurrentCurve:
        // Shows the curve as copied at the call, even if the effect has moved to another channel
        // since.
        editor_.RefreshSliders(ShownCurve());
        break;
    case kButtonStates:
        DoButtonStates();
        break;
    case kChannelButtons:
        editor_.Grouping().RefreshChannelButtons();
        break;
    case kCutSwitches:
        editor_.highCutButton->SetCheck(editor_.effect->highCut);
        editor_.lowCutButton->SetCheck(editor_.effect->lowCut);
        break;
    case kDisplaySwitches: {
        const Relaxed<int32_t>(&on)[kDisplaySwitchCount] = shown_.displaySwitches;
        display.ShowSwitches(on[display_switch::kFft], on[display_switch::kFill], on[display_switch::kRe],
                             on[display_switch::kSm]);
        display.UpdateResponseCurves(shown_.channel, ShownCurve());
        break;
    }
    case kResponse:
        display.UpdateResponseCurves(shown_.channel, ShownCurve());
        break;
    case kBandBars:
        display.ShowBandBars(shown_.bandBars != 0, shown_.channel, ShownCurve());
        break;
    case kResponseGrid:
        // The grid is rebuilt for the new algorithm and length before the curves are computed on
        // it.
        display.RebuildResponseGrid(shown_.algorithm, shown_.firLength);
        display.UpdateResponseCurves(shown_.channel, ShownCurve());
        break;
    case kSampleRate:
        editor_.rate = shown_.sampleRate;
        display.SetDisplaySampleRate(shown_.sampleRate);
        display.UpdateResponseCurves(shown_.channel, ShownCurve());
        break;
    case kPresetList:
        editor_.FillPresetList();
        break;
    // This is the number of requests, not a request, and is listed only to complete the switch.
    case kRequestCount:
        break;
    }
}

void EditorLink::DoButtonStates()
{
    for (int channel = 0; channel < kChannelCount; ++channel) {
        // Reading and clearing in one step keeps a state stored meanwhile by another thread from
        // being wiped unseen. With 2 stored for channel 4 alone, only that button is set, and a
        // second pass finds kNoState and does nothing.
        const int32_t state = shown_.buttonStates[channel].exchange(kNoState, std::memory_order_relaxed);
        if (state != kNoState)
            editor_.channelButtons[channel]->SetState(state);
    }
}

}  // namespace velmora
