/*
 * Copies a whole equalizer setting between a running effect and a SetupRecord, in either
 * direction. Reading and applying both handle the parameters first and then have the effect save a
 * chunk: reading copies fields out of it, while applying changes fields in it and loads it back.
 * Laying a setup file over the setting first fills the record from the effect, then parses the
 * file into that same record. Nothing is kept here between calls.
 */
#include "host/effect_setting.h"

#include <algorithm>

#include "host/effect_runner.h"
#include "host/state_chunk.h"

namespace velmora::host {

namespace {

constexpr int kGroupCount = 2;

// The fallback sits in the variable before the call, so an effect that writes nothing leaves the
// caller's present value in force.
int32_t GetInt(const EffectSlots& effect, int32_t index, int32_t fallback)
{
    int32_t value = fallback;
    effect.GetParameter(index, &value);
    return value;
}

// The by-value parameter gives SetParameter a writable address that is good only for the length of
// the call.
void SetInt(const EffectSlots& effect, int32_t index, int32_t value)
{
    effect.SetParameter(index, &value);
}

// Every group number other than 0 means groupB, so this works only while the loops stop at two
// groups.
ChannelGroup& GroupOf(SetupRecord& record, int group)
{
    return group == 0 ? record.groupA : record.groupB;
}

const ChannelGroup& GroupOf(const SetupRecord& record, int group)
{
    return group == 0 ? record.groupA : record.groupB;
}

}  // namespace

// The analyser floor answers with result 0 and its value in out, so no
// parameter's result decides whether its value is taken.
bool ReadEffectSetting(Host& host, const EffectSlots& effect, SetupRecord* record)
{
    // The parameter counts channels from 1 and the record from 0: an answer of 3 is stored as 2.
    // The fallback is raised by one first, so an unanswered call leaves the index as it was.
    record->currentIndex = GetInt(effect, parameter::kCurrentChannel, record->currentIndex + 1) - 1;
    record->algorithm = GetInt(effect, parameter::kAlgorithm, record->algorithm);
    record->firLength = GetInt(effect, parameter::kFirResolution, record->firLength);
    record->bypass = GetInt(effect, parameter::kBypass, record->bypass);
    record->linkBands = GetInt(effect, parameter::kLinkBands, record->linkBands);
    effect.GetParameter(parameter::kMasterGain, &record->masterGainDb);
    record->fftFloorDb = GetInt(effect, parameter::kFftFloor, record->fftFloorDb);

    StateChunk state;
    if (!StateChunk::FromBytes(SaveEffectState(host, effect), &state))
        return false;
    for (int c = 0; c < kEffectChannels; ++c) {
        SetupChannel& channel = record->channels[c];
        channel.curve = state.Curve(c);
        channel.presetIndex = state.PresetIndex(c);
        channel.channelBypass = state.ChannelBypass(c);
    }
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupField field = state.Group(g);
        ChannelGroup& group = GroupOf(*record, g);
        group.count = field.count;
        for (int m = 0; m < kEffectChannels; ++m)
            group.members[m] = field.members[static_cast<size_t>(m)];
    }
    record->highCut = state.HighCut();
    record->lowCut = state.LowCut();
    for (int i = 0; i < kDisplaySwitches; ++i)
        record->displaySwitches[i] = state.DisplaySwitch(i);
    return true;
}

bool ApplyEffectSetting(Host& host, const EffectSlots& effect, const SetupRecord& record)
{
    SetInt(effect, parameter::kCurrentChannel, record.currentIndex + 1);
    SetInt(effect, parameter::kAlgorithm, record.algorithm);
    SetInt(effect, parameter::kFirResolution, record.firLength);
    // A curve goes to the current channel; the preset indices the curves
    // reset come back with the chunk below.
    for (int c = 0; c < kEffectChannels; ++c) {
        // The channel must be selected before its curve is written, or the curve would land on the
        // one chosen in the previous round.
        SetInt(effect, parameter::kCurrentChannel, c + 1);
        // The record is const and SetParameter takes a writable pointer, so a copy is handed over.
        EqCurve curve = record.channels[c].curve;
        effect.SetParameter(parameter::kCurve, curve.data());
    }
    // The loop leaves the last channel selected; this selects the record's own again.
    SetInt(effect, parameter::kCurrentChannel, record.currentIndex + 1);
    SetInt(effect, parameter::kBypass, record.bypass);
    SetInt(effect, parameter::kLinkBands, record.linkBands);
    double gainDb = record.masterGainDb;
    effect.SetParameter(parameter::kMasterGain, &gainDb);
    SetInt(effect, parameter::kFftFloor, record.fftFloorDb);

    StateChunk state;
    // Saved after the parameter writes, so that loading the chunk back below does not bring back
    // state from before them.
    if (!StateChunk::FromBytes(SaveEffectState(host, effect), &state))
        return false;
    for (int c = 0; c < kEffectChannels; ++c) {
        state.SetPresetIndex(c, record.channels[c].presetIndex);
        state.SetChannelBypass(c, record.channels[c].channelBypass);
    }
    for (int g = 0; g < kGroupCount; ++g) {
        const ChannelGroup& group = GroupOf(record, g);
        GroupField field;
        field.count = group.count;
        for (int m = 0; m < kEffectChannels; ++m)
            field.members[static_cast<size_t>(m)] = group.members[m];
        state.SetGroup(g, field);
    }
    // The chunk is taken as read; a setup file's cut switches are 0 or 1.
    state.SetHighCut(std::clamp(record.highCut, 0, 1));
    // A value of 5 goes in as 1 and -3 as 0.
    state.SetLowCut(std::clamp(record.lowCut, 0, 1));
    for (int i = 0; i < kDisplaySwitches; ++i)
        state.SetDisplaySwitch(i, record.displaySwitches[i]);
    LoadEffectState(host, effect, state.Bytes());
    return true;
}

// The record is changed even when this returns false, since the effect's setting is read into it
// before the file is looked at.
bool ReadSetupFileOver(const std::string& path, Host& host, const EffectSlots& effect, SetupRecord* record,
                       std::string* error)
{
    ReadEffectSetting(host, effect, record);
    uint8_t probe = 0;
    size_t bytesRead = 0;
    // Only the success of this call counts; probe and bytesRead are not looked at afterwards. It
    // separates a file that cannot be read from one of another format, and each gets its own
    // message.
    if (!SystemFileSystem().ReadBytes(path.c_str(), &probe, 0, bytesRead)) {
        *error = "cannot read the setup file " + path;
        return false;
    }
    if (!ReadSetupFile(SystemFileSystem(), path.c_str(), *record)) {
        *error = path + " is not a setup file (it does not begin with \"KORALIN\")";
        return false;
    }
    return true;
}

}  // namespace velmora::host
