// The planar reads and writes of sources and sinks that have no faster way:
// through the interleaved calls, a bounded piece at a time.
#include <algorithm>

#include "host/audio/audio_file.h"
#include "host/audio/finite_source.h"

namespace velmora::host::audio {

namespace {

constexpr int64_t kPlanarPieceFrames = 4096;

}  // namespace

int64_t AudioSource::ReadPlanar(double* const* channels, int64_t frames)
{
    const auto width = static_cast<size_t>(info_.channels);
    planarScratch_.resize(static_cast<size_t>(kPlanarPieceFrames) * width);
    int64_t done = 0;
    while (done < frames) {
        const int64_t got = Read(planarScratch_.data(), std::min(frames - done, kPlanarPieceFrames));
        if (got <= 0)
            break;
        for (size_t f = 0; f < static_cast<size_t>(got); ++f)
            for (size_t c = 0; c < width; ++c)
                channels[c][static_cast<size_t>(done) + f] = planarScratch_[f * width + c];
        done += got;
    }
    return done;
}

// A piece at a time, so that each piece is checked while it is still in the
// cache the reading left it in.
int64_t AudioSource::ReadPlanarFinite(double* const* channels, int64_t frames, int64_t* nonFinite)
{
    double* piece[kMaxFileChannels];
    int64_t done = 0;
    while (done < frames) {
        for (int c = 0; c < info_.channels; ++c)
            piece[c] = channels[c] + done;
        const int64_t got = ReadPlanar(piece, std::min(frames - done, kPlanarPieceFrames));
        if (got <= 0)
            break;
        for (int c = 0; c < info_.channels; ++c)
            *nonFinite += ReplaceNonFinite(piece[c], static_cast<size_t>(got));
        done += got;
    }
    return done;
}

bool AudioSink::WritePlanar(const double* const* channels, int channelCount, int64_t frames)
{
    const auto width = static_cast<size_t>(std::max(channelCount, 0));
    planarScratch_.resize(static_cast<size_t>(kPlanarPieceFrames) * width);
    for (int64_t done = 0; done < frames;) {
        const int64_t now = std::min(frames - done, kPlanarPieceFrames);
        for (size_t f = 0; f < static_cast<size_t>(now); ++f)
            for (size_t c = 0; c < width; ++c)
                planarScratch_[f * width + c] = channels[c][static_cast<size_t>(done) + f];
        if (!Write(planarScratch_.data(), now))
            return false;
        done += now;
    }
    return true;
}

}  // namespace velmora::host::audio
