// One band-slider step through the editor on the headless backend: the
// slider's report, SetBandGain, the design of the active algorithm,
// RefreshSliders, the display's response curves and the repaint of every
// window the step invalidated. Goal: at most 5 ms (median), FIR at N = 4096
// and biquad.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "editor/dlg_velmora.h"
#include "editor/layout.h"
#include "presets/preset_store.h"
#include "shell/plugin.h"
#include "tests/support/temp_folder.h"
#include "tests/widgets/notification_parent.h"
#include "widgets/messages.h"
#include "widgets/platform/headless/test_driver.h"

namespace velmora {
namespace {

int32_t QuietHost(QVEffect*, int32_t opcode, intptr_t a, intptr_t)
{
    if (opcode == opcode::kGetStreamValue)
        return a == kSelectPinValue ? 0 : 44100;
    return 0;
}

void SliderStep(benchmark::State& loop, int32_t algorithmValue)
{
    platform::headless::Reset();
    testing::SetUpWidgetTest();
    {
        testing::TempFolder folder;
        PlugIn* effect = new PlugIn(&QuietHost, 0, nullptr);
        std::snprintf(effect->presetFolder, sizeof effect->presetFolder, "%s", folder.Folder().c_str());
        LoadPresetList(effect->Presets());
        effect->SetAlgorithm(algorithmValue);
        effect->SetFirResolution(4096);
        const platform::Rect rect = editor_layout::kEditorWindow;
        auto editor =
            std::make_unique<DlgVelmora>(effect, nullptr, rect.left, rect.top, rect.right, rect.bottom, 44100.0);
        platform::ShowWindowAs(editor->window, platform::sw::Show);
        platform::headless::Pump();
        constexpr int kBand = 12;
        float gainDb = 3.0f;
        for (auto _ : loop) {
            editor->bandSliders[kBand]->SetValue(gainDb);
            platform::SendMessageTo(editor->window, WN_VALUECHANGED, kBand,
                                    reinterpret_cast<platform::LParam>(editor->bandSliders[kBand]->window));
            platform::headless::Pump();
            gainDb = -gainDb;
        }
        editor.reset();
        effect->DeletingDestructor(1);
    }
    testing::TearDownWidgetTest();
    platform::headless::Reset();
}

void SliderStepFir4096(benchmark::State& loop)
{
    SliderStep(loop, algorithm::kFir);
}
void SliderStepBiquad(benchmark::State& loop)
{
    SliderStep(loop, algorithm::kBiquad);
}

BENCHMARK(SliderStepFir4096)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(SliderStepBiquad)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace velmora

BENCHMARK_MAIN();
