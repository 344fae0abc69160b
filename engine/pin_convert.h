#pragma once

// Conversions between a pin's samples and the doubles the path works on.
// Integer samples keep their scale (a 16-bit 1000 is 1000.0).

#include <cstdint>

#include "engine/pin_buffer.h"

namespace velmora {

enum class SampleKind { kUnknown, kFloat64, kInt32, kInt16, kInt8, kFloat32 };

// The first known bit of the format word decides.
SampleKind SampleKindOf(int32_t format);
// The magnitude of a full-scale sample: 1 for floating-point pins, 2^31,
// 2^15 and 2^7 for the integer pins, which carry their own scale.
double PinFullScale(SampleKind kind);

// Samples [first, first + count) of the pin's data into dst; a NaN or
// infinite float sample becomes 0. True when what was read is silence, every
// value exactly zero. A pin of unknown kind is not read (and not silent).
bool ReadPinSamples(const PinBuffer& pin, SampleKind kind, int32_t first, int32_t count, double* dst);
// The same for any pin: one without data or of no known format reads as
// silence (zeros, and true).
bool ReadPinOrSilence(const PinBuffer& pin, int32_t first, int32_t count, double* dst);
// src into samples [first, first + count) of the pin's data. Integer kinds
// truncate toward zero and saturate at the pin's range; NaN becomes 0.
void WritePinSamples(const double* src, SampleKind kind, int32_t first, int32_t count, PinBuffer& pin);
// Silence into samples [first, first + count).
void ZeroPinSamples(SampleKind kind, int32_t first, int32_t count, PinBuffer& pin);

template <typename Integer>
Integer SaturatedSample(double value);

}  // namespace velmora
