// The parameter routines. Each returns at once, with nothing done, when the
// new value equals the stored one (compared before any clamping). Everything
// a running Process reads is changed inside the host's exclusive section.

#include <algorithm>
#include <cmath>

#include "engine/filter_resources.h"
#include "engine/fir_length.h"
#include "presets/gain_limits.h"
#include "shell/editor_seam.h"
#include "shell/plugin.h"

namespace velmora {

int32_t PlugIn::SetBypass(int32_t value)
{
    if (value == bypass)
        return redesign::kNone;
    {
        ScopedExclusive section(exclusive);
        bypass = std::clamp(value, 0, 1);
        ResetBypassLines(*this);
    }
    editor->ShowBypass(bypass);
    Notify(parameter::kBypass);
    return redesign::kNone;
}

int32_t PlugIn::SetMute(int32_t value)
{
    if (value == mute)
        return redesign::kNone;
    if (value != 0) {
        mute = value;
    } else {
        // Process must not see mute off before the states it restarts from
        // are clear.
        ScopedExclusive section(exclusive);
        ResetAfterUnmute(*this);
        mute = value;
    }
    Notify(parameter::kMute);
    return redesign::kNone;
}

int32_t PlugIn::SetLinkBands(int32_t value)
{
    if (value == linkBands)
        return redesign::kNone;
    {
        const EditorSeam::Access held = editor->Lock();
        linkBands = std::clamp(value, 0, 1);
    }
    editor->ShowLinkBands(linkBands);
    Notify(parameter::kLinkBands);
    return redesign::kNone;
}

int32_t PlugIn::SetMasterGain(double gainDb)
{
    // NaN would otherwise pass the clamp and silence every output with NaN.
    if (std::isnan(gainDb))
        return redesign::kNone;
    {
        // The display's slider and the host's property both set the pair;
        // Process reads the factor alone.
        const EditorSeam::Access held = editor->Lock();
        if (gainDb == masterGainDb)
            return redesign::kNone;
        const double storedDb = std::clamp(gainDb, -kMasterGainLimitDb, kMasterGainLimitDb);
        masterGainDb = storedDb;
        masterGain = std::pow(10.0, storedDb / 20.0);
    }
    editor->ShowMasterGain(masterGainDb);
    Notify(parameter::kMasterGain);
    return redesign::kNone;
}

int32_t PlugIn::SetCurrentChannel(int32_t channel)
{
    if (channel == currentChannel)
        return redesign::kNone;
    currentChannel = std::clamp(channel, 1, kChannelCount);
    currentIndex = currentChannel - 1;
    Notify(parameter::kCurrentChannel);
    Notify(parameter::kPreset);
    Notify(parameter::kCurve);
    if (running == 0)
        editor->AnalyserFrame(false);
    if (!editor->IsGroupEditing())
        UpdateChannelButtons();
    return redesign::kNone;
}

void PlugIn::UpdateChannelButtons()
{
    for (int c = 0; c < kChannelCount; ++c)
        ShowChannelButton(c);
}

// Outside grouping; a state is only set when the button has that many.
void PlugIn::ShowChannelButton(int channel)
{
    using namespace channel_button;
    const bool bypassed = channels[channel].channelBypass == 1;
    const bool current = channel == currentIndex;
    const int32_t state = bypassed ? (current ? kCurrentBypassed : kBypassed) : (current ? kCurrent : kNormal);
    if (editor->ChannelButtonStateCount(channel) > state)
        editor->SetChannelButtonState(channel, state);
}

void PlugIn::SetDisplaySwitches(const int32_t (&switches)[kDisplaySwitchCount])
{
    StoreDisplaySwitches(*editor->Lock(), switches);
    editor->DisplaySwitchesChanged();
}

void PlugIn::StoreDisplaySwitches(EditorState& state, const int32_t (&switches)[kDisplaySwitchCount])
{
    for (int i = 0; i < kDisplaySwitchCount; ++i)
        state.displaySwitches[i] = std::clamp(switches[i], 0, 1);
}

int32_t PlugIn::SetAlgorithm(int32_t value)
{
    if (value == algorithm)
        return redesign::kNone;
    {
        ScopedExclusive section(exclusive);
        algorithm = value == algorithm::kBiquad ? algorithm::kBiquad : algorithm::kFir;
        if (algorithm == algorithm::kFir)
            ResetForFirAlgorithm(*this);
        else
            ResetForBiquadAlgorithm(*this);
        for (int c = 0; c < kChannelCount; ++c)
            DesignChannels(c);
    }
    // The host may redraw its sheet on this: not while it holds Process off.
    PropertyRecord availability{};
    availability.index = parameter::kFirResolution;
    availability.enabled = algorithm == algorithm::kFir ? 1 : 0;
    CallHost(opcode::kUpdateProperty, 2, reinterpret_cast<intptr_t>(&availability));
    Notify(parameter::kAlgorithm);
    editor->AlgorithmChanged();
    for (ChannelState& channel : channels)
        channel.dirty = 1;
    return redesign::kAllChannels;
}

int32_t PlugIn::SetFirResolution(int32_t length)
{
    const PinFormat format = AskPinFormat();
    {
        ScopedExclusive section(exclusive);
        FreeFirResources(*this);
        firLength = EffectiveFirLength(length);
        firBlock = 2 * firLength;
        CreateFirResources(*this, sampleRate, exclusive);
        // While running, the work buffers in use decide: a pin change may have
        // made them for another length than the host's record says.
        UpdateBlockAligned(*this, running != 0 ? workLength : format.BlockLength());
    }
    Notify(parameter::kFirResolution);
    editor->FirResolutionChanged();
    return redesign::kAllChannels;
}

int32_t PlugIn::ApplyPinFormat(const PinFormat* format)
{
    constexpr int32_t kFloatPinBits = 0x01 | 0x02;
    if (format == nullptr || (format->Format() & kFloatPinBits) == 0)
        return redesign::kNone;
    {
        ScopedExclusive section(exclusive);
        const auto record = reinterpret_cast<intptr_t>(format);
        for (int pin = 0; pin < kChannelCount; ++pin)
            CallHost(opcode::kSetInputPinFormat, pin, record);
        for (int pin = 0; pin < kChannelCount; ++pin)
            CallHost(opcode::kSetOutputPinFormat, pin, record);
        if (running != 0) {
            FreeWorkBuffers(*this);
            AllocateWorkBuffers(*this, format->BlockLength());
        }
    }
    Notify(parameter::kPinType);
    return redesign::kNone;
}

void PlugIn::SetViewBars(int32_t value)
{
    viewBars = value;
    editor->ShowBandBars(value != 0, currentIndex);
    Notify(parameter::kViewBars);
}

void PlugIn::SetCutFilters(int32_t highCutOn, int32_t lowCutOn)
{
    SwitchCutFilters(highCutOn, lowCutOn);
}

void PlugIn::SetHighCut(int32_t on)
{
    SwitchCutFilters(on, std::nullopt);
}

void PlugIn::SetLowCut(int32_t on)
{
    SwitchCutFilters(std::nullopt, on);
}

void PlugIn::SwitchCutFilters(std::optional<int32_t> highCutOn, std::optional<int32_t> lowCutOn)
{
    if (highCutOn)
        highCutOn = std::clamp(*highCutOn, 0, 1);
    if (lowCutOn)
        lowCutOn = std::clamp(*lowCutOn, 0, 1);
    const auto store = [&] {
        if (highCutOn)
            highCut = *highCutOn;
        if (lowCutOn)
            lowCut = *lowCutOn;
    };
    const bool highTurnsOn = highCutOn == 1 && highCut == 0;
    const bool lowTurnsOn = lowCutOn == 1 && lowCut == 0;
    if (!highTurnsOn && !lowTurnsOn) {
        store();
        return;
    }
    // A cascade switched on starts from rest, not from where it stood when
    // it was switched off.
    ScopedExclusive section(exclusive);
    for (ChannelState& channel : channels)
        ResetCutFilterLines(channel, highTurnsOn, lowTurnsOn);
    store();
}

int32_t PlugIn::SetFftFloor(int32_t floorDb)
{
    if (floorDb == fftFloorDb)
        return redesign::kNone;
    fftFloorDb = std::clamp(floorDb, kFftFloorLowestDb, kFftFloorHighestDb);
    if (running == 0)
        editor->AnalyserFrame(false);
    Notify(parameter::kFftFloor);
    return redesign::kNone;
}

}  // namespace velmora
