#pragma once

// Little-endian file samples to doubles at full scale 1.0 and back; integer
// samples saturate on the way out.

#include <cstddef>
#include <cstdint>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

void DecodeSamples(const uint8_t* bytes, SampleFormat format, size_t count, double* out);
void EncodeSamples(const double* samples, size_t count, SampleFormat format, uint8_t* bytes);
// One channel of interleaved frames: count samples that lie stride samples
// apart in bytes, to or from a contiguous array; the same values as above.
void DecodeChannel(const uint8_t* bytes, SampleFormat format, size_t count, size_t stride, double* out);
void EncodeChannel(const double* samples, size_t count, SampleFormat format, size_t stride, uint8_t* bytes);

}  // namespace velmora::host::audio
