#pragma once

// Audio files as the host tool reads and writes them: interleaved frames of
// doubles at full scale 1.0, whatever the file stores. WAV is ours on every
// target; other containers go through libsndfile where the build has it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/audio/clip_counter.h"

namespace velmora::host::audio {

enum class SampleFormat { kPcm16, kPcm24, kPcm32, kFloat32, kFloat64 };

inline constexpr int kMaxFileChannels = 32;

struct AudioFileInfo {
    int channels = 0;
    int32_t sampleRate = 0;
    int64_t frames = 0;  // frames the source holds; a sink counts what it wrote
    SampleFormat format = SampleFormat::kFloat32;
};

int BytesPerSample(SampleFormat format);
const char* SampleFormatName(SampleFormat format);
// "pcm16", "pcm24", "pcm32", "float32", "float64"; false for anything else.
bool ParseSampleFormat(const std::string& name, SampleFormat* format);

class AudioSource {
public:
    virtual ~AudioSource() = default;
    const AudioFileInfo& Info() const { return info_; }
    // Up to frames interleaved frames into out; returns how many were read
    // (0 at the end or on a read error).
    virtual int64_t Read(double* out, int64_t frames) = 0;
    // The same with each channel in an array of its own (channels[c] takes
    // up to frames values), for a consumer that keeps channels apart. A
    // source that can decode straight into them overrides this; by default
    // the frames go through Read and are dealt out.
    virtual int64_t ReadPlanar(double* const* channels, int64_t frames);
    // The same with every NaN or infinity given as 0 and counted into
    // *nonFinite. A source that decodes floating-point samples itself does
    // both in its decoding pass; by default each piece read goes through one
    // more pass while it is still in the cache.
    virtual int64_t ReadPlanarFinite(double* const* channels, int64_t frames, int64_t* nonFinite);
    // Empty while every read succeeded; otherwise why the frames stopped
    // early: a read error, or a file that ends before its header says.
    const std::string& ReadError() const { return readError_; }

protected:
    AudioFileInfo info_;
    std::string readError_;

private:
    std::vector<double> planarScratch_;
};

class AudioSink {
public:
    virtual ~AudioSink() = default;
    // False when the file could not take the frames.
    virtual bool Write(const double* interleaved, int64_t frames) = 0;
    // The same from one array per channel (channelCount of them, frames
    // values each); by default gathered into frames and given to Write.
    virtual bool WritePlanar(const double* const* channels, int channelCount, int64_t frames);
    // Completes the header; false when the file could not be finished.
    virtual bool Finish() = 0;
    // Samples written so far that saturated in an integer file, and the
    // largest magnitude written (full scale 1.0).
    int64_t ClippedSamples() const { return clips_.Clipped(); }
    double PeakLevel() const { return clips_.Peak(); }

protected:
    ClipCounter clips_;

private:
    std::vector<double> planarScratch_;
};

// The sample format a file of this name stores when given samples of the
// requested format: FLAC holds integers of at most 24 bits, so 32-bit and
// floating-point samples become 24-bit ones there; every other container
// keeps the request.
SampleFormat StoredSampleFormat(const std::string& path, SampleFormat requested);

// Null with a reason in *error when the file cannot be read.
std::unique_ptr<AudioSource> OpenAudioSource(const std::string& path, std::string* error);
// The container follows the extension of typeName, or of path when typeName
// is empty (".wav" is always ours), so that a temporary file can be written
// as the file it will become.
std::unique_ptr<AudioSink> CreateAudioSink(const std::string& path, const AudioFileInfo& info, std::string* error,
                                           const std::string& typeName = "");

}  // namespace velmora::host::audio
