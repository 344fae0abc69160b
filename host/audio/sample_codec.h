#pragma once

// Little-endian file samples to doubles at full scale 1.0 and back; integer
// samples saturate on the way out.

#include <cstddef>
#include <cstdint>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

void DecodeSamples(const uint8_t* bytes, SampleFormat format, size_t count, double* out);
void EncodeSamples(const double* samples, size_t count, SampleFormat format, uint8_t* bytes);

}  // namespace velmora::host::audio
