#pragma once

// The host application hands the effect floating-point samples at the
// scale the effect assumes for every pin that is not 32-bit integer (±32768,
// from its answer to opcode 17); the tool's runs keep floating-point pins at
// full scale 1.0, which only the effect's own analyser sees (90 dB down).
// The commands that show the effect's analyser feed floating-point pins at
// the host's scale. The factor is a power of two, so the output scaled back
// is the same samples bit for bit.

#include <cstddef>

#include "host/pin_samples.h"

namespace velmora::host::cli {

// What the tool's samples are multiplied by on their way to pins of this
// format (integer pins carry their own scale already): 32768 or 1.
double HostSampleScale(PinSampleFormat format);
void ScaleSamples(double* samples, size_t count, double factor);

}  // namespace velmora::host::cli
