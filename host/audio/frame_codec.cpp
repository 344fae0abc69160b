#include "host/audio/frame_codec.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "host/audio/float32_frames.h"
#include "host/audio/quantize.h"
#include "host/audio/sample_bytes.h"

namespace velmora::host::audio {

namespace {

// One sample of each format: Decode gives the value and says whether it
// was not finite; Encode stores a value as EncodeSamples does.
template <int Bytes, int64_t Scale>
struct Pcm {
    static constexpr size_t kBytes = Bytes;
    static constexpr double kScale = static_cast<double>(Scale);
    static int Decode(const uint8_t* at, double* out)
    {
        *out = SignedFromBytes(at, Bytes) / kScale;
        return 0;
    }
    static void Encode(double value, uint8_t* at) { BytesFromSigned(QuantizeSample(value, kScale), Bytes, at); }
};

template <typename Float, typename Bits, Bits kExponent>
struct FloatingPoint {
    static constexpr size_t kBytes = sizeof(Float);
    static int Decode(const uint8_t* at, double* out)
    {
        Bits bits;
        std::memcpy(&bits, at, sizeof bits);
        Float value;
        std::memcpy(&value, &bits, sizeof value);
        *out = static_cast<double>(value);
        // An all-ones exponent is an infinity or a NaN.
        return (bits & kExponent) == kExponent ? 1 : 0;
    }
    static void Encode(double value, uint8_t* at)
    {
        const auto stored = static_cast<Float>(value);
        std::memcpy(at, &stored, sizeof stored);
    }
};

using Pcm16 = Pcm<2, 32768>;
using Pcm24 = Pcm<3, 8388608>;
using Pcm32 = Pcm<4, 2147483648LL>;
using Float64 = FloatingPoint<double, uint64_t, 0x7FF0000000000000ull>;

template <class Format, NonFinite kPolicy>
int DecodeOne(const uint8_t* at, double* out)
{
    const int nonFinite = Format::Decode(at, out);
    if (kPolicy == NonFinite::kReplace && nonFinite != 0)
        *out = 0.0;
    return nonFinite;
}

// Comparisons, not std::fmax: a NaN never wins, and no library call a sample.
template <class Format>
void EncodeMeasured(double value, uint8_t* at, double& peak)
{
    const double magnitude = std::fabs(value);
    peak = magnitude > peak ? magnitude : peak;
    Format::Encode(value, at);
}

// A fixed channel count, spelled out as one statement a channel, keeps
// every channel's array in a register.
template <class Format, NonFinite kPolicy, size_t... Channel>
int64_t DecodeFixed(const uint8_t* bytes, size_t frames, double* const* out, std::index_sequence<Channel...>)
{
    constexpr size_t kWidth = sizeof...(Channel);
    double* const to[kWidth] = {out[Channel]...};
    int64_t nonFinite = 0;
    for (size_t i = 0; i < frames; ++i) {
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
    double peak[kWidth] = {};
    for (size_t i = 0; i < frames; ++i) {
        uint8_t* frame = bytes + i * kWidth * Format::kBytes;
        (EncodeMeasured<Format>(from[Channel][i], frame + Channel * Format::kBytes, peak[Channel]), ...);
    }
    double largest = 0.0;
    for (const double channelPeak : peak)
        largest = channelPeak > largest ? channelPeak : largest;
    return largest;
}

template <class Format, NonFinite kPolicy>
int64_t DecodeAnyWidth(const uint8_t* bytes, size_t frames, size_t width, double* const* out)
{
    int64_t nonFinite = 0;
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < width; ++c)
            nonFinite += DecodeOne<Format, kPolicy>(bytes + (i * width + c) * Format::kBytes, out[c] + i);
    return nonFinite;
}

template <class Format>
double EncodeAnyWidth(const double* const* channels, size_t width, size_t frames, uint8_t* bytes)
{
    double peak = 0.0;
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < width; ++c)
            EncodeMeasured<Format>(channels[c][i], bytes + (i * width + c) * Format::kBytes, peak);
    return peak;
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
    default:
        return DecodeAnyWidth<Format, kPolicy>(bytes, frames, width, out);
    }
}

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
        return static_cast<int64_t>(DecodeFloat32Frames(bytes, frames, channels, out, kPolicy == NonFinite::kReplace));
    case SampleFormat::kFloat64:
        return DecodeWidth<Float64, kPolicy>(bytes, frames, channels, out);
    }
    return 0;
}

}  // namespace

int64_t DecodeFrames(const uint8_t* bytes, SampleFormat format, size_t frames, size_t channels, double* const* out,
                     NonFinite policy)
{
    return policy == NonFinite::kReplace ? DecodeFormat<NonFinite::kReplace>(bytes, format, frames, channels, out)
                                         : DecodeFormat<NonFinite::kKeep>(bytes, format, frames, channels, out);
}

double EncodeFramesPeak(const double* const* channels, size_t channelCount, size_t frames, SampleFormat format,
                        uint8_t* bytes)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return Encode<Pcm16>(channels, channelCount, frames, bytes);
    case SampleFormat::kPcm24:
        return Encode<Pcm24>(channels, channelCount, frames, bytes);
    case SampleFormat::kPcm32:
        return Encode<Pcm32>(channels, channelCount, frames, bytes);
    case SampleFormat::kFloat32:
        return EncodeFloat32FramesPeak(channels, channelCount, frames, bytes);
    case SampleFormat::kFloat64:
        return Encode<Float64>(channels, channelCount, frames, bytes);
    }
    return 0.0;
}

}  // namespace velmora::host::audio
