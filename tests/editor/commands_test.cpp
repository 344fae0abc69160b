/*
 * Drives the editor with mouse clicks and slider messages, then compares three places that must
 * agree: the effect's fields, the widgets and the requests the fixture's host callback recorded.
 * Tests that check requests empty the record just before the action, so what they read belongs to
 * that action. One test also uses the fixture's exclusive-section hook to change the effect in the
 * middle of a click.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/plugin.h"
#include "tests/editor/editor_fixture.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;

// Sliders show gains as floats; the curve holds doubles.
constexpr float kSliderToleranceDb = 1e-5f;

// Sets the widget's value and then sends the editor the change message itself, with the band in
// wParam and the slider's window in lParam. The band indexes bandSliders directly, so it must be a
// real one; the pump handles queued messages before the caller checks anything.
void MoveSlider(DlgVelmora& editor, int band, float valueDb)
{
    editor.bandSliders[band]->SetValue(valueDb);
    SendMessageTo(editor.window, WN_VALUECHANGED, static_cast<WParam>(band),
                  reinterpret_cast<LParam>(editor.bandSliders[band]->window));
    headless::Pump();
}

TEST_F(EditorTest, SwitchesGoThroughTheEffectsRoutines)
{
    struct Case {
        const char* name;
        ChkWnd* DlgVelmora::*button;
        int32_t (*field)(const PlugIn&);
        std::vector<intptr_t> notified;
    };
    const Case cases[] = {
        {"bypass", &DlgVelmora::bypassButton, [](const PlugIn& e) { return e.bypass.Load(); }, {parameter::kBypass}},
        {"link", &DlgVelmora::linkButton, [](const PlugIn& e) { return e.linkBands.Load(); }, {parameter::kLinkBands}},
        // The cut filters follow their flag alone: no host notice.
        {"high cut", &DlgVelmora::highCutButton, [](const PlugIn& e) { return e.highCut.Load(); }, {}},
        {"low cut", &DlgVelmora::lowCutButton, [](const PlugIn& e) { return e.lowCut.Load(); }, {}}};
    for (const Case& c : cases) {
        ClearRequests();
        // The dereference goes through get() because unique_ptr has no ->* operator.
        Click((editor.get()->*c.button)->window, 4, 4);
        EXPECT_EQ(c.field(*effect), 1) << c.name;
        EXPECT_EQ(Notified(), c.notified) << c.name;
        Click((editor.get()->*c.button)->window, 4, 4);
        EXPECT_EQ(c.field(*effect), 0) << c.name;
    }
}

// A click that switches a cut filter on waits for the exclusive section (the
// cascade starts from rest); a host's load on another thread may store both
// switches just then. The click changes its own switch only: the other keeps
// what the host stored.
TEST_F(EditorTest, ACutSwitchClickKeepsTheOtherSwitchAsAHostJustStoredIt)
{
    struct Case {
        const char* name;
        ChkWnd* DlgVelmora::*clicked;
        int32_t hostHighCut;  // what the host's load stores while the click waits
        int32_t hostLowCut;
    };
    const Case cases[] = {{"high cut clicked", &DlgVelmora::highCutButton, 0, 1},
                          {"low cut clicked", &DlgVelmora::lowCutButton, 1, 0}};
    for (const Case& c : cases) {
        // The previous case ends with both filters on, so the effect and both buttons go back to
        // off; the click is then a switch-on.
        effect->SetCutFilters(0, 0);
        editor->highCutButton->SetCheck(0);
        editor->lowCutButton->SetCheck(0);
        bool hostStored = false;
        onEnterExclusive = [&] {
            // The flag is set before the store, so if SetCutFilters asks for the section itself,
            // the nested call returns here instead of recursing.
            if (hostStored)
                return;
            hostStored = true;
            effect->SetCutFilters(c.hostHighCut, c.hostLowCut);
        };
        Click((editor.get()->*c.clicked)->window, 4, 4);
        // The hook holds references to this round's locals, so it is dropped before the assertion
        // can leave the test.
        onEnterExclusive = nullptr;
        ASSERT_TRUE(hostStored) << c.name << ": the click switched its filter on without the section";
        // With high cut clicked the host stores 0 and 1: the click raises high cut to 1 and low
        // cut stays 1. Writing back a low cut read before the wait would give 0.
        EXPECT_EQ(effect->highCut, 1) << c.name;
        EXPECT_EQ(effect->lowCut, 1) << c.name;
    }
}

TEST_F(EditorTest, SliderShowsTheStoredGainAndNotifiesCurveThenPreset)
{
    struct Case {
        float requestedDb;
        double storedDb;
    };
    // Starting from preset 1 makes the final check meaningful: the index must have left 1 because
    // of the moves.
    effect->SelectPreset(1, 0);
    ASSERT_EQ(effect->channels[0].presetIndex, 1);
    for (const Case c : {Case{5.5f, 5.5}, Case{-18.0f, -18.0}, Case{0.0f, 0.0}}) {
        ClearRequests();
        MoveSlider(*editor, 12, c.requestedDb);
        EXPECT_NEAR(effect->channels[0].curve[12], c.storedDb, 1e-9);
        EXPECT_NEAR(editor->bandSliders[12]->value, static_cast<float>(c.storedDb), kSliderToleranceDb);
        EXPECT_EQ(Notified(), (std::vector<intptr_t>{parameter::kCurve, parameter::kPreset}));
        const std::vector<int32_t> opcodes = Opcodes();
        EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), opcode::kEnterExclusive), 1) << "one design";
    }
    EXPECT_EQ(effect->channels[0].presetIndex, -99);
}

// With "Link Bands" on, one band's move shifts the whole curve: every
// slider shows its band's new gain, and the shift stops at the range.
TEST_F(EditorTest, LinkedBandsMoveEverySlider)
{
    Click(editor->linkButton->window, 4, 4);
    ASSERT_EQ(effect->linkBands, 1);
    MoveSlider(*editor, 3, 2.0f);
    for (int band = 0; band < kBandCount; ++band) {
        const double gainDb = effect->channels[0].curve[static_cast<std::size_t>(band)];
        EXPECT_NEAR(gainDb, 2.0, 1e-9) << band;
        EXPECT_NEAR(editor->bandSliders[band]->value, static_cast<float>(gainDb), kSliderToleranceDb) << band;
    }
    ClearRequests();
    // The bands all stand at 2, so this asks for a shift of 16; one pair of notices covers all the
    // bands.
    MoveSlider(*editor, 3, 18.0f);
    EXPECT_EQ(Notified(), (std::vector<intptr_t>{parameter::kCurve, parameter::kPreset}));
    for (int band = 0; band < kBandCount; ++band)
        EXPECT_LE(editor->bandSliders[band]->value, 18.0f) << band;
}

TEST_F(EditorTest, FlatButtonFlattensAndRedesigns)
{
    MoveSlider(*editor, 7, 9.0f);
    MoveSlider(*editor, 20, -6.0f);
    ClearRequests();
    Click(editor->flatButton->window, 4, 4);
    for (int band = 0; band < kBandCount; ++band) {
        EXPECT_EQ(effect->channels[0].curve[static_cast<std::size_t>(band)], 0.0) << band;
        EXPECT_EQ(editor->bandSliders[band]->value, 0.0f) << band;
    }
    const std::vector<int32_t> opcodes = Opcodes();
    EXPECT_GE(std::count(opcodes.begin(), opcodes.end(), opcode::kEnterExclusive), 1);
}

TEST_F(EditorTest, SlidersOutsideTheBandsAndOtherMessagesAreIgnored)
{
    ClearRequests();
    EXPECT_EQ(SendMessageTo(editor->window, WN_VALUECHANGED, 30, 0), 1);
    // The cast turns -1 into the largest WParam, so a check against the upper bound has to catch
    // it too.
    EXPECT_EQ(SendMessageTo(editor->window, WN_VALUECHANGED, static_cast<WParam>(-1), 0), 1);
    EXPECT_EQ(SendMessageTo(editor->window, wm::App + 3, 0, 0), 0);
    EXPECT_TRUE(Opcodes().empty());
}

}  // namespace
}  // namespace velmora::testing
