#pragma once

// The equalizer's own editor: a captioned popup owned by the host's window,
// whose face is bitmap 104 with the effect's widgets placed on it. The effect
// creates one and destroys it at its end; the host shows and hides it.

#include <cstdint>

#include "dsp/bands.h"
#include "editor/channel_buttons.h"
#include "editor/editor_link.h"
#include "editor/effect_display_host.h"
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
    void OnKillFocus() override;
    int OnKeyDown(std::int32_t virtualKey, platform::LParam keyData) override;
    int OnKeyUp(std::int32_t virtualKey, platform::LParam keyData) override;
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
    // The groups, the pending channels and the grouping and band-selection
    // modes behind the channel buttons and the SHIFT gestures.
    ChannelGrouping& Grouping() { return grouping_; }
    const ChannelGrouping& Grouping() const { return grouping_; }

    PlugIn* effect = nullptr;
    DisplayVelmora* display = nullptr;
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
    void OnShiftDown(platform::WindowHandle sender);
    void OnFocusLost(platform::WindowHandle sender);
    void OnKnobDrag(std::int32_t band, bool pressed);
    void ShowHeldKnobReadout(std::int32_t band, bool pressed);
    bool IsChannelButton(platform::WindowHandle window) const;
    bool IsBandSlider(platform::WindowHandle window) const;

    EffectDisplayHost displayHost_;
    EditorLink link_{*this};
    EditorGroupingPort groupingPort_{*this};
    ChannelGrouping grouping_{link_, groupingPort_};
};

}  // namespace velmora
