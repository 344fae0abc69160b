// Whole settings to and from setup files. The editor's dialogs give the path;
// a load applies the file through the same routines as the host's property
// sheet, so the host hears of every change; the curves are written back as
// saved, as the state chunk writes them.

#include <algorithm>
#include <cstring>

#include "engine/design.h"
#include "presets/setup_file.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

namespace {
constexpr size_t kSetupPathCapacity = 260;
}  // namespace

SetupRecord PlugIn::PresentSetup()
{
    SetupRecord record;
    const EditorSeam::Access state = editor->Lock();
    record.currentIndex = currentIndex;
    record.algorithm = algorithm;
    record.firLength = firLength;
    for (int c = 0; c < kChannelCount; ++c) {
        record.channels[c].curve = channels[c].curve;
        record.channels[c].presetIndex = channels[c].presetIndex;
        record.channels[c].channelBypass = channels[c].channelBypass;
    }
    record.bypass = bypass;
    record.linkBands = linkBands;
    record.highCut = highCut;
    record.lowCut = lowCut;
    record.masterGainDb = masterGainDb;
    for (int i = 0; i < kDisplaySwitchCount; ++i)
        record.displaySwitches[i] = state->displaySwitches[i] & 1;
    record.groupA = state->groupA;
    record.groupB = state->groupB;
    record.fftFloorDb = fftFloorDb;
    return record;
}

bool PlugIn::SaveSetupTo(const char* path)
{
    char fullPath[kSetupPathCapacity] = {};
    if (path == nullptr || std::strlen(path) >= sizeof fullPath)
        return false;
    std::strcpy(fullPath, path);
    if (!AddSetupExtension(fullPath, sizeof fullPath))
        return false;
    return WriteSetupFile(SystemFileSystem(), fullPath, PresentSetup());
}

bool PlugIn::LoadSetupFrom(const char* path)
{
    // Every field starts at its present value, so a file that ends early
    // changes nothing it does not hold.
    SetupRecord record = PresentSetup();
    if (path == nullptr || path[0] == '\0' || !ReadSetupFile(SystemFileSystem(), path, record))
        return false;
    ApplySetup(record);
    return true;
}

void PlugIn::ApplySetup(const SetupRecord& record)
{
    SetCurrentChannel(record.currentIndex + 1);
    SetAlgorithm(record.algorithm);
    SetFirResolution(record.firLength);
    StoreSetupChannels(record);
    Notify(parameter::kPreset);
    SetBypass(record.bypass);
    SetLinkBands(record.linkBands);
    SetCutFilters(record.highCut, record.lowCut);
    editor->ShowCutSwitches(highCut, lowCut);
    SetMasterGain(record.masterGainDb);
    SetDisplaySwitches(record.displaySwitches);
    // The buttons showed the groups held before; a channel the new groups
    // take also leaves the editor's pending list.
    editor->RefreshChannelButtons();
    SetFftFloor(record.fftFloorDb);

    DesignChannels(kAllChannels);
    editor->ShowCurrentCurve();
    editor->RefreshResponse(currentIndex);
}

// The curves, preset indices and channel-bypass flags go in with the groups
// in one hold of the editor-side lock, so the user's grouping never sees the
// file's curves under the groups held before; the host hears of the current
// curve and the buttons show their channels once it is released.
void PlugIn::StoreSetupChannels(const SetupRecord& record)
{
    // A record decoded from a file is already sanitized; one made elsewhere
    // must not put a button index out of range either.
    ChannelGroup groupA = record.groupA;
    ChannelGroup groupB = record.groupB;
    SanitizeGroups(groupA, groupB);
    bool curveChanged[kChannelCount] = {};
    {
        const EditorSeam::Access state = editor->Lock();
        for (int c = 0; c < kChannelCount; ++c) {
            const SetupChannel& read = record.channels[c];
            curveChanged[c] = StoreCurve(c, read.curve);
            channels[c].presetIndex = UsedPresetOrNone(read.presetIndex);
            channels[c].channelBypass = std::clamp(read.channelBypass, 0, 1);
        }
        state->groupA = groupA;
        state->groupB = groupB;
    }
    for (int c = 0; c < kChannelCount; ++c) {
        if (curveChanged[c])
            NotifyCurveOf(c);
        ShowChannelButton(c);
    }
}

}  // namespace velmora
