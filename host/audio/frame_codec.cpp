/*
 * Converts between interleaved sample bytes and one double array per channel, counting non-finite
 * samples on decode and tracking the peak on encode. Both entry points first offer the work to the
 * SSE2 kernels, where the target has them and LanesTake accepts the format and width. Otherwise
 * the format, the decode policy and widths one to six are turned from run-time values into
 * template arguments, so that the fixed loops need not choose again for each sample. Other widths
 * go to the any-width loops. Nothing is kept between calls.
 */
#include "host/audio/frame_codec.h"

#include <utility>

#include "host/audio/sample_formats.h"

#if defined(__SSE2__)
#include "host/audio/frame_lanes.h"
#endif

namespace velmora::host::audio {

namespace {

using sample_formats::DecodeAnyWidth;
using sample_formats::DecodeOne;
using sample_formats::EncodeAnyWidth;
using sample_formats::EncodeMeasured;
using sample_formats::Float32;
using sample_formats::Float64;
using sample_formats::Pcm16;
using sample_formats::Pcm24;
using sample_formats::Pcm32;

// A fixed channel count, spelled out as one statement a channel, keeps
// every channel's array in a register.
template <class Format, NonFinite kPolicy, size_t... Channel>
int64_t DecodeFixed(const uint8_t* bytes, size_t frames, double* const* out, std::index_sequence<Channel...>)
{
    constexpr size_t kWidth = sizeof...(Channel);
    double* const to[kWidth] = {out[Channel]...};
    int64_t nonFinite = 0;
    for (size_t i = 0; i < frames; ++i) {
        // With two-byte stereo samples, frame 3 starts at byte 12 and its second channel at byte
        // 14. The fold below runs in channel order.
        const uint8_t* frame = bytes + i * kWidth * Format::kBytes;
        ((nonFinite += DecodeOne<Format, kPolicy>(frame + Channel * Format::kBytes, to[Channel] + i)), ...);
    }
    return nonFinite;
}

template <class Format, size_t... Channel>
double EncodeFixed(const double* const* channels, size_t frames, uint8_t* bytes, std::index_sequence<Channel...>)
{
    constexpr size_t kWidth = sizeof...(Channel);
    const double* const from[kWidth] = {channels[Channel]...};
    // One running peak a channel, so that no channel's comparison waits on another's; they are
    // merged after the loop.
    double peak[kWidth] = {};
    for (size_t i = 0; i < frames; ++i) {
        uint8_t* frame = bytes + i * kWidth * Format::kBytes;
        (EncodeMeasured<Format>(from[Channel][i], frame + Channel * Format::kBytes, peak[Channel]), ...);
    }
    // With no frames every channel's peak is still 0, and so is the result.
    double largest = 0.0;
    for (const double channelPeak : peak)
        largest = channelPeak > largest ? channelPeak : largest;
    return largest;
}

template <class Format, NonFinite kPolicy>
int64_t DecodeWidth(const uint8_t* bytes, size_t frames, size_t width, double* const* out)
{
    switch (width) {
    case 1:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<1>());
    case 2:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<2>());
    case 3:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<3>());
    case 4:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<4>());
    case 5:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<5>());
    case 6:
        return DecodeFixed<Format, kPolicy>(bytes, frames, out, std::make_index_sequence<6>());
    // No unrolled loop exists for this width, so it stays a run-time argument.
    default:
        return DecodeAnyWidth<Format, kPolicy>(bytes, frames, width, out);
    }
}

// The counterpart of DecodeWidth, without a policy: replacing a NaN or an infinity is a choice
// only the decode offers.
template <class Format>
double Encode(const double* const* channels, size_t width, size_t frames, uint8_t* bytes)
{
    switch (width) {
    case 1:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<1>());
    case 2:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<2>());
    case 3:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<3>());
    case 4:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<4>());
    case 5:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<5>());
    case 6:
        return EncodeFixed<Format>(channels, frames, bytes, std::make_index_sequence<6>());
    default:
        return EncodeAnyWidth<Format>(channels, width, frames, bytes);
    }
}

// Five formats, two policies and six fixed widths make sixty unrolled decode loops; a new format
// adds twelve more.
template <NonFinite kPolicy>
int64_t DecodeFormat(const uint8_t* bytes, SampleFormat format, size_t frames, size_t channels, double* const* out)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return DecodeWidth<Pcm16, kPolicy>(bytes, frames, channels, out);
    case SampleFormat::kPcm24:
        return DecodeWidth<Pcm24, kPolicy>(bytes, frames, channels, out);
    case SampleFormat::kPcm32:
        return DecodeWidth<Pcm32, kPolicy>(bytes, frames, channels, out);
    case SampleFormat::kFloat32:
        return DecodeWidth<Float32, kPolicy>(bytes, frames, channels, out);
    case SampleFormat::kFloat64:
        return DecodeWidth<Float64, kPolicy>(bytes, frames, channels, out);
    }
    // Reached only when format matches no case; out is then left unwritten. Without a default
    // label, compilers can warn when an enumerator has no case.
    return 0;
}

}  // namespace

int64_t DecodeFrames(const uint8_t* bytes, SampleFormat format, size_t frames, size_t channels, double* const* out,
                     NonFinite policy)
{
#if defined(__SSE2__)
    // The check must come first: for a width above six or for kFloat64, DecodeFramesInLanes
    // returns 0 without writing to out, which looks the same as a decode that met only finite
    // samples.
    if (LanesTake(format, channels))
        return DecodeFramesInLanes(bytes, format, frames, channels, out, policy);
#endif
    // The policy is tested once a call here, not once a sample in the loops.
    return policy == NonFinite::kReplace ? DecodeFormat<NonFinite::kReplace>(bytes, format, frames, channels, out)
                                         : DecodeFormat<NonFinite::kKeep>(bytes, format, frames, channels, out);
}

double EncodeFramesPeak(const double* const* channels, size_t channelCount, size_t frames, SampleFormat format,
                        uint8_t* bytes)
{
#if defined(__SSE2__)
    // The same condition as in decoding: without it, kFloat64 frames would leave bytes unwritten
    // and return a peak of 0.
    if (LanesTake(format, channelCount))
        return EncodeFramesPeakInLanes(channels, channelCount, frames, format, bytes);
#endif
    switch (format) {
    case SampleFormat::kPcm16:
        return Encode<Pcm16>(channels, channelCount, frames, bytes);
    case SampleFormat::kPcm24:
        return Encode<Pcm24>(channels, channelCount, frames, bytes);
    case SampleFormat::kPcm32:
        return Encode<Pcm32>(channels, channelCount, frames, bytes);
    case SampleFormat::kFloat32:
        return Encode<Float32>(channels, channelCount, frames, bytes);
    case SampleFormat::kFloat64:
        return Encode<Float64>(channels, channelCount, frames, bytes);
    }
    // Nothing was encoded for a format without a case, and the 0 returned is also the peak of
    // silence.
    return 0.0;
}

}  // namespace velmora::host::audio
