#include "host/audio/float32_frames.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::host::audio {

namespace {

constexpr uint32_t kExponentBits = 0x7F800000u;

float FloatAt(const uint8_t* at)
{
    float value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// An all-ones exponent is an infinity or a NaN.
bool IsNonFinite(const uint8_t* at)
{
    uint32_t bits;
    std::memcpy(&bits, at, sizeof bits);
    return (bits & kExponentBits) == kExponentBits;
}

size_t DecodePlain(const uint8_t* bytes, size_t frames, size_t width, double* const* out, bool replaceNonFinite)
{
    size_t nonFinite = 0;
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < width; ++c) {
            const uint8_t* at = bytes + 4 * (i * width + c);
            const bool notFinite = IsNonFinite(at);
            nonFinite += notFinite ? 1 : 0;
            out[c][i] = replaceNonFinite && notFinite ? 0.0 : static_cast<double>(FloatAt(at));
        }
    return nonFinite;
}

// Comparisons, not std::fmax: a NaN never wins, and no library call a sample.
double EncodePlainPeak(const double* const* channels, size_t width, size_t frames, uint8_t* bytes)
{
    double peak = 0.0;
    for (size_t i = 0; i < frames; ++i)
        for (size_t c = 0; c < width; ++c) {
            const double value = channels[c][i];
            const double magnitude = std::fabs(value);
            peak = magnitude > peak ? magnitude : peak;
            const auto stored = static_cast<float>(value);
            std::memcpy(bytes + 4 * (i * width + c), &stored, sizeof stored);
        }
    return peak;
}

#if defined(__SSE2__)

// The SSE2 kernels take two frames at a time, which gives each channel a
// pair of samples: one register of doubles. Every conversion is the one a
// single sample gets (cvtps2pd, cvtpd2ps), so that the bits are the same.

__m128 LoadFour(const uint8_t* at)
{
    return _mm_loadu_ps(reinterpret_cast<const float*>(at));
}

__m128 LoadTwo(const uint8_t* at)
{
    return _mm_castsi128_ps(_mm_loadu_si64(at));
}

__m128 LoadOne(const uint8_t* at)
{
    return _mm_castsi128_ps(_mm_loadu_si32(at));
}

// Lanes 0, 1 are a's two samples, lanes 2, 3 b's.
void StorePairs(__m128 pairs, double* a, double* b)
{
    _mm_storeu_pd(a, _mm_cvtps_pd(pairs));
    _mm_storeu_pd(b, _mm_cvtps_pd(_mm_movehl_ps(pairs, pairs)));
}

// All ones in the lanes that hold a NaN or an infinity.
__m128i NonFiniteLanes(__m128 words)
{
    const __m128i exponent = _mm_set1_epi32(static_cast<int>(kExponentBits));
    return _mm_cmpeq_epi32(_mm_and_si128(_mm_castps_si128(words), exponent), exponent);
}

// Channels kFirst.. of two frames into their arrays at frame i (four
// channels from one load a frame, then two, then one); returns the lanes that
// were not finite, for the caller to decode those frames again one sample at
// a time.
template <size_t kFirst, size_t kWidth>
__m128i DeinterleaveGroups(const uint8_t* first, const uint8_t* second, double* const* to, size_t i)
{
    constexpr size_t kLeft = kWidth - kFirst;
    const uint8_t* a = first + 4 * kFirst;
    const uint8_t* b = second + 4 * kFirst;
    if constexpr (kLeft >= 4) {
        const __m128 x = LoadFour(a);
        const __m128 y = LoadFour(b);
        StorePairs(_mm_unpacklo_ps(x, y), to[kFirst] + i, to[kFirst + 1] + i);
        StorePairs(_mm_unpackhi_ps(x, y), to[kFirst + 2] + i, to[kFirst + 3] + i);
        return _mm_or_si128(_mm_or_si128(NonFiniteLanes(x), NonFiniteLanes(y)),
                            DeinterleaveGroups<kFirst + 4, kWidth>(first, second, to, i));
    } else if constexpr (kLeft >= 2) {
        const __m128 pairs = _mm_unpacklo_ps(LoadTwo(a), LoadTwo(b));
        StorePairs(pairs, to[kFirst] + i, to[kFirst + 1] + i);
        return _mm_or_si128(NonFiniteLanes(pairs), DeinterleaveGroups<kFirst + 2, kWidth>(first, second, to, i));
    } else if constexpr (kLeft == 1) {
        const __m128 pair = _mm_unpacklo_ps(LoadOne(a), LoadOne(b));
        _mm_storeu_pd(to[kFirst] + i, _mm_cvtps_pd(pair));
        return NonFiniteLanes(pair);
    } else {
        return _mm_setzero_si128();
    }
}

// One channel is a plain run of samples: four a load, checked as DecodeLanes
// checks its steps.
size_t DecodeMono(const uint8_t* bytes, size_t frames, double* to, bool replaceNonFinite)
{
    size_t nonFinite = 0;
    size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128 four = LoadFour(bytes + 4 * i);
        StorePairs(four, to + i, to + i + 2);
        if (_mm_movemask_epi8(NonFiniteLanes(four)) != 0) [[unlikely]] {
            double* const run[1] = {to + i};
            nonFinite += DecodePlain(bytes + 4 * i, 4, 1, run, replaceNonFinite);
        }
    }
    double* const rest[1] = {to + i};
    return nonFinite + DecodePlain(bytes + 4 * i, frames - i, 1, rest, replaceNonFinite);
}

// Two frames a step; a step that met a NaN or an infinity is decoded again
// one sample at a time, which counts them and gives them as the policy says.
template <size_t kWidth>
size_t DecodeLanes(const uint8_t* bytes, size_t frames, double* const* out, bool replaceNonFinite)
{
    constexpr size_t kStride = 4 * kWidth;
    double* to[kWidth];
    for (size_t c = 0; c < kWidth; ++c)
        to[c] = out[c];
    size_t nonFinite = 0;
    size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        const uint8_t* first = bytes + kStride * i;
        const __m128i notFinite = DeinterleaveGroups<0, kWidth>(first, first + kStride, to, i);
        if (_mm_movemask_epi8(notFinite) != 0) [[unlikely]] {
            double* pair[kWidth];
            for (size_t c = 0; c < kWidth; ++c)
                pair[c] = to[c] + i;
            nonFinite += DecodePlain(first, 2, kWidth, pair, replaceNonFinite);
        }
    }
    for (size_t c = 0; c < kWidth; ++c)
        to[c] += i;
    return nonFinite + DecodePlain(bytes + kStride * i, frames - i, kWidth, to, replaceNonFinite);
}

// The running peak in two registers, even and odd channels apart, so that
// the comparisons of one pair of frames need not wait on one another.
// max(magnitude, peak) gives the peak back where the magnitude is a NaN, as
// the comparison sample by sample does.
struct PeakLanes {
    __m128d lanes[2] = {_mm_setzero_pd(), _mm_setzero_pd()};

    template <size_t kChannel>
    __m128d Take(__m128d pair)
    {
        lanes[kChannel % 2] = _mm_max_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), pair), lanes[kChannel % 2]);
        return pair;
    }
    double Largest() const
    {
        double values[2];
        _mm_storeu_pd(values, _mm_max_pd(lanes[0], lanes[1]));
        return values[1] > values[0] ? values[1] : values[0];
    }
};

template <size_t kChannel>
__m128 NarrowPair(const double* const* channels, size_t i, PeakLanes& peak)
{
    return _mm_cvtpd_ps(peak.Take<kChannel>(_mm_loadu_pd(channels[kChannel] + i)));
}

void StoreTwo(__m128 lanes, uint8_t* at)
{
    _mm_storeu_si64(at, _mm_castps_si128(lanes));
}

void StoreOne(__m128 lanes, uint8_t* at)
{
    _mm_storeu_si32(at, _mm_castps_si128(lanes));
}

// Channels kFirst.. at frame i into two frames' bytes, the mirror of
// DeinterleaveGroups.
template <size_t kFirst, size_t kWidth>
void InterleaveGroups(const double* const* channels, size_t i, uint8_t* first, uint8_t* second, PeakLanes& peak)
{
    constexpr size_t kLeft = kWidth - kFirst;
    uint8_t* a = first + 4 * kFirst;
    uint8_t* b = second + 4 * kFirst;
    if constexpr (kLeft >= 4) {
        const __m128 low =
            _mm_movelh_ps(NarrowPair<kFirst>(channels, i, peak), NarrowPair<kFirst + 1>(channels, i, peak));
        const __m128 high =
            _mm_movelh_ps(NarrowPair<kFirst + 2>(channels, i, peak), NarrowPair<kFirst + 3>(channels, i, peak));
        _mm_storeu_ps(reinterpret_cast<float*>(a), _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(reinterpret_cast<float*>(b), _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1)));
        InterleaveGroups<kFirst + 4, kWidth>(channels, i, first, second, peak);
    } else if constexpr (kLeft >= 2) {
        const __m128 both =
            _mm_movelh_ps(NarrowPair<kFirst>(channels, i, peak), NarrowPair<kFirst + 1>(channels, i, peak));
        StoreTwo(_mm_shuffle_ps(both, both, _MM_SHUFFLE(3, 1, 2, 0)), a);
        StoreTwo(_mm_shuffle_ps(both, both, _MM_SHUFFLE(2, 0, 3, 1)), b);
        InterleaveGroups<kFirst + 2, kWidth>(channels, i, first, second, peak);
    } else if constexpr (kLeft == 1) {
        const __m128 pair = NarrowPair<kFirst>(channels, i, peak);
        StoreOne(pair, a);
        StoreOne(_mm_shuffle_ps(pair, pair, _MM_SHUFFLE(1, 1, 1, 1)), b);
    }
}

double EncodeMonoPeak(const double* from, size_t frames, uint8_t* bytes)
{
    PeakLanes peak;
    size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128 low = _mm_cvtpd_ps(peak.Take<0>(_mm_loadu_pd(from + i)));
        const __m128 high = _mm_cvtpd_ps(peak.Take<1>(_mm_loadu_pd(from + i + 2)));
        _mm_storeu_ps(reinterpret_cast<float*>(bytes + 4 * i), _mm_movelh_ps(low, high));
    }
    const double lanesPeak = peak.Largest();
    const double* const rest[1] = {from + i};
    const double restPeak = EncodePlainPeak(rest, 1, frames - i, bytes + 4 * i);
    return restPeak > lanesPeak ? restPeak : lanesPeak;
}

template <size_t kWidth>
double EncodeLanesPeak(const double* const* channels, size_t frames, uint8_t* bytes)
{
    constexpr size_t kStride = 4 * kWidth;
    PeakLanes peak;
    size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        uint8_t* first = bytes + kStride * i;
        InterleaveGroups<0, kWidth>(channels, i, first, first + kStride, peak);
    }
    const double lanesPeak = peak.Largest();
    const double* rest[kWidth];
    for (size_t c = 0; c < kWidth; ++c)
        rest[c] = channels[c] + i;
    const double restPeak = EncodePlainPeak(rest, kWidth, frames - i, bytes + kStride * i);
    return restPeak > lanesPeak ? restPeak : lanesPeak;
}

#endif

}  // namespace

size_t DecodeFloat32Frames(const uint8_t* bytes, size_t frames, size_t width, double* const* out, bool replaceNonFinite)
{
#if defined(__SSE2__)
    switch (width) {
    case 1:
        return DecodeMono(bytes, frames, out[0], replaceNonFinite);
    case 2:
        return DecodeLanes<2>(bytes, frames, out, replaceNonFinite);
    case 3:
        return DecodeLanes<3>(bytes, frames, out, replaceNonFinite);
    case 4:
        return DecodeLanes<4>(bytes, frames, out, replaceNonFinite);
    case 5:
        return DecodeLanes<5>(bytes, frames, out, replaceNonFinite);
    case 6:
        return DecodeLanes<6>(bytes, frames, out, replaceNonFinite);
    default:
        break;
    }
#endif
    return DecodePlain(bytes, frames, width, out, replaceNonFinite);
}

double EncodeFloat32FramesPeak(const double* const* channels, size_t width, size_t frames, uint8_t* bytes)
{
#if defined(__SSE2__)
    switch (width) {
    case 1:
        return EncodeMonoPeak(channels[0], frames, bytes);
    case 2:
        return EncodeLanesPeak<2>(channels, frames, bytes);
    case 3:
        return EncodeLanesPeak<3>(channels, frames, bytes);
    case 4:
        return EncodeLanesPeak<4>(channels, frames, bytes);
    case 5:
        return EncodeLanesPeak<5>(channels, frames, bytes);
    case 6:
        return EncodeLanesPeak<6>(channels, frames, bytes);
    default:
        break;
    }
#endif
    return EncodePlainPeak(channels, width, frames, bytes);
}

}  // namespace velmora::host::audio
