#pragma once

// One sample of each file format, and the plainest loops over interleaved
// frames built on them: the reference every faster route through a format
// must agree with bit for bit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/audio/frame_codec.h"
#include "host/audio/quantize.h"
#include "host/audio/sample_bytes.h"

namespace velmora::host::audio::sample_formats {

// One sample of each format: Decode gives the value and says whether it
// was not finite; Encode stores a value, integers through QuantizeSample.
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
using Float32 = FloatingPoint<float, uint32_t, 0x7F800000u>;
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

}  // namespace velmora::host::audio::sample_formats
