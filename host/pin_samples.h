#pragma once

// The sample formats the host gives the effect's pins, and the conversion
// between the tool's samples (doubles at full scale 1.0) and a pin's own
// representation. Integer pins carry their own scale: a 16-bit sample of 1000
// is 1000 on an int16 pin and 1000 << 16 on an int32 pin.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora::host {

enum class PinSampleFormat { kInt8, kInt16, kInt32, kFloat32, kFloat64 };

// The format bits the host puts in the PinBuffer and the PinFormat record.
int32_t PinFormatBits(PinSampleFormat format);
size_t PinSampleBytes(PinSampleFormat format);
// Full scale of an integer pin (128, 32768, 2^31); 1 for floating-point pins.
const char* PinSampleFormatName(PinSampleFormat format);
// "int8", "int16", "int32", "float32", "float64".
bool ParsePinSampleFormat(const std::string& name, PinSampleFormat* format);

// All channels of frames interleaved frames at once, one pin per channel, in
// one pass over the frames; integers round to nearest and saturate. Integer
// pins carry their own scale (a 16-bit pin sample of 1000 is 1000/32768).
void InterleavedToPins(const double* interleaved, size_t channels, size_t frames, PinSampleFormat format,
                       void* const* pins);
void PinsToInterleaved(const void* const* pins, size_t channels, size_t frames, PinSampleFormat format,
                       double* interleaved);

}  // namespace velmora::host
