/*
 * Runs the editor's save and load buttons against scripted file dialog answers, checking both the
 * outcome and the pair of modal requests the host receives around the dialog. Each round scripts
 * the answer, clears the request log and then clicks, so ExpectOneClosedBracket sees the requests
 * of that round alone.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "presets/setup_file.h"
#include "tests/editor/editor_fixture.h"
#include "widgets/messages.h"

namespace velmora::testing {
namespace {

using namespace platform;

class SetupDialogTest : public EditorTest {
protected:
    // Clicking the save button opens a menu, and the dialog comes from an entry in it. The height
    // 14 + 7 = 21 is half a row below a first row of 14 pixels, and the mouse moves there before
    // it clicks.
    void ChooseSaveSetup()
    {
        Click(editor->saveButton->window, 4, 4);
        headless::MoveMouse(At(editor->saveMenu->window, 20, 14 + 7));
        Click(editor->saveMenu->window, 20, 14 + 7);
    }
    // 128 with (0, 0) while the host's window is disabled, then (1, 0): the
    // window is enabled again once the bracket closed.
    void ExpectOneClosedBracket() const
    {
        std::vector<HostRequest> modal;
        for (const HostRequest& r : requests) {
            if (r.opcode == opcode::kModalDialog)
                modal.push_back(r);
        }
        // The lines below index both entries, so a wrong count has to stop the helper here.
        ASSERT_EQ(modal.size(), 2u);
        EXPECT_EQ(modal[0].a, 0);
        EXPECT_EQ(modal[0].b, 0);
        EXPECT_FALSE(modal[0].ownerEnabled);
        EXPECT_EQ(modal[1].a, 1);
        EXPECT_EQ(modal[1].b, 0);
        EXPECT_FALSE(modal[1].ownerEnabled);
        EXPECT_TRUE(IsWindowInputEnabled(parent->window));
    }
};

TEST_F(SetupDialogTest, SaveThenLoadRestoresTheSetting)
{
    effect->SelectPreset(2, 0);
    Click(editor->bypassButton->window, 4, 4);
    Click(editor->highCutButton->window, 4, 4);
    editor->bandSliders[9]->SetValue(7.5f);
    // Sent by hand after SetValue, with the band's index as its first argument, so that the editor
    // takes the slider's value into the curve.
    SendMessageTo(editor->window, WN_VALUECHANGED, 9, 0);
    const std::string path = folder.Path("setting");
    headless::ScriptFileDialog(path);
    ClearRequests();
    ChooseSaveSetup();
    ExpectOneClosedBracket();
    ASSERT_EQ(headless::FileDialogs().size(), 1u);
    EXPECT_TRUE(headless::FileDialogs()[0].save);
    EXPECT_EQ(headless::FileDialogs()[0].title, "Save File");
    EXPECT_EQ(headless::FileDialogs()[0].filter, "Setup File (*.dat)|*.dat");
    EXPECT_EQ(headless::FileDialogs()[0].owner, editor->window);
    const std::vector<uint8_t> bytes = ReadBytes(path + ".dat");
    EXPECT_EQ(bytes.size(), 1640u) << "a bare name gets .dat";

    // Copied before the clicks below undo the setting; otherwise a load that did nothing could
    // pass.
    const EqCurve saved = effect->channels[0].curve;
    Click(editor->flatButton->window, 4, 4);
    // Bypass and high cut were switched on before saving, so these second clicks turn them off and
    // the load has to bring both back to 1.
    Click(editor->bypassButton->window, 4, 4);
    Click(editor->highCutButton->window, 4, 4);
    headless::ScriptFileDialog(path + ".dat");
    ClearRequests();
    Click(editor->loadButton->window, 4, 4);
    ExpectOneClosedBracket();
    EXPECT_EQ(headless::FileDialogs().back().title, "Load File");
    EXPECT_FALSE(headless::FileDialogs().back().save);
    for (int band = 0; band < kEditorBands; ++band) {
        EXPECT_EQ(effect->channels[0].curve[static_cast<std::size_t>(band)], saved[static_cast<std::size_t>(band)]);
        EXPECT_NEAR(editor->bandSliders[band]->value, saved[static_cast<std::size_t>(band)], 1e-5) << band;
    }
    EXPECT_EQ(effect->bypass, 1);
    EXPECT_EQ(editor->bypassButton->state, 1);
    EXPECT_EQ(effect->highCut, 1);
    EXPECT_EQ(editor->highCutButton->state, 1);
}

TEST_F(SetupDialogTest, CancelAndForeignFileChangeNothingAndCloseTheBracket)
{
    const std::string foreign = folder.Path("foreign.dat");
    // Has the 1640 bytes of a real setup file, so its size cannot give it away and the load must
    // reject it by its contents.
    WriteBytes(foreign, std::vector<uint8_t>(1640, 'x'));
    struct Case {
        const char* name;
        std::optional<std::string> answer;
    };
    const Case cases[] = {{"cancelled", std::nullopt}, {"foreign", foreign}, {"missing", folder.Path("none.dat")}};
    for (const Case& c : cases) {
        // Sets band 4 to 3.0 first, so a failed load that flattened the curve would differ from
        // the copy taken below.
        editor->bandSliders[4]->SetValue(3.0f);
        SendMessageTo(editor->window, WN_VALUECHANGED, 4, 0);
        const EqCurve before = effect->channels[0].curve;
        headless::ScriptFileDialog(c.answer);
        ClearRequests();
        Click(editor->loadButton->window, 4, 4);
        // Names the case in failures raised inside the shared helper, whose own location is the
        // same for all three.
        SCOPED_TRACE(c.name);
        ExpectOneClosedBracket();
        EXPECT_EQ(effect->channels[0].curve, before);
        EXPECT_TRUE(headless::MessageBoxes().empty());
    }
    headless::ScriptFileDialog(std::nullopt);
    ClearRequests();
    ChooseSaveSetup();
    ExpectOneClosedBracket();
}

}  // namespace
}  // namespace velmora::testing
