#pragma once

// A source whose samples are all finite: a NaN or an infinity read from a
// floating-point file is counted and given on as 0, since one would stay in
// the effect's filter states for the rest of the file.

#include <memory>

#include "host/audio/audio_file.h"

namespace velmora::host::audio {

// Gives the NaNs and infinities among count samples as 0; returns how many.
int64_t ReplaceNonFinite(double* samples, size_t count);

class FiniteSource final : public AudioSource {
public:
    explicit FiniteSource(std::unique_ptr<AudioSource> inner);
    int64_t Read(double* out, int64_t frames) override;
    int64_t ReadPlanar(double* const* channels, int64_t frames) override;
    // Samples replaced so far.
    int64_t NonFiniteSamples() const { return nonFinite_; }

private:
    std::unique_ptr<AudioSource> inner_;
    bool mayHoldNonFinite_;
    int64_t nonFinite_ = 0;
};

}  // namespace velmora::host::audio
