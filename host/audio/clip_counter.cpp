#include "host/audio/clip_counter.h"

#include <cmath>

#include "host/audio/audio_file.h"
#include "host/audio/quantize.h"

namespace velmora::host::audio {

namespace {

// The integer scale of a format, or 0 for floating point files, which hold
// any level.
double IntegerScale(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return kScale16;
    case SampleFormat::kPcm24:
        return kScale24;
    case SampleFormat::kPcm32:
        return kScale32;
    case SampleFormat::kFloat32:
    case SampleFormat::kFloat64:
        return 0.0;
    }
    return 0.0;
}

}  // namespace

void ClipCounter::Count(const double* samples, size_t count, SampleFormat stored)
{
    double blockPeak = 0.0;
    for (size_t i = 0; i < count; ++i)
        blockPeak = std::fmax(blockPeak, std::fabs(samples[i]));
    peak_ = std::fmax(peak_, blockPeak);
    const double scale = IntegerScale(stored);
    // Most blocks stay a sample's rounding below full scale.
    if (scale == 0.0 || blockPeak * scale < scale - 1.5)
        return;
    // The same rounding as QuantizeSample: beyond scale - 1 or below -scale
    // saturates.
    int64_t clipped = 0;
    for (size_t i = 0; i < count; ++i) {
        const double rounded = std::nearbyint(samples[i] * scale);
        clipped += (rounded > scale - 1.0 || rounded < -scale) ? 1 : 0;
    }
    clipped_ += clipped;
}

}  // namespace velmora::host::audio
