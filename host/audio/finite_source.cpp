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
    int nonFinite = 0;
    for (size_t i = 0; i < count; ++i)
        nonFinite |= std::fabs(samples[i]) <= std::numeric_limits<double>::max() ? 0 : 1;
    return nonFinite == 0;
}

}  // namespace

FiniteSource::FiniteSource(std::unique_ptr<AudioSource> inner) : inner_(std::move(inner))
{
    info_ = inner_->Info();
    // Integer samples are always finite.
    mayHoldNonFinite_ = info_.format == SampleFormat::kFloat32 || info_.format == SampleFormat::kFloat64;
}

void FiniteSource::MakeFinite(double* samples, size_t count)
{
    if (AllFinite(samples, count))
        return;
    int64_t replaced = 0;
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i])) {
            samples[i] = 0.0;
            ++replaced;
        }
    }
    nonFinite_ += replaced;
}

int64_t FiniteSource::Read(double* out, int64_t frames)
{
    const int64_t got = inner_->Read(out, frames);
    readError_ = inner_->ReadError();
    if (mayHoldNonFinite_ && got > 0)
        MakeFinite(out, static_cast<size_t>(got) * static_cast<size_t>(info_.channels));
    return got;
}

// A piece at a time, so that each piece is checked while it is still in the
// cache the decoding left it in.
int64_t FiniteSource::ReadPlanar(double* const* channels, int64_t frames)
{
    constexpr int64_t kPieceFrames = 4096;
    double* piece[kMaxFileChannels];
    int64_t done = 0;
    while (done < frames) {
        for (int c = 0; c < info_.channels; ++c)
            piece[c] = channels[c] + done;
        const int64_t got = inner_->ReadPlanar(piece, std::min(frames - done, kPieceFrames));
        readError_ = inner_->ReadError();
        if (got <= 0)
            break;
        if (mayHoldNonFinite_)
            for (int c = 0; c < info_.channels; ++c)
                MakeFinite(piece[c], static_cast<size_t>(got));
        done += got;
    }
    return done;
}

}  // namespace velmora::host::audio
