/*
 * Wraps a source to add silence at its end and a sink to drop frames at its front. Each keeps a
 * countdown across calls, so the block sizes do not matter, and the interleaved and planar methods
 * share it. The wrapped objects are held by reference and must outlive the wrappers.
 */
#include "host/cli/latency_compensation.h"

#include <algorithm>

namespace velmora::host::cli {

SilenceTailSource::SilenceTailSource(audio::AudioSource& source, int64_t tailFrames)
    : source_(source), tailLeft_(std::max<int64_t>(tailFrames, 0))
{
    info_ = source.Info();
    info_.frames += tailLeft_;
}

// A short read does not end the wrapped source; only a read of nothing does,
// so that the silence never lands in the middle of the input.
int64_t SilenceTailSource::Read(double* out, int64_t frames)
{
    const auto channels = static_cast<int64_t>(info_.channels);
    int64_t done = 0;
    while (!sourceEnded_ && done < frames) {
        const int64_t got = source_.Read(out + done * channels, frames - done);
        sourceEnded_ = got <= 0;
        done += std::max<int64_t>(got, 0);
    }
    // If the loop filled the request, this is 0. With 100 frames asked, 60 delivered before the
    // source ended and a tail of 30, it is 30: the call returns 90 and the next one 0.
    const int64_t silence = std::min(frames - done, tailLeft_);
    std::fill(out + done * channels, out + (done + silence) * channels, 0.0);
    tailLeft_ -= silence;
    return done + silence;
}

// The same with each channel in its own array.
int64_t SilenceTailSource::ReadPlanar(double* const* channels, int64_t frames)
{
    double* at[audio::kMaxFileChannels];
    int64_t done = 0;
    while (!sourceEnded_ && done < frames) {
        // Set again on each pass, because a short read moves the place where the next frames go.
        for (int c = 0; c < info_.channels; ++c)
            at[c] = channels[c] + done;
        const int64_t got = source_.ReadPlanar(at, frames - done);
        sourceEnded_ = got <= 0;
        done += std::max<int64_t>(got, 0);
    }
    const int64_t silence = std::min(frames - done, tailLeft_);
    for (int c = 0; c < info_.channels; ++c)
        std::fill(channels[c] + done, channels[c] + done + silence, 0.0);
    tailLeft_ -= silence;
    return done + silence;
}

LeadTrimmingSink::LeadTrimmingSink(audio::AudioSink& sink, int channels, int64_t leadFrames)
    : sink_(sink), channels_(channels), leadLeft_(std::max<int64_t>(leadFrames, 0))
{
}

bool LeadTrimmingSink::Write(const double* interleaved, int64_t frames)
{
    // With a lead of 100 and blocks of 64, the first block is dropped whole; the second loses 36
    // frames and passes on 28.
    const int64_t dropped = std::min(frames, leadLeft_);
    leadLeft_ -= dropped;
    if (dropped == frames)
        return true;
    if (!sink_.Write(interleaved + dropped * channels_, frames - dropped))
        return false;
    kept_ += frames - dropped;
    return true;
}

bool LeadTrimmingSink::WritePlanar(const double* const* channels, int channelCount, int64_t frames)
{
    const int64_t dropped = std::min(frames, leadLeft_);
    leadLeft_ -= dropped;
    if (dropped == frames)
        return true;
    const double* at[audio::kMaxFileChannels];
    for (int c = 0; c < channelCount && c < audio::kMaxFileChannels; ++c)
        at[c] = channels[c] + dropped;
    if (!sink_.WritePlanar(at, channelCount, frames - dropped))
        return false;
    // Counted only after the sink has accepted the frames, so a failed write adds nothing.
    kept_ += frames - dropped;
    return true;
}

}  // namespace velmora::host::cli
