// The editor's construction, teardown and window-level messages.

#include "editor/dlg_velmora.h"

#include "display/display_velmora.h"
#include "editor/layout.h"
#include "resources/resource_ids.h"
#include "shell/plugin.h"
#include "widgets/key_forwarding.h"
#include "widgets/module.h"
#include "widgets/platform/canvas.h"

namespace velmora {

using namespace platform;
namespace layout = editor_layout;

namespace {

constexpr std::uint32_t kEditorStyle = ws::Popup | ws::Caption | ws::SysMenu | ws::ClipSiblings | ws::ClipChildren;

template <typename T>
void DeleteAndClear(T*& object)
{
    delete object;
    object = nullptr;
}

}  // namespace

DlgVelmora::DlgVelmora(PlugIn* effectIn, WindowHandle ownerWindow, std::int32_t left, std::int32_t top,
                       std::int32_t right, std::int32_t bottom, double rateIn)
    : BaseWnd(resources::kBitmapEditorFace, layout::kBackgroundColor, kEditorStyle, ownerWindow, left, top, right,
              bottom),
      displayHost_(*effectIn)
{
    // Every widget below draws through the canvas system (PNG knobs, curves).
    gdiplusToken = StartCanvasSystem();
    rate = rateIn;
    effect = effectIn;
    display = new DisplayVelmora(displayHost_, window, layout::kDisplay, rate);
    displayHost_.display = display;
    MakeRightColumn();
    MakePopups();
    MakeNameField();
    MakeChannelButtons();
    MakeBandSliders();
    MakeTopButtons();
    saveMenu = new QVListBox(layout::kSaveMenu.left, layout::kSaveMenu.top, layout::kMenuRows, window,
                             WidthOf(layout::kSaveMenu));
    saveMenu->SetCellText(0, "Save Curve");
    saveMenu->SetCellText(1, "Save Setup");
    saveMenu->Redraw(true);
    // From here the effect's routines show their changes in this window.
    effect->AttachEditor(link_);
    // The current channel green, as the effect left its channels (red and
    // dark red for those switched off), and the band selection it kept.
    grouping_.RefreshChannelButtons();
    ShowBandSelection(link_.Snapshot().selection, groupingPort_);
}

void DlgVelmora::MakeRightColumn()
{
    namespace face = art::layout;
    bypassButton =
        new ChkWnd(layout::kSwitchFrames, resources::kBitmapBypassSwitch, window, face::kBypass.x, face::kBypass.y);
    bypassButton->SetCheck(effect->bypass);
    linkButton = new ChkWnd(layout::kSwitchFrames, resources::kBitmapLinkSwitch, window, face::kLink.x, face::kLink.y);
    linkButton->SetCheck(effect->linkBands);
    highCutButton =
        new ChkWnd(layout::kSwitchFrames, resources::kBitmapCutSwitch, window, face::kHighCut.x, face::kHighCut.y);
    highCutButton->SetCheck(effect->highCut);
    lowCutButton =
        new ChkWnd(layout::kSwitchFrames, resources::kBitmapCutSwitch, window, face::kLowCut.x, face::kLowCut.y);
    lowCutButton->SetCheck(effect->lowCut);
    flatButton = new BtnWnd(layout::kSwitchFrames, resources::kBitmapFlatButton, window, face::kFlat.x, face::kFlat.y);
    curveButton =
        new ChkWnd(layout::kSwitchFrames, resources::kBitmapCurveSwitch, window, face::kCurve.x, face::kCurve.y);
    curveButton->SetCheck(0);
}

// The preset list is built at its place for today's count and left hidden;
// the "Rename"/"Delete" menu opens beside it.
void DlgVelmora::MakePopups()
{
    const bool narrow = effect->presetCount <= layout::kPresetListNarrowMaxRows;
    presetList = new QVListBox(narrow ? layout::kPresetListNarrowLeft : layout::kPresetListWideLeft,
                               layout::kPresetListTop, effect->presetCount, window,
                               narrow ? layout::kPresetListNarrowWidth : layout::kPresetListWideWidth);
    presetList->SetVScroll(true);
    for (std::int32_t slot = 0; slot < effect->presetCount; ++slot)
        presetList->SetCellText(slot, effect->presets[slot].name);
    presetList->Redraw(true);

    presetMenu = new QVListBox(layout::kPresetMenu.left, layout::kPresetMenu.top, layout::kMenuRows, window,
                               WidthOf(layout::kPresetMenu));
    presetMenu->SetCellText(0, "Rename");
    presetMenu->SetCellText(1, "Delete");
    presetMenu->Redraw(true);
}

// A hidden "EDIT" child of the list, over the row being renamed; its keys
// reach the list, and through it the editor, as commands.
void DlgVelmora::MakeNameField()
{
    FontSpec spec;
    spec.height = layout::kNameFontHeight;
    spec.weight = fw::Normal;
    spec.quality = font_quality::Proof;
    spec.face = layout::kNameFontFace;
    nameFont = NewFont(spec);
    const WindowSpec field{ws_ex::None,
                           kEditClass,
                           nullptr,
                           ws::Child | ws::ClipSiblings | ws::ClipChildren,
                           0,
                           0,
                           layout::kNameFieldWidth,
                           layout::kNameFieldHeight,
                           presetList->window,
                           moduleInstance,
                           nullptr};
    nameField = NewWindow(field);
    if (nameField == nullptr)
        return;
    SendMessageTo(nameField, wm::SetFont, reinterpret_cast<WParam>(nameFont), 1);
    InstallKeyForwarding(nameField);
}

void DlgVelmora::MakeChannelButtons()
{
    for (std::int32_t k = 0; k < kEditorChannels; ++k) {
        const Rect place = layout::ChannelButton(k);
        channelButtons[k] = new MultiStateWnd(resources::ChannelButtonBitmap(k), window, place.left, place.top,
                                              place.right, place.bottom);
    }
}

void DlgVelmora::MakeBandSliders()
{
    for (std::int32_t band = 0; band < kBandCount; ++band)
        bandSliders[band] = new SliderPngFx(band, window, layout::BandSlider(band), layout::kBandTrack,
                                            layout::kBandMinDb, layout::kBandMaxDb);
}

void DlgVelmora::MakeTopButtons()
{
    namespace face = art::layout;
    loadButton = new ChkWnd(layout::kTabFrames, resources::kBitmapLoadButton, window, face::kLoad.x, face::kLoad.y);
    saveButton = new ChkWnd(layout::kTabFrames, resources::kBitmapSaveButton, window, face::kSave.x, face::kSave.y);
}

// In the reverse order of the widgets' dependence: the canvas system stops
// only after every widget holding one of its objects is gone.
DlgVelmora::~DlgVelmora()
{
    effect->DetachEditor();
    displayHost_.display = nullptr;
    DeleteAndClear(display);
    for (ChkWnd** button : {&bypassButton, &linkButton})
        DeleteAndClear(*button);
    DeleteAndClear(flatButton);
    for (ChkWnd** button : {&curveButton, &lowCutButton, &highCutButton, &loadButton, &saveButton})
        DeleteAndClear(*button);
    for (QVListBox** list : {&presetList, &presetMenu, &saveMenu})
        DeleteAndClear(*list);
    if (nameFont != nullptr)
        Delete(nameFont);
    nameFont = nullptr;
    if (nameField != nullptr) {
        RemoveKeyForwarding(nameField);
        if (IsLiveWindow(nameField))
            DeleteWindow(nameField);
        nameField = nullptr;
    }
    for (SliderPngFx*& slider : bandSliders)
        DeleteAndClear(slider);
    for (MultiStateWnd*& button : channelButtons)
        DeleteAndClear(button);
    StopCanvasSystem(gdiplusToken);
    gdiplusToken = 0;
}

bool DlgVelmora::OnClose()
{
    ShowWindowAs(window, sw::Hide);
    return false;
}

void DlgVelmora::ClosePopups()
{
    for (QVListBox* list : {presetList, presetMenu, saveMenu}) {
        if (list != nullptr)
            list->HidePopup();
    }
}

void DlgVelmora::RefreshDisplay(std::int32_t channel)
{
    display->UpdateResponseCurves(channel);
}

void DlgVelmora::ShowBandReadout(std::int32_t band, double gainDb)
{
    display->ValueLine(band)->SetText(1, "%.1f", gainDb);
}

// The analyser computes nothing while the editor cannot be seen: hidden,
// or rolled up to its caption by a double click there.
void DlgVelmora::OnShowWindow(WParam showFlag)
{
    if (window != nullptr)
        display->SetAnalyserPaused(showFlag == 0);
}

void DlgVelmora::OnNcLButtonDblClk(std::int32_t, LParam)
{
    if (window != nullptr)
        display->SetAnalyserPaused(HeightOf(ClientRectOf(window)) == 0);
}

// A press on the caption or the border never leaves a popup open.
void DlgVelmora::OnNcLButtonDown(std::int32_t, LParam)
{
    if (window != nullptr)
        ClosePopups();
}

}  // namespace velmora
