#pragma once

// Time alignment of a run's output with its input. The effect delays its
// output by the latency it reports; the host takes that many frames off the
// front of the output and feeds as many frames of silence after the input, so
// that the tail still held in the effect comes out and the output has the
// input's length.

#include <cstdint>
#include <memory>

#include "host/audio/audio_file.h"

namespace velmora::host::cli {

// The wrapped source's frames, then tailFrames frames of silence.
class SilenceTailSource final : public audio::AudioSource {
public:
    SilenceTailSource(audio::AudioSource& source, int64_t tailFrames);
    int64_t Read(double* out, int64_t frames) override;
    int64_t ReadPlanar(double* const* channels, int64_t frames) override;

private:
    audio::AudioSource& source_;
    int64_t tailLeft_;
    bool sourceEnded_ = false;
};

// Drops the first leadFrames frames written to it and passes the rest on.
class LeadTrimmingSink final : public audio::AudioSink {
public:
    LeadTrimmingSink(audio::AudioSink& sink, int channels, int64_t leadFrames);
    bool Write(const double* interleaved, int64_t frames) override;
    bool WritePlanar(const double* const* channels, int channelCount, int64_t frames) override;
    bool Finish() override { return sink_.Finish(); }
    // Frames that reached the wrapped sink.
    int64_t FramesKept() const { return kept_; }

private:
    audio::AudioSink& sink_;
    int64_t channels_;
    int64_t leadLeft_;
    int64_t kept_ = 0;
};

}  // namespace velmora::host::cli
