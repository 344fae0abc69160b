#pragma once

// Settings given to an effect under validation the way the host gives them:
// parameters through SetParameter, the cut filters (which no parameter
// reaches) through the effect's own chunk with the two flags replaced.

#include "host/effect_runner.h"
#include "host/validate/validation_effect.h"

namespace velmora::host::validate {

// A curve that moves every band: +9 and -9 dB in turn.
CurveDb ZigzagCurve();
// Algorithm, FIR resolution, each channel's curve, gain, mute, bypass, cut
// filters and the pin format with the host's block, in that order.
void ApplySettings(ValidationEffect& effect, const EffectSettings& settings);

}  // namespace velmora::host::validate
