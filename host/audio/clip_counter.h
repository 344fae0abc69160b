#pragma once

// What a sink saw of its samples: how many saturated on the way into an
// integer file (rounded beyond the format's range, as the encoder rounds),
// and the largest magnitude written, at full scale 1.0.

#include <cstddef>
#include <cstdint>

namespace velmora::host::audio {

enum class SampleFormat;  // audio_file.h

class ClipCounter {
public:
    // samples as given to the encoder; stored is the format the file holds.
    void Count(const double* samples, size_t count, SampleFormat stored);
    // The same for frames samples of each of channelCount arrays whose
    // largest magnitude the encoder has already found.
    void CountEncoded(const double* const* channels, size_t channelCount, size_t frames, SampleFormat stored,
                      double peak);
    int64_t Clipped() const { return clipped_; }
    // NaN is no level; infinities are.
    double Peak() const { return peak_; }

private:
    // Takes the peak; true when a sample may have clipped.
    bool TakePeak(double blockPeak, SampleFormat stored);

    int64_t clipped_ = 0;
    double peak_ = 0.0;
};

}  // namespace velmora::host::audio
