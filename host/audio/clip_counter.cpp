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

// The largest magnitude. Comparisons, not std::fmax: the same result (a NaN
// never wins), but no library call a sample on the output path, and four
// running peaks so that the comparisons do not wait on one another.
double PeakMagnitude(const double* samples, size_t count)
{
    double lanePeak[4] = {0.0, 0.0, 0.0, 0.0};
    size_t i = 0;
    for (; i + 4 <= count; i += 4)
        for (size_t lane = 0; lane < 4; ++lane) {
            const double magnitude = std::fabs(samples[i + lane]);
            lanePeak[lane] = magnitude > lanePeak[lane] ? magnitude : lanePeak[lane];
        }
    for (; i < count; ++i) {
        const double magnitude = std::fabs(samples[i]);
        lanePeak[0] = magnitude > lanePeak[0] ? magnitude : lanePeak[0];
    }
    double peak = 0.0;
    for (const double lane : lanePeak)
        peak = lane > peak ? lane : peak;
    return peak;
}

// The same rounding as QuantizeSample: beyond scale - 1 or below -scale
// saturates.
int64_t ClippedAmong(const double* samples, size_t count, double scale)
{
    int64_t clipped = 0;
    for (size_t i = 0; i < count; ++i) {
        const double rounded = std::nearbyint(samples[i] * scale);
        clipped += (rounded > scale - 1.0 || rounded < -scale) ? 1 : 0;
    }
    return clipped;
}

}  // namespace

bool ClipCounter::TakePeak(double blockPeak, SampleFormat stored)
{
    peak_ = blockPeak > peak_ ? blockPeak : peak_;
    const double scale = IntegerScale(stored);
    // Most blocks stay a sample's rounding below full scale.
    return scale != 0.0 && blockPeak * scale >= scale - 1.5;
}

void ClipCounter::Count(const double* samples, size_t count, SampleFormat stored)
{
    if (TakePeak(PeakMagnitude(samples, count), stored))
        clipped_ += ClippedAmong(samples, count, IntegerScale(stored));
}

void ClipCounter::CountEncoded(const double* const* channels, size_t channelCount, size_t frames, SampleFormat stored,
                               double peak)
{
    if (!TakePeak(peak, stored))
        return;
    for (size_t c = 0; c < channelCount; ++c)
        clipped_ += ClippedAmong(channels[c], frames, IntegerScale(stored));
}

}  // namespace velmora::host::audio
