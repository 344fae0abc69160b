#pragma once

// Interleaved little-endian frames to one array per channel and back, every
// channel in the same pass over the frames, with the checks the file loop
// needs done on the way: a decode counts the NaNs and infinities (and may
// give them as 0), an encode finds the largest magnitude it wrote. Integers
// are at full scale 1.0 and saturate on the way out, as QuantizeSample says.

#include <cstddef>
#include <cstdint>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

// What a decode does with a NaN or an infinity: keep it, or give 0.
enum class NonFinite { kKeep, kReplace };

// frames frames of channels samples each into out[c][0..frames); returns
// how many samples were not finite (always 0 for integer formats).
int64_t DecodeFrames(const uint8_t* bytes, SampleFormat format, size_t frames, size_t channels, double* const* out,
                     NonFinite policy);
// channels[c][0..frames) into frames interleaved frames; returns the largest
// magnitude among the samples (NaN is no level; an infinity is).
double EncodeFramesPeak(const double* const* channels, size_t channelCount, size_t frames, SampleFormat format,
                        uint8_t* bytes);

}  // namespace velmora::host::audio
