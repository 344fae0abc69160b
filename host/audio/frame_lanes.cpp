#include "host/audio/frame_lanes.h"

#include <emmintrin.h>

#include <cstring>

#include "host/audio/sample_formats.h"

namespace velmora::host::audio {

namespace {

// 1, 2 or 4 consecutive 32-bit words of a frame into lanes 0.. and back.
template <size_t kCount>
__m128i LoadWords(const uint8_t* at)
{
    if constexpr (kCount == 4)
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    else if constexpr (kCount == 2)
        return _mm_loadu_si64(at);
    else
        return _mm_loadu_si32(at);
}

template <size_t kCount>
void StoreWords(__m128i lanes, uint8_t* at)
{
    if constexpr (kCount == 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), lanes);
    else if constexpr (kCount == 2)
        _mm_storeu_si64(at, lanes);
    else
        _mm_storeu_si32(at, lanes);
}

// How a format's samples become one 32-bit lane each and back: Load<n>
// reads n consecutive samples of a frame into lanes 0..n-1 (n = 1, 2, 4),
// Widen gives lanes 0 and 1 as doubles, NonFinite marks the lanes that hold
// a NaN or an infinity, Narrow gives a pair of doubles as the lanes 0 and 1
// to store, Store<n> writes lanes 0..n-1. Every conversion is the one the
// plain loop makes of a single sample.
struct Float32Lanes {
    using Sample = sample_formats::Float32;
    template <size_t kCount>
    static __m128i Load(const uint8_t* at)
    {
        return LoadWords<kCount>(at);
    }
    static __m128d Widen(__m128i lanes) { return _mm_cvtps_pd(_mm_castsi128_ps(lanes)); }
    static __m128i NonFinite(__m128i lanes)
    {
        const __m128i exponent = _mm_set1_epi32(0x7F800000);
        return _mm_cmpeq_epi32(_mm_and_si128(lanes, exponent), exponent);
    }
    static __m128i Narrow(__m128d pair) { return _mm_castps_si128(_mm_cvtpd_ps(pair)); }
    template <size_t kCount>
    static void Store(__m128i lanes, uint8_t* at)
    {
        StoreWords<kCount>(lanes, at);
    }
};

template <int kBytes>
__m128 MovedUp(__m128i packed)
{
    return _mm_castsi128_ps(_mm_slli_si128(packed, kBytes));
}

// Four 24-bit samples in bytes 0..11 to four sign-extended lanes: sample k
// moved up by k + 1 bytes into the top three bytes of lane k, the lanes
// gathered, and shifted down with their sign.
__m128i Signed24Lanes(__m128i packed)
{
    const __m128 first = _mm_shuffle_ps(MovedUp<1>(packed), MovedUp<2>(packed), _MM_SHUFFLE(1, 1, 0, 0));
    const __m128 second = _mm_shuffle_ps(MovedUp<3>(packed), MovedUp<4>(packed), _MM_SHUFFLE(3, 3, 2, 2));
    return _mm_srai_epi32(_mm_castps_si128(_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0))), 8);
}

// Integers are exact as doubles and their scale is a power of two, so that
// widening and multiplying by 1 / scale gives the plain loop's quotient.
// Narrowing clamps the scaled value to the integer range before rounding it
// as the processor rounds (to nearest, as nearbyint in the default mode):
// with integer bounds the clamp and the rounding commute, which is
// QuantizeSample's saturation; a NaN is made 0 first.
template <class Pcm>
struct PcmLanes {
    using Sample = Pcm;
    static __m128d Widen(__m128i lanes) { return _mm_mul_pd(_mm_cvtepi32_pd(lanes), _mm_set1_pd(1.0 / Pcm::kScale)); }
    static __m128i NonFinite(__m128i) { return _mm_setzero_si128(); }
    static __m128i Narrow(__m128d pair)
    {
        const __m128d scaled = _mm_mul_pd(pair, _mm_set1_pd(Pcm::kScale));
        const __m128d number = _mm_and_pd(scaled, _mm_cmpord_pd(scaled, scaled));
        const __m128d clamped =
            _mm_min_pd(_mm_max_pd(number, _mm_set1_pd(-Pcm::kScale)), _mm_set1_pd(Pcm::kScale - 1.0));
        return _mm_cvtpd_epi32(clamped);
    }
    template <size_t kCount>
    static __m128i Load(const uint8_t* at)
    {
        if constexpr (Pcm::kBytes == 4) {
            return LoadWords<kCount>(at);
        } else if constexpr (Pcm::kBytes == 2 && kCount > 1) {
            // Each 16-bit sample doubled into a 32-bit lane, then shifted
            // down with its sign.
            const __m128i halves = kCount == 4 ? _mm_loadu_si64(at) : _mm_loadu_si32(at);
            return _mm_srai_epi32(_mm_unpacklo_epi16(halves, halves), 16);
        } else if constexpr (Pcm::kBytes == 3 && kCount == 4) {
            return Signed24Lanes(_mm_or_si128(_mm_loadu_si64(at), _mm_slli_si128(_mm_loadu_si32(at + 8), 8)));
        } else {
            const auto sample = [at](size_t k) {
                return k < kCount ? SignedFromBytes(at + Pcm::kBytes * k, static_cast<int>(Pcm::kBytes)) : 0;
            };
            return _mm_setr_epi32(sample(0), sample(1), sample(2), sample(3));
        }
    }
    template <size_t kCount>
    static void Store(__m128i lanes, uint8_t* at)
    {
        if constexpr (Pcm::kBytes == 4) {
            StoreWords<kCount>(lanes, at);
        } else if constexpr (Pcm::kBytes == 2 && kCount > 1) {
            // In range already, so that packing saturates nothing.
            const __m128i halves = _mm_packs_epi32(lanes, lanes);
            if constexpr (kCount == 4)
                _mm_storeu_si64(at, halves);
            else
                _mm_storeu_si32(at, halves);
        } else {
            for (size_t k = 0; k < kCount; ++k) {
                BytesFromSigned(_mm_cvtsi128_si32(lanes), static_cast<int>(Pcm::kBytes), at + Pcm::kBytes * k);
                lanes = _mm_srli_si128(lanes, 4);
            }
        }
    }
};

// Lanes 0, 1 are a's two samples, lanes 2, 3 b's.
template <class Lanes>
void StorePairs(__m128i pairs, double* a, double* b)
{
    _mm_storeu_pd(a, Lanes::Widen(pairs));
    _mm_storeu_pd(b, Lanes::Widen(_mm_unpackhi_epi64(pairs, pairs)));
}

// Channels kFirst.. of two frames into their arrays at frame i (four
// channels from one load a frame, then two, then one); returns the lanes that
// were not finite, for the caller to decode those frames again one sample at
// a time.
// Inlined always: a step is a few instructions a channel, and a call a step
// would cost as much again.
template <class Lanes, size_t kFirst, size_t kWidth>
[[gnu::always_inline]] inline __m128i DeinterleaveGroups(const uint8_t* first, const uint8_t* second, double* const* to,
                                                         size_t i)
{
    constexpr size_t kLeft = kWidth - kFirst;
    const uint8_t* a = first + Lanes::Sample::kBytes * kFirst;
    const uint8_t* b = second + Lanes::Sample::kBytes * kFirst;
    if constexpr (kLeft >= 4) {
        const __m128i x = Lanes::template Load<4>(a);
        const __m128i y = Lanes::template Load<4>(b);
        StorePairs<Lanes>(_mm_unpacklo_epi32(x, y), to[kFirst] + i, to[kFirst + 1] + i);
        StorePairs<Lanes>(_mm_unpackhi_epi32(x, y), to[kFirst + 2] + i, to[kFirst + 3] + i);
        return _mm_or_si128(_mm_or_si128(Lanes::NonFinite(x), Lanes::NonFinite(y)),
                            DeinterleaveGroups<Lanes, kFirst + 4, kWidth>(first, second, to, i));
    } else if constexpr (kWidth == 2) {
        // Two stereo frames are four samples in a row: one load.
        const __m128i pairs = _mm_shuffle_epi32(Lanes::template Load<4>(first), _MM_SHUFFLE(3, 1, 2, 0));
        StorePairs<Lanes>(pairs, to[0] + i, to[1] + i);
        return Lanes::NonFinite(pairs);
    } else if constexpr (kLeft >= 2) {
        const __m128i pairs = _mm_unpacklo_epi32(Lanes::template Load<2>(a), Lanes::template Load<2>(b));
        StorePairs<Lanes>(pairs, to[kFirst] + i, to[kFirst + 1] + i);
        return _mm_or_si128(Lanes::NonFinite(pairs),
                            DeinterleaveGroups<Lanes, kFirst + 2, kWidth>(first, second, to, i));
    } else if constexpr (kLeft == 1) {
        const __m128i pair = _mm_unpacklo_epi32(Lanes::template Load<1>(a), Lanes::template Load<1>(b));
        _mm_storeu_pd(to[kFirst] + i, Lanes::Widen(pair));
        return Lanes::NonFinite(pair);
    } else {
        return _mm_setzero_si128();
    }
}

// Two frames a step; a step that met a NaN or an infinity is decoded again
// by the plain loop, which counts them and gives them as the policy says.
template <class Lanes, NonFinite kPolicy, size_t kWidth>
int64_t DecodeLanes(const uint8_t* bytes, size_t frames, double* const* out)
{
    using Sample = typename Lanes::Sample;
    constexpr size_t kStride = Sample::kBytes * kWidth;
    double* to[kWidth];
    for (size_t c = 0; c < kWidth; ++c)
        to[c] = out[c];
    int64_t nonFinite = 0;
    size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        const uint8_t* first = bytes + kStride * i;
        const __m128i notFinite = DeinterleaveGroups<Lanes, 0, kWidth>(first, first + kStride, to, i);
        if (_mm_movemask_epi8(notFinite) != 0) [[unlikely]] {
            double* step[kWidth];
            for (size_t c = 0; c < kWidth; ++c)
                step[c] = to[c] + i;
            nonFinite += sample_formats::DecodeAnyWidth<Sample, kPolicy>(first, 2, kWidth, step);
        }
    }
    for (size_t c = 0; c < kWidth; ++c)
        to[c] += i;
    return nonFinite + sample_formats::DecodeAnyWidth<Sample, kPolicy>(bytes + kStride * i, frames - i, kWidth, to);
}

// One channel is a plain run of samples: four a step, checked as
// DecodeLanes checks its steps.
template <class Lanes, NonFinite kPolicy>
int64_t DecodeMono(const uint8_t* bytes, size_t frames, double* to)
{
    using Sample = typename Lanes::Sample;
    int64_t nonFinite = 0;
    size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128i four = Lanes::template Load<4>(bytes + Sample::kBytes * i);
        StorePairs<Lanes>(four, to + i, to + i + 2);
        if (_mm_movemask_epi8(Lanes::NonFinite(four)) != 0) [[unlikely]] {
            double* const step[1] = {to + i};
            nonFinite += sample_formats::DecodeAnyWidth<Sample, kPolicy>(bytes + Sample::kBytes * i, 4, 1, step);
        }
    }
    double* const rest[1] = {to + i};
    return nonFinite + sample_formats::DecodeAnyWidth<Sample, kPolicy>(bytes + Sample::kBytes * i, frames - i, 1, rest);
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

template <class Lanes, size_t kChannel>
__m128i NarrowPair(const double* const* channels, size_t i, PeakLanes& peak)
{
    return Lanes::Narrow(peak.Take<kChannel>(_mm_loadu_pd(channels[kChannel] + i)));
}

// Lanes 0, 2 of each of low and high, then lanes 1, 3: a frame each.
__m128i EvenLanes(__m128i low, __m128i high)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
}

__m128i OddLanes(__m128i low, __m128i high)
{
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(low), _mm_castsi128_ps(high), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Channels kFirst.. at frame i into two frames' bytes, the mirror of
// DeinterleaveGroups.
template <class Lanes, size_t kFirst, size_t kWidth>
[[gnu::always_inline]] inline void InterleaveGroups(const double* const* channels, size_t i, uint8_t* first,
                                                    uint8_t* second, PeakLanes& peak)
{
    constexpr size_t kLeft = kWidth - kFirst;
    uint8_t* a = first + Lanes::Sample::kBytes * kFirst;
    uint8_t* b = second + Lanes::Sample::kBytes * kFirst;
    if constexpr (kLeft >= 4) {
        const __m128i low = _mm_unpacklo_epi64(NarrowPair<Lanes, kFirst>(channels, i, peak),
                                               NarrowPair<Lanes, kFirst + 1>(channels, i, peak));
        const __m128i high = _mm_unpacklo_epi64(NarrowPair<Lanes, kFirst + 2>(channels, i, peak),
                                                NarrowPair<Lanes, kFirst + 3>(channels, i, peak));
        Lanes::template Store<4>(EvenLanes(low, high), a);
        Lanes::template Store<4>(OddLanes(low, high), b);
        InterleaveGroups<Lanes, kFirst + 4, kWidth>(channels, i, first, second, peak);
    } else if constexpr (kWidth == 2) {
        const __m128i both =
            _mm_unpacklo_epi64(NarrowPair<Lanes, 0>(channels, i, peak), NarrowPair<Lanes, 1>(channels, i, peak));
        Lanes::template Store<4>(_mm_shuffle_epi32(both, _MM_SHUFFLE(3, 1, 2, 0)), first);
    } else if constexpr (kLeft >= 2) {
        const __m128i both = _mm_unpacklo_epi64(NarrowPair<Lanes, kFirst>(channels, i, peak),
                                                NarrowPair<Lanes, kFirst + 1>(channels, i, peak));
        Lanes::template Store<2>(EvenLanes(both, both), a);
        Lanes::template Store<2>(OddLanes(both, both), b);
        InterleaveGroups<Lanes, kFirst + 2, kWidth>(channels, i, first, second, peak);
    } else if constexpr (kLeft == 1) {
        const __m128i pair = NarrowPair<Lanes, kFirst>(channels, i, peak);
        Lanes::template Store<1>(pair, a);
        Lanes::template Store<1>(_mm_shuffle_epi32(pair, _MM_SHUFFLE(1, 1, 1, 1)), b);
    }
}

template <class Lanes, size_t kWidth>
double EncodeLanes(const double* const* channels, size_t frames, uint8_t* bytes)
{
    using Sample = typename Lanes::Sample;
    constexpr size_t kStride = Sample::kBytes * kWidth;
    PeakLanes peak;
    size_t i = 0;
    for (; i + 2 <= frames; i += 2) {
        uint8_t* first = bytes + kStride * i;
        InterleaveGroups<Lanes, 0, kWidth>(channels, i, first, first + kStride, peak);
    }
    const double* rest[kWidth];
    for (size_t c = 0; c < kWidth; ++c)
        rest[c] = channels[c] + i;
    const double lanesPeak = peak.Largest();
    const double restPeak = sample_formats::EncodeAnyWidth<Sample>(rest, kWidth, frames - i, bytes + kStride * i);
    return restPeak > lanesPeak ? restPeak : lanesPeak;
}

template <class Lanes>
double EncodeMono(const double* from, size_t frames, uint8_t* bytes)
{
    using Sample = typename Lanes::Sample;
    PeakLanes peak;
    size_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        const __m128i low = Lanes::Narrow(peak.Take<0>(_mm_loadu_pd(from + i)));
        const __m128i high = Lanes::Narrow(peak.Take<1>(_mm_loadu_pd(from + i + 2)));
        Lanes::template Store<4>(_mm_unpacklo_epi64(low, high), bytes + Sample::kBytes * i);
    }
    const double* const rest[1] = {from + i};
    const double lanesPeak = peak.Largest();
    const double restPeak = sample_formats::EncodeAnyWidth<Sample>(rest, 1, frames - i, bytes + Sample::kBytes * i);
    return restPeak > lanesPeak ? restPeak : lanesPeak;
}

template <class Lanes, NonFinite kPolicy>
int64_t DecodeWidthInLanes(const uint8_t* bytes, size_t frames, size_t width, double* const* out)
{
    switch (width) {
    case 1:
        return DecodeMono<Lanes, kPolicy>(bytes, frames, out[0]);
    case 2:
        return DecodeLanes<Lanes, kPolicy, 2>(bytes, frames, out);
    case 3:
        return DecodeLanes<Lanes, kPolicy, 3>(bytes, frames, out);
    case 4:
        return DecodeLanes<Lanes, kPolicy, 4>(bytes, frames, out);
    case 5:
        return DecodeLanes<Lanes, kPolicy, 5>(bytes, frames, out);
    case 6:
        return DecodeLanes<Lanes, kPolicy, 6>(bytes, frames, out);
    default:
        return 0;
    }
}

template <class Lanes>
double EncodeWidthInLanes(const double* const* channels, size_t width, size_t frames, uint8_t* bytes)
{
    switch (width) {
    case 1:
        return EncodeMono<Lanes>(channels[0], frames, bytes);
    case 2:
        return EncodeLanes<Lanes, 2>(channels, frames, bytes);
    case 3:
        return EncodeLanes<Lanes, 3>(channels, frames, bytes);
    case 4:
        return EncodeLanes<Lanes, 4>(channels, frames, bytes);
    case 5:
        return EncodeLanes<Lanes, 5>(channels, frames, bytes);
    case 6:
        return EncodeLanes<Lanes, 6>(channels, frames, bytes);
    default:
        return 0.0;
    }
}

using Pcm16Lanes = PcmLanes<sample_formats::Pcm16>;
using Pcm24Lanes = PcmLanes<sample_formats::Pcm24>;
using Pcm32Lanes = PcmLanes<sample_formats::Pcm32>;

// Integer samples are never a NaN: one policy serves them.
template <NonFinite kPolicy>
int64_t DecodeFormatInLanes(const uint8_t* bytes, SampleFormat format, size_t frames, size_t width, double* const* out)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return DecodeWidthInLanes<Pcm16Lanes, NonFinite::kKeep>(bytes, frames, width, out);
    case SampleFormat::kPcm24:
        return DecodeWidthInLanes<Pcm24Lanes, NonFinite::kKeep>(bytes, frames, width, out);
    case SampleFormat::kPcm32:
        return DecodeWidthInLanes<Pcm32Lanes, NonFinite::kKeep>(bytes, frames, width, out);
    case SampleFormat::kFloat32:
        return DecodeWidthInLanes<Float32Lanes, kPolicy>(bytes, frames, width, out);
    case SampleFormat::kFloat64:
        return 0;
    }
    return 0;
}

}  // namespace

int64_t DecodeFramesInLanes(const uint8_t* bytes, SampleFormat format, size_t frames, size_t width, double* const* out,
                            NonFinite policy)
{
    return policy == NonFinite::kReplace ? DecodeFormatInLanes<NonFinite::kReplace>(bytes, format, frames, width, out)
                                         : DecodeFormatInLanes<NonFinite::kKeep>(bytes, format, frames, width, out);
}

double EncodeFramesPeakInLanes(const double* const* channels, size_t width, size_t frames, SampleFormat format,
                               uint8_t* bytes)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return EncodeWidthInLanes<Pcm16Lanes>(channels, width, frames, bytes);
    case SampleFormat::kPcm24:
        return EncodeWidthInLanes<Pcm24Lanes>(channels, width, frames, bytes);
    case SampleFormat::kPcm32:
        return EncodeWidthInLanes<Pcm32Lanes>(channels, width, frames, bytes);
    case SampleFormat::kFloat32:
        return EncodeWidthInLanes<Float32Lanes>(channels, width, frames, bytes);
    case SampleFormat::kFloat64:
        return 0.0;
    }
    return 0.0;
}

}  // namespace velmora::host::audio
