// The preset list, its "Rename"/"Delete" menu with the in-place name field,
// and the save menu.

#include <algorithm>
#include <cstring>

#include "editor/dlg_velmora.h"
#include "editor/layout.h"
#include "editor/setup_dialogs.h"
#include "engine/design.h"
#include "presets/preset_store.h"
#include "shell/plugin.h"
#include "widgets/messages.h"

namespace velmora {

using namespace platform;
namespace layout = editor_layout;

namespace {

constexpr std::uintptr_t kMenuTimer = 5;
constexpr unsigned kMenuDelayMs = 1000;
// Rows 0..3 hold the built-in curves, which cannot be renamed or deleted.
constexpr std::int32_t kFirstUserRow = 4;
constexpr std::int32_t kRenameRow = 0;
constexpr std::int32_t kDeleteRow = 1;
constexpr std::int32_t kSaveSetupRow = 1;
// The menu beside a wide list moves left by the width the list gained.
constexpr std::int32_t kWideMenuLeft =
    layout::kPresetMenu.left - (layout::kPresetListNarrowLeft - layout::kPresetListWideLeft);
constexpr std::int32_t kNameBytes = 261;
// The sliders under each popup: the first move they see after it closed
// over them must not move their knobs.
constexpr std::int32_t kUnderPresetList = 26;
constexpr std::int32_t kUnderPresetMenu = 22;

}  // namespace

void DlgVelmora::FillPresetList()
{
    presetList->SetRowCount(effect->presetCount, false);
    for (std::int32_t slot = 0; slot < effect->presetCount; ++slot)
        presetList->SetCellText(slot, effect->presets[slot].name);
    const bool narrow = effect->presetCount <= layout::kPresetListNarrowMaxRows;
    presetList->Place(narrow ? layout::kPresetListNarrowLeft : layout::kPresetListWideLeft, layout::kPresetListTop,
                      narrow ? layout::kPresetListNarrowWidth : layout::kPresetListWideWidth);
}

// The table is read from disk again each time the list opens.
void DlgVelmora::OnCurveSwitch(bool on)
{
    if (!on) {
        presetList->HidePopup();
        return;
    }
    LoadPresetList(effect->Presets());
    FillPresetList();
    saveMenu->HidePopup();
    presetMenu->HidePopup();
    presetList->ShowPopup(true);
}

void DlgVelmora::DisarmSliders(std::int32_t firstBand)
{
    for (std::int32_t band = firstBand; band < kEditorBands; ++band)
        bandSliders[band]->armed = 0;
}

void DlgVelmora::EndNameEditing()
{
    ShowWindowAs(nameField, sw::Hide);
    WriteWindowText(nameField, "");
    presetList->hoverSelect = 1;
    presetList->hideOnFocusLoss = 1;
}

void DlgVelmora::OnItemChosen(WindowHandle sender, std::int32_t row)
{
    if (sender == presetList->window)
        OnPresetChosen(row);
    else if (sender == presetMenu->window)
        OnPresetMenuChosen(row);
    else if (sender == saveMenu->window)
        OnSaveMenuChosen(row);
}

void DlgVelmora::OnPresetChosen(std::int32_t row)
{
    StopTimer(window, kMenuTimer);
    if (row >= 0) {
        const std::int32_t current = effect->currentIndex;
        const std::int32_t result = effect->SelectPreset(row, current);
        RefreshSliders();
        effect->DesignChannels(result == redesign::kAllChannels ? kAllChannels : current);
        RefreshDisplay(current);
    }
    curveButton->SetCheck(0);
    presetList->HidePopup();
    DisarmSliders(kUnderPresetList);
}

void DlgVelmora::OnPresetMenuChosen(std::int32_t row)
{
    StopTimer(window, kMenuTimer);
    if (row == kRenameRow) {
        presetMenu->HidePopup();
        BeginNameEditing();
        return;
    }
    if (row == kDeleteRow) {
        DeletePreset(effect->Presets(), presetList->selection);
        presetList->hideOnFocusLoss = 1;
        presetList->hoverSelect = 1;
    }
    presetMenu->HidePopup();
    presetList->HidePopup();
    DisarmSliders(kUnderPresetMenu);
}

// The list stays open with its selection put while the name is typed.
void DlgVelmora::BeginNameEditing()
{
    presetList->hideOnFocusLoss = 0;
    presetList->hoverSelect = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    const std::int32_t slot = presetList->selection;
    if (!presetList->SelectedRowRect(&top, &bottom) || slot < 0 || slot >= effect->presetCount)
        return;
    PlaceWindow(nameField, nullptr, 0, top, 0, 0, swp::NoSize | swp::NoZOrder);
    WriteWindowText(nameField, effect->presets[slot].name);
    ShowWindowAs(nameField, sw::Show);
    GiveFocus(nameField);
    SendMessageTo(nameField, em::SetSel, 0, -1);
}

void DlgVelmora::OnSaveMenuChosen(std::int32_t row)
{
    if (row == kSaveSetupRow)
        SaveSetupFile(*this);
    else
        SaveCurvePreset(effect->Presets());
    saveMenu->HidePopup();
}

// Keys typed in the name field; only Enter and Escape end the editing.
void DlgVelmora::OnListCommand(WParam command)
{
    if (HighWord(command) != WN_EDITKEY)
        return;
    const std::int32_t key = LowWord(command);
    if (key == vk::Return) {
        char name[kNameBytes] = {};
        ReadWindowText(nameField, name, kNameBytes);
        if (RenamePreset(effect->Presets(), presetList->selection, name) == 0)
            ShowMessageBox(window, kRenameRefusedText, kWarningTitle, mb::Ok);
        EndNameEditing();
        presetList->Redraw(true);
    } else if (key == vk::Escape) {
        EndNameEditing();
    }
}

void DlgVelmora::OnListClosed(WindowHandle sender)
{
    if (sender == presetList->window) {
        StopTimer(window, kMenuTimer);
        curveButton->SetCheck(0);
        presetMenu->HidePopup();
        EndNameEditing();
    } else if (sender == presetMenu->window && !IsWindowShown(nameField)) {
        GiveFocus(presetList->window);
        presetList->hideOnFocusLoss = 1;
    }
}

// Resting one second on a user preset opens the menu beside its row; each
// move restarts the wait.
void DlgVelmora::OnItemHover(WindowHandle sender, std::int32_t row)
{
    StopTimer(window, kMenuTimer);
    if (sender != presetList->window)
        return;
    if (row < kFirstUserRow) {
        presetMenu->HidePopup();
        return;
    }
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    if (!presetList->SelectedRowRect(&top, &bottom))
        return;
    const bool narrow = effect->presetCount <= layout::kPresetListNarrowMaxRows;
    PlaceWindow(presetMenu->window, nullptr, narrow ? layout::kPresetMenu.left : kWideMenuLeft,
                layout::kPresetMenu.top + top, 0, 0, swp::NoSize | swp::NoZOrder);
    StartTimer(window, kMenuTimer, kMenuDelayMs);
}

void DlgVelmora::OnItemMenu(WindowHandle sender, std::int32_t row)
{
    StopTimer(window, kMenuTimer);
    if (sender != presetList->window)
        return;
    if (row < kFirstUserRow) {
        presetMenu->HidePopup();
        return;
    }
    PlaceWindow(presetMenu->window, nullptr, layout::kPresetMenu.left,
                layout::kPresetMenu.top + QVListBox::kRowHeight * row, 0, 0, swp::NoSize | swp::NoZOrder);
    saveMenu->HidePopup();
    presetMenu->ShowPopup(false);
    presetList->hideOnFocusLoss = 0;
}

void DlgVelmora::OnItemStep(WindowHandle sender)
{
    if (sender != presetList->window)
        return;
    StopTimer(window, kMenuTimer);
    presetMenu->HidePopup();
}

// Opening the menu must not close the list when the pointer moves into it.
void DlgVelmora::OnTimer(WParam timerId, LParam)
{
    if (timerId != kMenuTimer)
        return;
    StopTimer(window, kMenuTimer);
    presetMenu->ShowPopup(false);
    presetList->hideOnFocusLoss = 0;
}

}  // namespace velmora
