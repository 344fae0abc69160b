// Fields that the window's own controls change while the host's threads
// write them too: the current channel's curve and preset index, which the
// preset store reads and names when the user saves a preset, and the bypass,
// "Link Bands" and master gain settings, which the editor's switches and the
// display's gain slider set while the host sets them through its properties
// and the audio thread runs. Each side's change is whole: a saved preset
// holds one curve the channel had, a channel names only a preset whose curve
// it holds, the master gain's decibels and factor agree, and once the
// window's loop has run its controls show what the effect holds.
// ThreadSanitizer (preset native-tsan) flags any access left unordered.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "display/display_velmora.h"
#include "editor/dlg_velmora.h"
#include "editor/editor_gestures.h"
#include "host/host.h"
#include "host/state_chunk.h"
#include "presets/builtin_curves.h"
#include "presets/curve_file.h"
#include "presets/preset_store.h"
#include "presets/setup_file.h"
#include "shell/plugin.h"
#include "tests/editor/hosted_editor_test.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/buttons.h"
#include "widgets/messages.h"
#include "widgets/window_class.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Both sides go on until each has done this much, so that they overlap
// however slowly either runs (drawing is slow under the sanitizer).
constexpr int kSettingRounds = 60;
constexpr int kSettingGestures = 24;
// More than a table holds: a full table is emptied by deleting.
constexpr int kSaves = 60;
constexpr int kHostWritesASave = 4;
constexpr int32_t kSettingsBlock = 256;
constexpr int32_t kFirstUserSlot = kBuiltInPresetCount;
// User presets in the folder for the preset choices, and how often the user
// opens the list (which reads the folder again) while the host chooses.
constexpr int kFolderPresets = 6;
constexpr int kListOpenings = 30;

// The two curves the host writes in turn. Every band differs between them,
// so a copy taken while one is written over the other matches neither.
EqCurve HostCurve(int round)
{
    EqCurve curve{};
    for (int band = 0; band < kBandCount; ++band)
        curve[static_cast<size_t>(band)] = round % 2 == 0 ? band - 14.5 : 14.5 - band;
    return curve;
}

bool IsAHostCurve(const EqCurve& curve)
{
    return curve == HostCurve(0) || curve == HostCurve(1);
}

// Folder preset k: every band at its own level, which no built-in curve has.
EqCurve FolderCurve(int k)
{
    EqCurve curve{};
    curve.fill(k - 2.5);
    return curve;
}

std::vector<uint8_t> CurveFileBytes(const EqCurve& curve)
{
    uint8_t bytes[kCurveFileSize];
    EncodeCurveFile(curve, bytes);
    return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

bool IsATableCurve(const EqCurve& curve)
{
    for (const BuiltInCurve& builtIn : kBuiltInCurves)
        if (curve == builtIn.gainsDb)
            return true;
    for (int k = 0; k < kFolderPresets; ++k)
        if (curve == FolderCurve(k))
            return true;
    return false;
}

class SettingsLockTest : public HostedEditorTest {
protected:
    void SetUp() override
    {
        HostedEditorTest::SetUp();
        OpenEffect();
        if (HasFatalFailure())
            return;
        ASSERT_LT(folder.Folder().size(), sizeof effect->presetFolder);
        std::snprintf(effect->presetFolder, sizeof effect->presetFolder, "%s", folder.Folder().c_str());
        LoadPresetList(effect->Presets());
        // The biquad design is quick: the host's writes come fast, as a
        // property sheet's do.
        int32_t biquad = algorithm::kBiquad;
        effect->SetParameter(parameter::kAlgorithm, &biquad, 0);
        headless::Pump();
    }

    // The user's way: the save button, then Enter in the save menu, which
    // saves.
    void OpenTheSaveMenu()
    {
        headless::ClickMouse(headless::Button::Left, At(editor->saveButton->window, 4, 4));
        headless::Pump();
    }
    void PressEnter()
    {
        headless::PressKey(vk::Return);
        headless::ReleaseKey(vk::Return);
        headless::Pump();
    }

    // A full table is emptied as the user would: each user preset deleted.
    void DeleteEveryUserPreset()
    {
        while (effect->presetCount > kFirstUserSlot)
            ASSERT_EQ(DeletePreset(effect->Presets(), kFirstUserSlot), 1);
    }

    EqCurve CurveInFile(const char* fileName) const
    {
        const std::vector<uint8_t> bytes = ReadBytes(folder.Path(fileName));
        EqCurve curve{};
        if (!DecodeCurveFile(bytes.data(), bytes.size(), curve))
            ADD_FAILURE() << fileName << " is no curve file";
        return curve;
    }

    // In one hold of the lock the effect's curve edits take.
    bool ChannelNamesAPresetItLacks(int channel) const
    {
        const EditorSeam::Access held = effect->editor->Lock();
        const int32_t slot = effect->channels[channel].presetIndex;
        if (slot < 0 || slot >= effect->presetCount)
            return false;
        return *effect->presets[slot].curve != effect->channels[channel].curve;
    }

    // The effect computes the factor with this same expression: exact.
    bool MasterGainAgrees() const
    {
        const EditorSeam::Access held = effect->editor->Lock();
        return effect->masterGain == std::pow(10.0, effect->masterGainDb / 20.0);
    }
};

// The host writes the current channel's curve on its thread while the user
// saves it as a preset again and again (deleting the presets when the table
// is full). Every preset saved holds, in the table and in its file, one of
// the curves the host wrote, whole; and at every message the window handles
// in a save, and after it, the channel names a preset only when it holds
// its curve.
TEST_F(SettingsLockTest, ASavedPresetHoldsOneWholeCurveOfTheChannel)
{
    EqCurve first = HostCurve(1);
    effect->SetParameter(parameter::kCurve, first.data(), 0);
    std::atomic<bool> saving{true};
    std::atomic<int> savesStarted{0};
    std::atomic<int> writes{0};
    std::thread hostThread([&] {
        for (int round = 0; round < kSettingRounds || saving.load(); ++round) {
            // A few writes as each save starts: the window's loop, which
            // shows each write, keeps up however slowly it draws.
            while (saving.load() && round >= kHostWritesASave * savesStarted.load())
                std::this_thread::yield();
            EqCurve curve = HostCurve(round);
            effect->SetParameter(parameter::kCurve, curve.data(), 0);
            writes.fetch_add(1);
        }
    });
    bool inASave = false;
    int misnamedInASave = 0;
    headless::SetMessageSpy([&](const headless::MessageRecord&) {
        if (inASave && ChannelNamesAPresetItLacks(0))
            ++misnamedInASave;
    });
    std::vector<std::string> torn;
    for (int save = 0; save < kSaves; ++save) {
        if (effect->presetCount == kPresetSlotCount)
            DeleteEveryUserPreset();
        const int32_t slot = effect->presetCount;
        OpenTheSaveMenu();
        inASave = true;
        savesStarted.fetch_add(1);
        PressEnter();
        inASave = false;
        ASSERT_EQ(effect->presetCount, slot + 1) << "save " << save;
        const PresetSlot& saved = effect->presets[slot];
        if (!IsAHostCurve(*saved.curve))
            torn.push_back(std::string(saved.name) + " holds no curve the host wrote");
        if (CurveInFile(saved.fileName) != *saved.curve)
            torn.push_back(std::string(saved.fileName) + " differs from its preset");
        if (ChannelNamesAPresetItLacks(0))
            ++misnamedInASave;
    }
    saving.store(false);
    hostThread.join();
    headless::Pump();
    headless::SetMessageSpy(nullptr);
    RecordProperty("hostWrites", writes.load());
    EXPECT_TRUE(torn.empty()) << torn.size() << " torn presets, first: " << torn.front();
    EXPECT_EQ(misnamedInASave, 0) << "the channel named a saved preset whose curve it no longer held";
    EXPECT_FALSE(ChannelNamesAPresetItLacks(0));
}

// The host chooses presets for the current channel through its property
// while the user opens and closes the preset list, which reads the table
// from the folder again each time, and now and then saves the curve as a
// preset and deletes it. Each choice gives the channel one whole curve of
// the table.
TEST_F(SettingsLockTest, AHostChoosesPresetsWhileTheUserRebuildsTheTable)
{
    for (int k = 0; k < kFolderPresets; ++k)
        WriteBytes(folder.Path("Folder " + std::to_string(k) + ".prs"), CurveFileBytes(FolderCurve(k)));
    LoadPresetList(effect->Presets());
    ASSERT_EQ(effect->presetCount, kFirstUserSlot + kFolderPresets);
    int32_t firstChoice = 0;
    effect->SetParameter(parameter::kPreset, &firstChoice, 0);
    std::atomic<bool> rebuilding{true};
    std::atomic<int> openingsStarted{0};
    std::atomic<int> choices{0};
    std::vector<std::string> foreign;
    std::thread hostThread([&] {
        for (int round = 1; round < kSettingRounds || rebuilding.load(); ++round) {
            // A few choices as each opening starts, as with the saves above.
            while (rebuilding.load() && round > kHostWritesASave * openingsStarted.load())
                std::this_thread::yield();
            int32_t preset = round % (kFirstUserSlot + kFolderPresets);
            effect->SetParameter(parameter::kPreset, &preset, 0);
            if (!IsATableCurve(effect->CurveOf(0)))
                foreign.push_back("choice " + std::to_string(preset) + " in round " + std::to_string(round));
            choices.fetch_add(1);
        }
    });
    for (int opening = 0; opening < kListOpenings; ++opening) {
        openingsStarted.fetch_add(1);
        OpenPresetList(*editor);
        headless::Pump();
        SendMessageTo(editor->window, WN_CLICKED, 0, reinterpret_cast<LParam>(editor->curveButton->window));
        headless::Pump();
        if (opening % 5 == 4) {
            OpenTheSaveMenu();
            PressEnter();
            ASSERT_EQ(DeletePreset(effect->Presets(), effect->presetCount - 1), 1);
        }
    }
    rebuilding.store(false);
    hostThread.join();
    headless::Pump();
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " choices gave a curve of no preset, first: " << foreign.front();
    EXPECT_TRUE(IsATableCurve(effect->CurveOf(0)));
}

// A setting that the window's own control and the host's property both
// change.
struct SharedSetting {
    const char* name;
    // The user works the control; gesture counts from 0.
    void (*userChanges)(DlgVelmora& editor, int gesture);
    // The host writes the property; round counts from 0.
    void (*hostSets)(PlugIn& effect, int round);
    // Empty when the control shows what the effect holds.
    std::string (*shownAgainstHeld)(DlgVelmora& editor, PlugIn& effect);
};

void ClickOn(WindowHandle window)
{
    headless::ClickMouse(headless::Button::Left, ClientToScreenPoint(window, {4, 4}));
    headless::Pump();
}

int32_t IntParameter(PlugIn& effect, int32_t index)
{
    int32_t value = -1;
    effect.GetParameter(index, &value);
    return value;
}

void SetIntParameter(PlugIn& effect, int32_t index, int32_t value)
{
    effect.SetParameter(index, &value, 0);
}

std::string SwitchAgainstHeld(int32_t shown, int32_t held)
{
    if (shown == held)
        return {};
    return "the switch shows " + std::to_string(shown) + ", the effect holds " + std::to_string(held);
}

// Steps of half a decibel that the slider shows exactly.
double GainOfStep(int step)
{
    return 0.5 * (step % 49) - 12.0;
}

const SharedSetting kSharedSettings[] = {
    {"bypass", [](DlgVelmora& editor, int) { ClickOn(editor.bypassButton->window); },
     [](PlugIn& effect, int round) { SetIntParameter(effect, parameter::kBypass, round % 2); },
     [](DlgVelmora& editor, PlugIn& effect) {
         return SwitchAgainstHeld(editor.bypassButton->state, IntParameter(effect, parameter::kBypass));
     }},
    {"link_bands", [](DlgVelmora& editor, int) { ClickOn(editor.linkButton->window); },
     [](PlugIn& effect, int round) { SetIntParameter(effect, parameter::kLinkBands, round % 2); },
     [](DlgVelmora& editor, PlugIn& effect) {
         return SwitchAgainstHeld(editor.linkButton->state, IntParameter(effect, parameter::kLinkBands));
     }},
    {"master_gain",
     [](DlgVelmora& editor, int gesture) {
         // As the display's slider reports a drag to its display.
         SliderFx* slider = editor.display->GainSlider();
         slider->SetValue(static_cast<float>(GainOfStep(3 * gesture + 1)));
         SendMessageTo(editor.display->window, WN_VALUECHANGED, 0, reinterpret_cast<LParam>(slider->window));
         headless::Pump();
     },
     [](PlugIn& effect, int round) {
         double gainDb = GainOfStep(7 * round);
         effect.SetParameter(parameter::kMasterGain, &gainDb, 0);
     },
     [](DlgVelmora& editor, PlugIn& effect) {
         double heldDb = 0.0;
         effect.GetParameter(parameter::kMasterGain, &heldDb);
         char line[16];
         std::snprintf(line, sizeof line, "%.1f", heldDb);
         const float slider = editor.display->GainSlider()->value;
         if (slider == static_cast<float>(heldDb) && std::string(editor.display->GainLine()->text) == line)
             return std::string();
         return "the slider shows " + std::to_string(slider) + " and the read-out " + editor.display->GainLine()->text +
                ", the effect holds " + line;
     }},
};

void PrintTo(const SharedSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

class SharedSettingTest : public SettingsLockTest, public ::testing::WithParamInterface<SharedSetting> {};

// The host writes the setting on its thread and the audio thread processes
// blocks while the user works the setting's control on the window's. At
// every message the window handles the master gain's factor is that of its
// decibels; afterwards the control shows what the effect holds and reports.
TEST_P(SharedSettingTest, BothSidesChangeItWhileTheAudioRuns)
{
    const SharedSetting& setting = GetParam();
    std::vector<double> samples[kChannelCount];
    PinBuffer inPins[kChannelCount];
    PinBuffer outPins[kChannelCount];
    PinBuffer* inputs[kChannelCount];
    PinBuffer* outputs[kChannelCount];
    for (int c = 0; c < kChannelCount; ++c) {
        samples[c].assign(2 * kSettingsBlock, 0.0);
        for (int i = 0; i < kSettingsBlock; ++i)
            samples[c][static_cast<size_t>(i)] = 0.25 * std::sin(0.03 * (c + 1) * i);
        inPins[c] = {samples[c].data(), format::kFloat64, 0, kSettingsBlock};
        outPins[c] = {samples[c].data() + kSettingsBlock, format::kFloat64, 0, kSettingsBlock};
        inputs[c] = &inPins[c];
        outputs[c] = &outPins[c];
    }
    int gainDisagreed = 0;
    headless::SetMessageSpy([&](const headless::MessageRecord&) {
        if (!MasterGainAgrees())
            ++gainDisagreed;
    });
    std::atomic<bool> started{false};
    std::atomic<bool> stopAudio{false};
    std::atomic<bool> done{false};
    std::atomic<int> gestures{0};
    std::thread audioThread([&] {
        while (!started.load())
            std::this_thread::yield();
        while (!stopAudio.load())
            host.RunProcess(effect, inputs, outputs);
    });
    std::thread hostThread([&] {
        effect->Start();
        started.store(true);
        for (int round = 0; round < kSettingRounds || gestures.load() < kSettingGestures; ++round)
            setting.hostSets(*effect, round);
        stopAudio.store(true);
        audioThread.join();
        effect->Stop();
        done.store(true);
    });
    for (int gesture = 0; !done.load(); ++gesture) {
        setting.userChanges(*editor, gesture);
        gestures.fetch_add(1);
    }
    hostThread.join();
    headless::Pump();
    headless::SetMessageSpy(nullptr);
    RecordProperty("gestures", gestures.load());
    EXPECT_EQ(gainDisagreed, 0) << "the master gain's factor was not that of its decibels";
    EXPECT_TRUE(MasterGainAgrees());
    const std::string shown = setting.shownAgainstHeld(*editor, *effect);
    EXPECT_TRUE(shown.empty()) << shown;
}

INSTANTIATE_TEST_SUITE_P(WindowAndHost, SharedSettingTest, ::testing::ValuesIn(kSharedSettings),
                         [](const ::testing::TestParamInfo<SharedSetting>& p) { return std::string(p.param.name); });

// A host's load of the cut switches from its thread, by either of the ways
// that carry them.
void HostLoadsCutSwitches(host::Host& host, PlugIn& effect, const std::string& setupPath, bool bySetupFile,
                          int32_t highCut, int32_t lowCut)
{
    std::thread hostThread([&] {
        if (!bySetupFile) {
            EXPECT_TRUE(host::SetEffectCutFilters(host, host::EffectSlots(&effect), highCut != 0, lowCut != 0));
            return;
        }
        SetupRecord record = effect.PresentSetup();
        record.highCut = highCut;
        record.lowCut = lowCut;
        ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), setupPath.c_str(), record));
        EXPECT_TRUE(effect.LoadSetupFrom(setupPath.c_str()));
    });
    hostThread.join();
}

// The user clicks one cut switch just as a host's load, on its thread,
// switches the other on: the load's store comes before the click is handled,
// its showing (posted to the window) after. Once the window's loop has run,
// each switch shows what the effect holds, and the effect holds both the
// click and the load.
TEST_F(SettingsLockTest, CutSwitchesShowTheEffectAfterAClickBetweenALoadAndItsShowing)
{
    struct Case {
        const char* name;
        ChkWnd* DlgVelmora::*clicked;
        bool bySetupFile;
        int32_t loadedHighCut;
        int32_t loadedLowCut;
    };
    const Case cases[] = {{"low cut clicked, chunk loaded", &DlgVelmora::lowCutButton, false, 1, 0},
                          {"high cut clicked, chunk loaded", &DlgVelmora::highCutButton, false, 0, 1},
                          {"low cut clicked, setup file loaded", &DlgVelmora::lowCutButton, true, 1, 0},
                          {"high cut clicked, setup file loaded", &DlgVelmora::highCutButton, true, 0, 1}};
    const std::string setupPath = folder.Path("cut switches.dat");
    for (const Case& c : cases) {
        ASSERT_TRUE(host::SetEffectCutFilters(host, host::EffectSlots(effect), false, false));
        headless::Pump();
        ASSERT_EQ(editor->highCutButton->state, 0) << c.name;
        ASSERT_EQ(editor->lowCutButton->state, 0) << c.name;
        const WindowHandle clicked = (editor->*c.clicked)->window;
        bool loaded = false;
        headless::SetMessageSpy([&](const headless::MessageRecord& record) {
            if (loaded || record.window != editor->window || record.message != WN_CLICKED ||
                record.lparam != reinterpret_cast<LParam>(clicked))
                return;
            loaded = true;
            HostLoadsCutSwitches(host, *effect, setupPath, c.bySetupFile, c.loadedHighCut, c.loadedLowCut);
        });
        ClickOn(clicked);
        headless::SetMessageSpy(nullptr);
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(effect->highCut, 1) << c.name;
        EXPECT_EQ(effect->lowCut, 1) << c.name;
        EXPECT_EQ(editor->highCutButton->state, effect->highCut) << c.name << ": the high-cut switch";
        EXPECT_EQ(editor->lowCutButton->state, effect->lowCut) << c.name << ": the low-cut switch";
    }
}

// The user loads setup files with other algorithms and resolutions through
// the editor's load button while the host reads both parameters on its
// thread (ThreadSanitizer flags an unordered read). Every resolution read is
// one the effect held; once the loads are done the host reads the last
// file's setting.
TEST_F(SettingsLockTest, TheHostReadsTheAlgorithmWhileTheUserLoadsSetupFiles)
{
    struct Setting {
        int32_t algorithm;
        int32_t firLength;
    };
    const Setting files[] = {{algorithm::kFir, 512}, {algorithm::kBiquad, 1024}};
    const int32_t heldBefore = IntParameter(*effect, parameter::kFirResolution);
    std::string paths[2];
    for (int k = 0; k < 2; ++k) {
        paths[k] = folder.Path("setting " + std::to_string(k) + ".dat");
        SetupRecord record = effect->PresentSetup();
        record.algorithm = files[k].algorithm;
        record.firLength = files[k].firLength;
        ASSERT_TRUE(WriteSetupFile(SystemFileSystem(), paths[k].c_str(), record));
    }
    constexpr int kLoads = 8;
    std::atomic<bool> loading{true};
    std::atomic<int> reads{0};
    std::vector<std::string> foreign;
    std::thread hostThread([&] {
        while (loading.load() || reads.load() < kSettingRounds) {
            IntParameter(*effect, parameter::kAlgorithm);
            const int32_t lengthRead = IntParameter(*effect, parameter::kFirResolution);
            if (lengthRead != heldBefore && lengthRead != files[0].firLength && lengthRead != files[1].firLength)
                foreign.push_back("FIR resolution " + std::to_string(lengthRead));
            reads.fetch_add(1);
        }
    });
    for (int load = 0; load < kLoads; ++load) {
        headless::ScriptFileDialog(paths[load % 2]);
        ClickOn(editor->loadButton->window);
    }
    loading.store(false);
    hostThread.join();
    headless::Pump();
    RecordProperty("hostReads", reads.load());
    EXPECT_TRUE(foreign.empty()) << foreign.size() << " reads of values never held, first: " << foreign.front();
    const Setting& last = files[(kLoads - 1) % 2];
    EXPECT_EQ(IntParameter(*effect, parameter::kAlgorithm), last.algorithm);
    EXPECT_EQ(IntParameter(*effect, parameter::kFirResolution), last.firLength);
}

}  // namespace
}  // namespace velmora::testing
