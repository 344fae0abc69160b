/*
 * Passes an inner source's samples on, giving NaNs and infinities as 0 and adding up how many
 * there were. Both reads copy the inner source's error state after each call, so that the wrapper
 * reports the same failure. Interleaved reads are corrected here afterwards, planar ones by the
 * inner source itself.
 */
#include "host/audio/finite_source.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora::host::audio {

namespace {

// One read-only pass that vectorizes: nearly every block is all finite, and
// only a block that is not takes the pass that replaces and counts.
bool AllFinite(const double* samples, size_t count)
{
    // A NaN fails the <= test just as an infinity does, so one comparison catches both.
    int nonFinite = 0;
    for (size_t i = 0; i < count; ++i)
        nonFinite |= std::fabs(samples[i]) <= std::numeric_limits<double>::max() ? 0 : 1;
    return nonFinite == 0;
}

}  // namespace

int64_t ReplaceNonFinite(double* samples, size_t count)
{
    if (AllFinite(samples, count))
        return 0;
    int64_t replaced = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i])) {
            samples[i] = 0.0;
            ++replaced;
        }
    }
    return replaced;
}

FiniteSource::FiniteSource(std::unique_ptr<AudioSource> inner) : inner_(std::move(inner))
{
    // Asked through inner_, since the move has emptied the parameter.
    info_ = inner_->Info();
    // Integer samples are always finite.
    mayHoldNonFinite_ = info_.format == SampleFormat::kFloat32 || info_.format == SampleFormat::kFloat64;
}

int64_t FiniteSource::Read(double* out, int64_t frames)
{
    const int64_t got = inner_->Read(out, frames);
    readError_ = inner_->ReadError();
    // got counts frames: 512 stereo frames are 1024 samples to check.
    if (mayHoldNonFinite_ && got > 0)
        nonFinite_ += ReplaceNonFinite(out, static_cast<size_t>(got) * static_cast<size_t>(info_.channels));
    return got;
}

int64_t FiniteSource::ReadPlanar(double* const* channels, int64_t frames)
{
    if (!mayHoldNonFinite_) {
        const int64_t got = inner_->ReadPlanar(channels, frames);
        readError_ = inner_->ReadError();
        return got;
    }
    int64_t replaced = 0;
    const int64_t got = inner_->ReadPlanarFinite(channels, frames, &replaced);
    readError_ = inner_->ReadError();
    nonFinite_ += replaced;
    return got;
}

}  // namespace velmora::host::audio
