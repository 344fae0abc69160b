/*
 * Builds a live effect with its editor window, puts it in a chosen state by calls and window
 * messages, and captures the client area as a gallery page. A Scene owns the effect, its preset
 * folder and the editor; an arranging function then alters that Scene, and Shoot takes the
 * picture. RenderEditorScenes runs this once for each entry of its table, while PlayGroupGesture
 * stops halfway through a SHIFT gesture to take its picture and readings, then finishes it.
 * Messages are followed by DispatchPending where posted work must be done before the next step.
 */
#include "tests/editor/editor_scenes.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/editor_gestures.h"
#include "editor/layout.h"
#include "presets/preset_store.h"
#include "shell/plugin.h"
#include "tests/editor/picture_agreement.h"
#include "tests/support/quiet_host.h"
#include "tests/support/temp_folder.h"
#include "widgets/messages.h"

namespace velmora::testing {

namespace {

using namespace platform;

// An effect with two user presets in a folder of its own and its editor,
// shown at the screen's top-left corner with no owner.
struct Scene {
    Scene()
    {
        // The folder is set before the first save, so the presets are written to and listed from
        // the temporary one. A path too long for the buffer would be cut, still terminated.
        effect = new PlugIn(&QuietHost<44100>, 0, nullptr);
        std::snprintf(effect->presetFolder, sizeof effect->presetFolder, "%s", folder.Folder().c_str());
        for (int i = 0; i < 2; ++i)
            SaveCurvePreset(effect->Presets());
        LoadPresetList(effect->Presets());
        const Rect rect = editor_layout::kEditorWindow;
        editor = std::make_unique<DlgVelmora>(effect, nullptr, rect.left, rect.top, rect.right, rect.bottom, 44100.0);
        ShowWindowAs(editor->window, sw::Show);
        UpdateNow(editor->window);
    }
    // The editor was given the raw effect pointer, so it goes first. The folder is a member and
    // goes after this body, once neither is left to use it.
    ~Scene()
    {
        editor.reset();
        effect->DeletingDestructor(1);
    }
    // A copy would hold the same effect pointer and destroy it a second time.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Plays a control's notification: the sender's window handle travels in lparam, and what the
    // handler posted is dispatched before returning.
    void Send(unsigned message, WParam wparam, WindowHandle sender)
    {
        SendMessageTo(editor->window, message, wparam, reinterpret_cast<LParam>(sender));
        DispatchPending();
    }

    TempFolder folder;
    PlugIn* effect = nullptr;
    std::unique_ptr<DlgVelmora> editor;
};

gallery::Page Shoot(const gallery::Capture& capture, const char* name, Scene& scene)
{
    DispatchPending();
    return {name, ClientArea(scene.editor->window, capture(scene.editor->window))};
}

// A strong curve on channel 2 with bypass and the low cut on, and the
// analyser over white noise as the output history would hold it.
void StrongCurve(Scene& scene)
{
    PlugIn& effect = *scene.effect;
    effect.SetCurrentChannel(2);
    double curve[kBandCount];
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = 15.0 * std::sin(band * 0.35) - 3.0 * std::cos(band * 0.9);
    // Levels stay within 18 either way; band 0 gets 15 * 0 - 3 * 1 = -3.
    effect.SetCurve(curve, effect.currentIndex);
    effect.DesignChannels(effect.currentIndex);
    // A fixed seed repeats the same noise on each run, so the analyser's picture can be compared.
    std::mt19937 noise(7);
    std::uniform_real_distribution<double> white(-0.5, 0.5);
    for (double& sample : effect.channels[effect.currentIndex].analyserHistory)
        sample = white(noise);
    // No mouse click is played here, so the button's state and the notification are set
    // separately.
    scene.editor->bypassButton->SetCheck(1);
    scene.Send(WN_CLICKED, 1, scene.editor->bypassButton->window);
    scene.editor->lowCutButton->SetCheck(1);
    scene.Send(WN_CLICKED, 1, scene.editor->lowCutButton->window);
    scene.editor->RefreshSliders();
    DisplayVelmora& display = *scene.editor->display;
    display.SetSwitches(1, 1, 1, 1);
    display.AnalyserFrame(false);
    display.UpdateResponseCurves(effect.currentIndex);
}

// The preset list open on the second user preset with its menu beside it.
void PresetListWithMenu(Scene& scene)
{
    DlgVelmora& editor = *scene.editor;
    OpenPresetList(editor);
    // With rows 14 high, y = 14 * 5 + 7 = 77 is the middle of row 5 counted from 0, the same item
    // that WN_ITEMMENU names next.
    SendMessageTo(editor.presetList->window, wm::MouseMove, 0, MakeLParam(20, 14 * 5 + 7));
    scene.Send(WN_ITEMMENU, 5, editor.presetList->window);
    SendMessageTo(editor.presetMenu->window, wm::MouseMove, 0, MakeLParam(20, 7));
}

void SaveMenu(Scene& scene)
{
    OpenSaveMenu(*scene.editor);
    // Here y = 21, the middle of the second row.
    SendMessageTo(scene.editor->saveMenu->window, wm::MouseMove, 0, MakeLParam(20, 14 + 7));
}

std::vector<std::int32_t> ButtonStates(const DlgVelmora& editor)
{
    std::vector<std::int32_t> states;
    for (const MultiStateWnd* button : editor.channelButtons)
        states.push_back(button->state);
    return states;
}

// The key goes to whichever window has the focus, so give it to the right one first.
void SendKey(unsigned message, WParam key)
{
    SendMessageTo(FocusWindow(), message, key, 0);
    DispatchPending();
}

// A press and release at a point of the window, as the mouse sends them.
void ClickAt(WindowHandle window, std::int32_t x, std::int32_t y)
{
    SendMessageTo(window, wm::LButtonDown, mk::LButton | mk::Shift, MakeLParam(x, y));
    SendMessageTo(window, wm::LButtonUp, mk::Shift, MakeLParam(x, y));
    DispatchPending();
}

// Channel 1 current with a curve of its own; SHIFT held on the editor and a
// click on channel 3: both buttons cyan, channel 3 with channel 1's curve.
void GroupA(Scene& scene)
{
    PlugIn& effect = *scene.effect;
    double curve[kBandCount];
    for (int band = 0; band < kBandCount; ++band)
        curve[band] = 9.0 * std::cos(band * 0.25);
    // The curve goes to index 0 but the design to currentIndex; they agree because a new effect
    // has its first channel current.
    effect.SetCurve(curve, 0);
    effect.DesignChannels(effect.currentIndex);
    scene.editor->RefreshSliders();
    scene.editor->display->UpdateResponseCurves(effect.currentIndex);
    GiveFocus(scene.editor->window);
    // SHIFT stays down on return, so that the caller can capture the held state; PlayGroupGesture
    // releases it.
    SendKey(wm::KeyDown, static_cast<WParam>(vk::Shift));
    ClickAt(scene.editor->channelButtons[2]->window, 11, 10);
}

}  // namespace

GroupGesture PlayGroupGesture(const gallery::Capture& capture)
{
    Scene scene;
    GroupA(scene);
    GroupGesture played;
    played.whileHeld = Shoot(capture, "editor_group_a", scene);
    const ChannelGroup groupA = scene.effect->editor->Snapshot().groupA;
    played.groupA.assign(groupA.members, groupA.members + groupA.count);
    played.buttonsWhileHeld = ButtonStates(*scene.editor);
    // Index 2 is channel 3. The copy counts only if the curves are equal and the channel is no
    // longer marked dirty.
    played.curveCopied =
        scene.effect->channels[2].curve == scene.effect->channels[0].curve && scene.effect->channels[2].dirty == 0;
    SendKey(wm::KeyUp, static_cast<WParam>(vk::Shift));
    played.buttonsAfter = ButtonStates(*scene.editor);
    played.grouping = scene.editor->Grouping().groupMode != 0;
    return played;
}

std::vector<gallery::Page> RenderEditorScenes(const gallery::Capture& capture)
{
    struct Setting {
        const char* name;
        void (*arrange)(Scene&);
    };
    const Setting settings[] = {{"editor_default", nullptr},
                                {"editor_strong", &StrongCurve},
                                {"editor_presets", &PresetListWithMenu},
                                {"editor_save_menu", &SaveMenu},
                                {"editor_group_a", &GroupA}};
    std::vector<gallery::Page> pages;
    for (const Setting& setting : settings) {
        // A fresh Scene for each setting keeps curves, groups and open menus from reaching the
        // next picture.
        Scene scene;
        if (setting.arrange != nullptr)
            setting.arrange(scene);
        pages.push_back(Shoot(capture, setting.name, scene));
    }
    return pages;
}

}  // namespace velmora::testing
