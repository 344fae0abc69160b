/*
 * Converts flat runs of samples between file bytes and doubles, and gives each sample format its
 * byte size and its name. Float64 runs are copied whole, while the other formats go through the
 * frame codec. Parsing a name goes back through the naming function, so the two directions cannot
 * disagree.
 */
#include "host/audio/sample_codec.h"

#include <cstring>

#include "host/audio/frame_codec.h"

namespace velmora::host::audio {

int BytesPerSample(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return 2;
    case SampleFormat::kPcm24:
        return 3;
    case SampleFormat::kPcm32:
        return 4;
    case SampleFormat::kFloat32:
        return 4;
    case SampleFormat::kFloat64:
        return 8;
    }
    return 0;
}

const char* SampleFormatName(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return "pcm16";
    case SampleFormat::kPcm24:
        return "pcm24";
    case SampleFormat::kPcm32:
        return "pcm32";
    case SampleFormat::kFloat32:
        return "float32";
    case SampleFormat::kFloat64:
        return "float64";
    }
    return "?";
}

bool ParseSampleFormat(const std::string& name, SampleFormat* format)
{
    // Matching is exact, so "PCM16" fails, and on failure *format keeps its old value. A format
    // left out of this list could be named but not parsed.
    for (SampleFormat candidate : {SampleFormat::kPcm16, SampleFormat::kPcm24, SampleFormat::kPcm32,
                                   SampleFormat::kFloat32, SampleFormat::kFloat64})
        if (name == SampleFormatName(candidate)) {
            *format = candidate;
            return true;
        }
    return false;
}

// A run of interleaved samples is the frames of one channel to the frame
// codec; float64 is a copy.
void DecodeSamples(const uint8_t* bytes, SampleFormat format, size_t count, double* out)
{
    if (format == SampleFormat::kFloat64) {
        std::memcpy(out, bytes, count * sizeof(double));
        return;
    }
    // 100 stereo frames come here as a count of 200. kKeep lets NaN and infinity through, and the
    // returned tally is dropped.
    double* const run[1] = {out};
    DecodeFrames(bytes, format, count, 1, run, NonFinite::kKeep);
}

void EncodeSamples(const double* samples, size_t count, SampleFormat format, uint8_t* bytes)
{
    if (format == SampleFormat::kFloat64) {
        std::memcpy(bytes, samples, count * sizeof(double));
        return;
    }
    const double* const run[1] = {samples};
    EncodeFramesPeak(run, 1, count, format, bytes);
}

}  // namespace velmora::host::audio
