#pragma once

// The equalizer's own editor: a captioned popup owned by the host's window,
// whose face is bitmap 104 with the effect's widgets placed on it. The effect
// creates one and destroys it at its end; the host shows and hides it.

#include <cstdint>

#include "dsp/bands.h"
#include "editor/editor_link.h"
#include "editor/effect_display_host.h"
#include "engine/relaxed.h"
#include "widgets/base_wnd.h"
#include "widgets/buttons.h"
#include "widgets/list_box.h"
#include "widgets/multi_state_wnd.h"
#include "widgets/platform/window.h"
#include "widgets/sliders.h"

namespace velmora {

class DisplayVelmora;
class PlugIn;

inline constexpr int kEditorChannels = 6;

class DlgVelmora final : public BaseWnd {
public:
    // rect: the window rectangle in the owner's coordinates; rate in Hz.
    DlgVelmora(PlugIn* effect, platform::WindowHandle ownerWindow, std::int32_t left, std::int32_t top,
               std::int32_t right, std::int32_t bottom, double rate);
    ~DlgVelmora() override;

    void OnNcLButtonDblClk(std::int32_t hitTest, platform::LParam lparam) override;
    void OnNcLButtonDown(std::int32_t hitTest, platform::LParam lparam) override;
    void OnTimer(platform::WParam timerId, platform::LParam lparam) override;
    platform::LResult OnUserMessage(platform::WindowHandle target, unsigned message, platform::WParam wparam,
                                    platform::LParam lparam) override;
    bool OnClose() override;
    void OnShowWindow(platform::WParam showFlag) override;

    // Every slider and band read-out from the current channel's curve, or
    // from a curve as it stood when a host thread changed it.
    void RefreshSliders();
    void RefreshSliders(const EqCurve& curve);
    // The preset list's rows from the effect's table, placed by its count.
    void FillPresetList();
    // The six buttons from the effect outside grouping: current, channel bypass.
    void ShowChannelButtons();

    PlugIn* effect = nullptr;
    DisplayVelmora* display = nullptr;
    // Asked by the effect's routines from host threads too.
    Relaxed<std::int32_t> groupMode = 0;
    std::int32_t bandSelectMode = 0;
    ChkWnd* bypassButton = nullptr;
    ChkWnd* linkButton = nullptr;
    MultiStateWnd* channelButtons[kEditorChannels] = {};
    BtnWnd* flatButton = nullptr;
    ChkWnd* curveButton = nullptr;
    ChkWnd* lowCutButton = nullptr;
    ChkWnd* highCutButton = nullptr;
    ChkWnd* loadButton = nullptr;
    ChkWnd* saveButton = nullptr;
    QVListBox* presetList = nullptr;
    QVListBox* presetMenu = nullptr;
    QVListBox* saveMenu = nullptr;
    SliderPngFx* bandSliders[kBandCount] = {};
    std::uintptr_t gdiplusToken = 0;
    double rate = 0.0;
    platform::WindowHandle hintButton = nullptr;
    platform::WindowHandle nameField = nullptr;
    platform::FontHandle nameFont = nullptr;
    std::int32_t shiftStartState = 0;

private:
    void MakeRightColumn();
    void MakePopups();
    void MakeNameField();
    void MakeChannelButtons();
    void MakeBandSliders();
    void MakeTopButtons();
    void ClosePopups();

    // The notification table.
    void OnClicked(platform::WindowHandle sender, std::int32_t state);
    void OnBandSliderChanged(std::int32_t band);
    void OnCurveSwitch(bool on);
    void OnItemChosen(platform::WindowHandle sender, std::int32_t row);
    void OnPresetChosen(std::int32_t row);
    void OnPresetMenuChosen(std::int32_t row);
    void OnSaveMenuChosen(std::int32_t row);
    void OnListCommand(platform::WParam command);
    void OnListClosed(platform::WindowHandle sender);
    void OnItemHover(platform::WindowHandle sender, std::int32_t row);
    void OnItemMenu(platform::WindowHandle sender, std::int32_t row);
    void OnItemStep(platform::WindowHandle sender);

    void BeginNameEditing();
    void EndNameEditing();
    // From band firstBand to the last, the sliders that lie under a popup.
    void DisarmSliders(std::int32_t firstBand);
    bool BandSelectionActive() const;
    void RefreshDisplay(std::int32_t channel);
    void ShowBandReadout(std::int32_t band, double gainDb);
    void OnPointerOverButton(platform::WindowHandle sender, bool entered);
    void OnChannelButtonClicked(std::int32_t channel);
    void OnKnobDrag(std::int32_t band, bool pressed);

    EffectDisplayHost displayHost_;
    EditorLink link_{*this};
};

}  // namespace velmora
