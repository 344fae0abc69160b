/*
 * Turns LV2 port values into effect parameters and passes audio through in bounded pieces. Make
 * creates the effect and fills held_ with its starting settings; each Run then builds the wanted
 * settings from the ports, compares them with held_, and sends only the differences before it
 * processes sound. held_ is therefore the shared state that Apply and RestoreChunk must keep in
 * step with the effect. Activate and Deactivate bracket processing through running_, while
 * parameters may be applied outside that bracket.
 */
#include "lv2/effect_adapter.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "host/state_chunk.h"
#include "shell/exports.h"

namespace velmora::lv2 {

namespace {

using host::EffectSettings;
using host::EffectSlots;

bool IsOn(float value)
{
    return value >= 0.5f;
}

int32_t RoundedInt(float value)
{
    // Halves round away from zero, so 2.5 becomes 3.
    return static_cast<int32_t>(std::lround(value));
}

bool SameCurves(const EffectSettings& a, const EffectSettings& b, int32_t channels)
{
    // Curves beyond the variant's channels are not compared: they have no ports and cannot be
    // changed from there.
    for (size_t c = 0; c < static_cast<size_t>(channels); ++c)
        if (a.curvesDb[c] != b.curvesDb[c])
            return false;
    return true;
}

bool SameSettings(const EffectSettings& a, const EffectSettings& b, int32_t channels)
{
    // Exact comparison of the gains works because held_ keeps the requested values, so an unmoved
    // port compares equal on the next run.
    return a.algorithm == b.algorithm && a.firLength == b.firLength && a.masterGainDb == b.masterGainDb &&
           a.mute == b.mute && a.bypass == b.bypass && a.highCut == b.highCut && a.lowCut == b.lowCut &&
           SameCurves(a, b, channels);
}

}  // namespace

EffectAdapter::EffectAdapter(const Variant& variant, const HostFeatures& features)
    : layout_(variant.channels), features_(features), blockLength_(EffectBlockLength(features))
{
    // The effect is linked in: its entry points stand where a loaded
    // library's would.
    module_.loadEffect = &LoadEffect;
    module_.unloadEffect = &UnLoadEffect;
    module_.defProps = &QVZENTDefProps;
    ports_.assign(layout_.Count(), nullptr);
    // The records are set up once for all the effect's channels; later only data and count change.
    // The pointer arrays refer to members of this object, which stay put because the class cannot
    // be copied.
    for (size_t c = 0; c < host::kEffectChannels; ++c) {
        inputs_[c] = {nullptr, format::kFloat32, 0, 0};
        outputs_[c] = {nullptr, format::kFloat32, 0, 0};
        inputPointers_[c] = &inputs_[c];
        outputPointers_[c] = &outputs_[c];
    }
}

EffectAdapter* EffectAdapter::Create(const Variant& variant, double sampleRate, const HostFeatures& features)
{
    auto* adapter = new (std::nothrow) EffectAdapter(variant, features);
    if (adapter != nullptr && !adapter->Make(sampleRate)) {
        // After a failed Make effect_ is null, and the destructor returns without stopping or
        // destroying anything.
        delete adapter;
        return nullptr;
    }
    return adapter;
}

bool EffectAdapter::Make(double sampleRate)
{
    host::HostConfig& config = host_.Config();
    // The rate is rounded rather than cut off, so 44099.6 becomes 44100.
    config.sampleRate = static_cast<int32_t>(std::lround(sampleRate));
    config.pinFormatBits = format::kFloat32;
    config.blockLength = blockLength_;
    config.keepLog = false;
    effect_ = host_.CreateEffect(module_);
    if (effect_ == nullptr)
        return false;
    EffectSlots(effect_).RegisterProperties();
    held_.blockLength = blockLength_;
    // From here held_ is filled from the effect itself, so that the first Run sends only what the
    // ports really change. A value that cannot be read keeps its default.
    ReadHeldParameters();
    const EffectSlots slots(effect_);
    int32_t firLength = 0;
    if (slots.GetParameter(parameter::kFirResolution, &firLength) == 1)
        held_.firLength = firLength;
    double gainDb = 0.0;
    if (slots.GetParameter(parameter::kMasterGain, &gainDb) == 1)
        held_.masterGainDb = gainDb;
    // The curves and cut switches are taken from a saved chunk. No section is entered, as the
    // instance has not been handed to the host yet.
    ReadHeldFromChunk(host::SaveEffectState(host_, EffectSlots(effect_)));
    latency_ = host::LatencySamples(held_);
    return true;
}

EffectAdapter::~EffectAdapter()
{
    if (effect_ == nullptr)
        return;
    if (running_)
        EffectSlots(effect_).Stop();
    host_.DestroyEffect(module_, effect_);
}

void EffectAdapter::ConnectPort(uint32_t port, void* data)
{
    // Only the address is stored; the value is read during Run, so the host may reconnect or
    // change a port between runs. Port numbers past the layout are ignored.
    if (port < ports_.size())
        ports_[port] = data;
}

void EffectAdapter::Activate()
{
    // A repeated call does nothing, which keeps Start and Stop paired.
    if (running_)
        return;
    EffectSlots(effect_).Start();
    running_ = true;
}

void EffectAdapter::Deactivate()
{
    if (!running_)
        return;
    EffectSlots(effect_).Stop();
    running_ = false;
}

float EffectAdapter::PortValue(Control control, float fallback) const
{
    // The layout is asked first because a variant may lack this control and so have no port number
    // for it.
    if (!layout_.Has(control))
        return fallback;
    const auto* value = static_cast<const float*>(ports_[layout_.ControlPort(control)]);
    return value != nullptr ? *value : fallback;
}

// The setting the ports ask for; a port the host left unconnected keeps what
// the effect holds.
EffectSettings EffectAdapter::SettingsOnPorts() const
{
    EffectSettings wanted = held_;
    // Only a value that rounds to 1 selects the biquad: 1.4 does, while 0 and 2 both give FIR.
    wanted.algorithm = RoundedInt(PortValue(Control::kAlgorithm, static_cast<float>(held_.algorithm))) == 1
                           ? algorithm::kBiquad
                           : algorithm::kFir;
    wanted.firLength = RoundedInt(PortValue(Control::kFirLength, static_cast<float>(held_.firLength)));
    wanted.masterGainDb = static_cast<double>(PortValue(Control::kGain, static_cast<float>(held_.masterGainDb)));
    wanted.mute = IsOn(PortValue(Control::kMute, held_.mute ? 1.0f : 0.0f));
    // The port says enabled where the effect says bypass, so both the value and the fallback are
    // inverted: a held bypass falls back to 0, which reads as bypass again.
    wanted.bypass = !IsOn(PortValue(Control::kEnabled, held_.bypass ? 0.0f : 1.0f));
    wanted.highCut = IsOn(PortValue(Control::kHighCut, held_.highCut ? 1.0f : 0.0f));
    wanted.lowCut = IsOn(PortValue(Control::kLowCut, held_.lowCut ? 1.0f : 0.0f));
    const bool sameCurve = IsOn(PortValue(Control::kSameCurve, 0.0f));
    for (int32_t c = 0; c < layout_.Channels(); ++c) {
        // With the switch on, every channel reads the band ports of channel 0 and its own are
        // ignored. An unconnected band still keeps the value held for channel c, not the one held
        // for channel 0.
        const int32_t source = sameCurve ? 0 : c;
        for (int32_t b = 0; b < kBandCount; ++b) {
            const auto* gain = static_cast<const float*>(ports_[layout_.BandPort(source, b)]);
            if (gain != nullptr)
                wanted.curvesDb[static_cast<size_t>(c)][static_cast<size_t>(b)] = static_cast<double>(*gain);
        }
    }
    return wanted;
}

void EffectAdapter::Run(uint32_t frames)
{
    const EffectSettings wanted = SettingsOnPorts();
    // In the usual case nothing has changed and the section is not entered for settings at all.
    if (!SameSettings(wanted, held_, layout_.Channels())) {
        // The designs and resource changes of these calls allocate; the
        // section keeps Process and a state save out while they run.
        host_.Exclusive().Enter();
        Apply(wanted);
        host_.Exclusive().Leave();
    }
    // Written after Apply so that the host sees the latency of the new settings, and before the
    // running_ test so that it is reported even while the effect is stopped.
    if (auto* latency = static_cast<float*>(ports_[layout_.ControlPort(Control::kLatency)]))
        *latency = static_cast<float>(latency_);
    if (!running_)
        return;
    const auto piece = static_cast<uint32_t>(blockLength_);
    // With a block length of 512, 1200 frames run as 512, 512 and 176. Zero frames run no piece,
    // yet the settings and the latency have already been handled. The block length must be
    // positive for the loop to advance.
    for (uint32_t first = 0; first < frames; first += piece)
        RunPiece(first, static_cast<int32_t>(std::min(piece, frames - first)));
}

void EffectAdapter::RunPiece(uint32_t first, int32_t count)
{
    for (int32_t c = 0; c < layout_.Channels(); ++c) {
        auto* in = static_cast<float*>(ports_[layout_.AudioInput(c)]);
        auto* out = static_cast<float*>(ports_[layout_.AudioOutput(c)]);
        // An unconnected port stays null; adding the offset to it would make an invalid address
        // that no longer looks null.
        inputs_[static_cast<size_t>(c)].data = in != nullptr ? in + first : nullptr;
        outputs_[static_cast<size_t>(c)].data = out != nullptr ? out + first : nullptr;
    }
    // The effect's channels beyond the variant's carry no block at all: a
    // count of 0 leaves them and their states untouched, at no cost.
    for (size_t c = 0; c < host::kEffectChannels; ++c) {
        // A two-channel variant gives channels 0 and 1 the full count and the rest 0. The counts
        // are set for every piece because the last one may be shorter.
        const int32_t pinCount = c < static_cast<size_t>(layout_.Channels()) ? count : 0;
        inputs_[c].count = pinCount;
        outputs_[c].count = pinCount;
    }
    host_.RunProcess(effect_, inputPointers_.data(), outputPointers_.data());
}

// In the order velmora-host gives a run's settings, so that the same
// setting reaches the effect the same way.
void EffectAdapter::Apply(const EffectSettings& wanted)
{
    const EffectSlots slots(effect_);
    if (wanted.algorithm != held_.algorithm) {
        // SetParameter is given the address of a local, since wanted is const. The same holds for
        // the values below.
        int32_t algorithm = wanted.algorithm;
        slots.SetParameter(parameter::kAlgorithm, &algorithm);
    }
    if (wanted.firLength != held_.firLength) {
        int32_t firLength = wanted.firLength;
        slots.SetParameter(parameter::kFirResolution, &firLength);
    }
    ApplyCurves(wanted);
    if (wanted.masterGainDb != held_.masterGainDb) {
        double gainDb = wanted.masterGainDb;
        slots.SetParameter(parameter::kMasterGain, &gainDb);
    }
    if (wanted.mute != held_.mute) {
        int32_t mute = wanted.mute ? 1 : 0;
        slots.SetParameter(parameter::kMute, &mute);
    }
    if (wanted.bypass != held_.bypass) {
        int32_t bypass = wanted.bypass ? 1 : 0;
        slots.SetParameter(parameter::kBypass, &bypass);
    }
    // Both cut switches go in one call, so a change to either sends the pair.
    if (wanted.highCut != held_.highCut || wanted.lowCut != held_.lowCut)
        host::SetEffectCutFilters(host_, slots, wanted.highCut, wanted.lowCut);
    // These are stored as requested, not as the effect may have rounded them. The algorithm, mute
    // and bypass are left to ReadHeldParameters, and the latency comes last because it is computed
    // from the completed held_.
    held_.curvesDb = wanted.curvesDb;
    held_.highCut = wanted.highCut;
    held_.lowCut = wanted.lowCut;
    held_.masterGainDb = wanted.masterGainDb;
    held_.firLength = wanted.firLength;
    ReadHeldParameters();
    latency_ = host::LatencySamples(held_);
}

void EffectAdapter::ApplyCurves(const EffectSettings& wanted)
{
    const EffectSlots slots(effect_);
    for (int32_t c = 0; c < layout_.Channels(); ++c) {
        const auto index = static_cast<size_t>(c);
        // One changed band is enough to send the channel's whole curve; equal curves cost no call.
        if (wanted.curvesDb[index] == held_.curvesDb[index])
            continue;
        // The effect counts channels from 1, so index 2 is selected as 3. The selection must
        // precede the curve, which carries no channel of its own.
        int32_t channel = c + 1;
        slots.SetParameter(parameter::kCurrentChannel, &channel);
        host::CurveDb curve = wanted.curvesDb[index];
        slots.SetParameter(parameter::kCurve, curve.data());
    }
}

// The switches and the algorithm as the effect keeps them (it clamps what it
// is given); the latency follows from these. The resolution and the gains
// stay as requested: the effect rebuilds on a request that differs from the
// last one, even when it rounds to the same value.
void EffectAdapter::ReadHeldParameters()
{
    const EffectSlots slots(effect_);
    int32_t value = 0;
    // The variable is shared by the three reads, so each result is used only when its own call
    // returned 1; otherwise the value of the previous read would leak into the next field.
    if (slots.GetParameter(parameter::kAlgorithm, &value) == 1)
        held_.algorithm = value;
    if (slots.GetParameter(parameter::kBypass, &value) == 1)
        held_.bypass = value != 0;
    if (slots.GetParameter(parameter::kMute, &value) == 1)
        held_.mute = value != 0;
}

void EffectAdapter::ReadHeldFromChunk(const std::vector<uint8_t>& bytes)
{
    host::StateChunk state;
    // Bytes that do not parse leave held_ as it was.
    if (!host::StateChunk::FromBytes(bytes, &state))
        return;
    // All the effect's channels are read, including those the variant has no ports for.
    for (int c = 0; c < host::kEffectChannels; ++c)
        held_.curvesDb[static_cast<size_t>(c)] = state.Curve(c);
    held_.highCut = state.HighCut() != 0;
    held_.lowCut = state.LowCut() != 0;
}

std::vector<uint8_t> EffectAdapter::SaveChunk()
{
    // The section keeps Process and parameter changes out, so the chunk describes one consistent
    // setting.
    host_.Exclusive().Enter();
    std::vector<uint8_t> bytes = host::SaveEffectState(host_, EffectSlots(effect_));
    host_.Exclusive().Leave();
    return bytes;
}

bool EffectAdapter::RestoreChunk(const void* data, size_t size)
{
    if (data == nullptr || size != host::chunk::kSize)
        return false;
    const auto* first = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> bytes(first, first + size);
    // This must come before the load, which takes the bytes away by move. With held_ updated, the
    // next Run compares the ports with the restored curves and cuts, and connected ports that
    // differ are applied over them.
    ReadHeldFromChunk(bytes);
    host_.Exclusive().Enter();
    host::LoadEffectState(host_, EffectSlots(effect_), std::move(bytes));
    host_.Exclusive().Leave();
    latency_ = host::LatencySamples(held_);
    return true;
}

}  // namespace velmora::lv2
