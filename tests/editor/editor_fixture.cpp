/*
 * Builds the effect, its presets and its editor for each test and plays the host by recording the
 * effect's requests. The effect must outlive the editor, which is built on a pointer to it, and
 * the callback finds the running test through one file-level pointer.
 */
#include "tests/editor/editor_fixture.h"

#include <cstring>

#include "editor/layout.h"
#include "presets/preset_store.h"

namespace velmora::testing {

namespace {
// The callback is static and has to reach the fixture through this, so only one fixture can be
// active at a time.
EditorTest* current = nullptr;
}

int32_t EditorTest::Callback(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
{
    if (current == nullptr)
        return 0;
    const bool enabled = platform::IsWindowInputEnabled(current->parent->window);
    // Recorded before the hook runs, so requests the hook causes come after this one.
    current->requests.push_back({opcode, a, b, enabled});
    if (opcode == opcode::kEnterExclusive && current->onEnterExclusive)
        current->onEnterExclusive();
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 0 : 44100;
    return 0;
}

void EditorTest::SetUp()
{
    HeadlessWidgetTest::SetUp();
    // Set before the effect is made, so that requests from its constructor are recorded too.
    current = this;
    effect = new PlugIn(&Callback, 0, nullptr);
    std::snprintf(effect->presetFolder, sizeof effect->presetFolder, "%s", folder.Folder().c_str());
    LoadPresetList(effect->Presets());
    MakeEditor();
}

void EditorTest::TearDown()
{
    // The editor goes before the effect it points to, and current is cleared last so that requests
    // made during destruction still reach the record.
    editor.reset();
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    effect = nullptr;
    current = nullptr;
    HeadlessWidgetTest::TearDown();
}

void EditorTest::MakeEditor()
{
    // Destroys the old editor first; assigning alone would build the new one while the old still
    // lived.
    editor.reset();
    const platform::Rect rect = editor_layout::kEditorWindow;
    editor =
        std::make_unique<DlgVelmora>(effect, parent->window, rect.left, rect.top, rect.right, rect.bottom, 44100.0);
    platform::ShowWindowAs(editor->window, platform::sw::Show);
    platform::headless::Pump();
    ClearRequests();
}

void EditorTest::AddUserPresets(int n)
{
    for (int i = 0; i < n; ++i)
        SaveCurvePreset(effect->Presets());
    LoadPresetList(effect->Presets());
}

std::vector<int32_t> EditorTest::Opcodes() const
{
    std::vector<int32_t> opcodes;
    for (const HostRequest& r : requests)
        opcodes.push_back(r.opcode);
    return opcodes;
}

std::vector<intptr_t> EditorTest::Notified() const
{
    std::vector<intptr_t> indices;
    for (const HostRequest& r : requests) {
        if (r.opcode == opcode::kParameterChanged)
            indices.push_back(r.a);
    }
    return indices;
}

void EditorTest::Click(platform::WindowHandle window, std::int32_t x, std::int32_t y)
{
    platform::headless::ClickMouse(platform::headless::Button::Left, At(window, x, y));
    platform::headless::Pump();
}

platform::Rect EditorTest::PlaceInEditor(platform::WindowHandle window) const
{
    // Window rectangles are in screen coordinates, so subtracting the editor's client origin makes
    // places independent of where the editor stands.
    const platform::Rect screen = platform::WindowRectOf(window);
    const platform::Point origin = platform::ClientToScreenPoint(editor->window, {0, 0});
    return {screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
}

}  // namespace velmora::testing
