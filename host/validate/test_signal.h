#pragma once

// The validator's input: a function of the frame number alone, so that a
// run cut into blocks of any length sees the same samples. Channels c and
// c + 3 carry the same signal, so that an in-place pair can be compared
// with a pair of separate buffers.

#include <cstdint>

#include "host/validate/validation_effect.h"

namespace velmora::host::validate {

// Full scale 1.0. Channel 0 (and 3): an impulse of 0.9 at frame 0 over
// noise of 0.1; channel 1 (4): a tone of 0.5; channel 2 (5): noise of 0.5.
double SignalSample(int channel, int64_t frame);
// frames of the signal starting at firstFrame; silence from silentFrom on.
void FillSignal(ChannelBlock* block, int frames, int64_t firstFrame, int64_t silentFrom);
// The largest value of the impulse channel.
inline constexpr double kImpulseLevel = 0.9;

}  // namespace velmora::host::validate
