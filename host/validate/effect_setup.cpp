#include "host/validate/effect_setup.h"

namespace velmora::host::validate {

CurveDb ZigzagCurve()
{
    CurveDb curve{};
    for (size_t band = 0; band < curve.size(); ++band)
        curve[band] = band % 2 == 0 ? 9.0 : -9.0;
    return curve;
}

void ApplySettings(ValidationEffect& effect, const EffectSettings& settings)
{
    effect.SetInt(parameter::kAlgorithm, settings.algorithm);
    if (settings.algorithm == algorithm::kFir)
        effect.SetInt(parameter::kFirResolution, settings.firLength);
    for (int32_t channel = 1; channel <= kChannels; ++channel) {
        effect.SetInt(parameter::kCurrentChannel, channel);
        effect.SetCurve(settings.curvesDb[static_cast<size_t>(channel - 1)]);
    }
    effect.SetInt(parameter::kCurrentChannel, 1);
    effect.SetDouble(parameter::kMasterGain, settings.masterGainDb);
    effect.SetInt(parameter::kMute, settings.mute ? 1 : 0);
    effect.SetInt(parameter::kBypass, settings.bypass ? 1 : 0);
    if (settings.highCut || settings.lowCut) {
        StateChunk state;
        if (StateChunk::FromBytes(SaveEffectState(effect.HostSide(), effect.Slots()), &state)) {
            state.SetHighCut(settings.highCut ? 1 : 0);
            state.SetLowCut(settings.lowCut ? 1 : 0);
            LoadEffectState(effect.HostSide(), effect.Slots(), state.Bytes());
        }
    }
    effect.SetHostBlock(settings.blockLength);
    PinFormat format{};
    format.SetFormat(PinFormatBits(settings.pinFormat));
    format.SetBlockLength(settings.blockLength);
    effect.Slots().SetParameter(parameter::kPinType, &format);
}

}  // namespace velmora::host::validate
