// Arbitrary setup files and state chunks loaded into an effect while the
// editor's channel grouping and band selection go on, with no window. The
// input is a two-byte length, that many bytes loaded as a setup file and as
// a chunk whenever the script asks, and a script of (event, parameter) byte
// pairs. After every event the grouping's invariants hold; a group whose
// members share one curve keeps sharing it through every gesture and curve
// edit; at the end the effect still processes.
#include <algorithm>

#include "fuzz/effect_harness.h"
#include "fuzz/fuzz_check.h"
#include "presets/setup_file.h"
#include "tests/editor/grouping_model.h"

namespace {

using velmora::testing::GroupingModel;

class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// True for the events that load: a loaded group may hold different curves.
bool Play(velmora::fuzzing::EffectHarness& harness, GroupingModel& model, const uint8_t* blob, size_t blobSize,
          uint8_t event, uint8_t parameter)
{
    velmora::PlugIn& effect = harness.Effect();
    velmora::ChannelGrouping& grouping = model.grouping;
    switch (event % 16) {
    case 0:
        grouping.OnShiftDownOnEditor();
        break;
    case 1:
        grouping.OnShiftUpOnEditor();
        break;
    case 2:
        grouping.OnShiftDownFromWidget(false);
        break;
    case 3:
        grouping.OnShiftUpFromWidget();
        break;
    case 4:
        grouping.OnShiftDownFromWidget(true);
        break;
    case 5:
        grouping.OnFocusLost(parameter % 2 == 0);
        break;
    case 6:
    case 7:
        grouping.OnChannelButtonClicked(parameter % 8 - 1);
        break;
    case 8:
        model.MoveBand(parameter % velmora::kBandCount, (parameter - 128) / 4.0);
        break;
    case 9:
        model.ChoosePreset(parameter % std::max(effect.presetCount, 1));
        break;
    case 10:
        model.Flatten();
        break;
    case 11:
        model.DragKnob(parameter % 32 - 1, parameter >= 128);
        break;
    case 12:
        harness.SetChunk(blob, blobSize);
        effect.LoadState();
        return true;
    case 13: {
        velmora::SetupRecord record = effect.PresentSetup();
        if (velmora::DecodeSetupFile(blob, blobSize, record))
            effect.ApplySetup(record);
        return true;
    }
    case 14:
        effect.SetCurrentChannel(parameter % 9 - 1);
        break;
    default:
        effect.SetLinkBands(parameter % 2);
        break;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Script head(data, size);
    const size_t wanted = head.Next() | static_cast<size_t>(head.Next()) << 8;
    const size_t scriptStart = std::min(size, size_t{2} + wanted);
    const uint8_t* blob = data + std::min(size, size_t{2});
    const size_t blobSize = scriptStart - std::min(size, size_t{2});

    velmora::fuzzing::EffectHarness harness;
    {
        GroupingModel model(harness.Effect());
        Script script(data + scriptStart, size - scriptStart);
        while (script.More()) {
            const bool sharedA = model.SharesOneCurve(model.Snapshot().groupA);
            const bool sharedB = model.SharesOneCurve(model.Snapshot().groupB);
            const uint8_t event = script.Next();
            const bool loaded = Play(harness, model, blob, blobSize, event, script.Next());
            FUZZ_CHECK(model.BrokenInvariants().empty());
            if (!loaded) {
                FUZZ_CHECK(!sharedA || model.SharesOneCurve(model.Snapshot().groupA));
                FUZZ_CHECK(!sharedB || model.SharesOneCurve(model.Snapshot().groupB));
            }
        }
    }
    harness.CheckInvariants();
    harness.CheckProcessing();
    return 0;
}
