/*
 * Moves samples between the host's pin buffers and the path's doubles. The format word is first
 * reduced to a SampleKind, on which reading, writing and zeroing then switch. Samples keep their
 * own scale in both directions, and PinFullScale tells what that scale is. Reading also reports
 * whether the piece was silent, while writing saturates integer formats only. Positions and counts
 * are in samples, not bytes.
 */
#include "engine/pin_convert.h"

#include <cstring>
#include <limits>

#include "dsp/vector_ops.h"

namespace velmora {
namespace {

// Widens without scaling: an int16 sample of 16384 becomes 16384.0, not 0.5. The integer formats
// used here fit a double exactly and cannot hold NaN, so no finite test is needed.
template <typename Sample>
void ReadAs(const void* data, int32_t first, int32_t count, double* dst)
{
    const Sample* src = static_cast<const Sample*>(data) + first;
    for (int32_t i = 0; i < count; ++i)
        dst[i] = static_cast<double>(src[i]);
}

// A NaN or infinite sample would stay in the filter states for good; it
// enters as 0, as the host's own conversion makes it for integer pins
// (v - v is 0 for every finite v and NaN otherwise). Full runs of a fixed
// length through a local array vectorize: the loop then writes nothing that
// could alias the pin.
constexpr int32_t kFiniteRun = 256;

// Relies on strict IEEE arithmetic: a fast-math option would let the compiler fold v - v to 0 and
// pass NaN through.
inline double FiniteOrZero(double v)
{
    return v - v == 0.0 ? v : 0.0;
}

template <typename Sample>
void ReadFinite(const void* data, int32_t first, int32_t count, double* dst)
{
    const Sample* src = static_cast<const Sample*>(data) + first;
    int32_t start = 0;
    // Of 600 samples, two runs take 512 and the loop after this one takes the last 88.
    for (; start + kFiniteRun <= count; start += kFiniteRun) {
        double values[kFiniteRun];
        for (int32_t i = 0; i < kFiniteRun; ++i)
            values[i] = FiniteOrZero(static_cast<double>(src[start + i]));
        std::memcpy(dst + start, values, sizeof values);
    }
    for (; start < count; ++start)
        dst[start] = FiniteOrZero(static_cast<double>(src[start]));
}

template <typename Integer>
void WriteIntegers(const double* src, int32_t count, void* data, int32_t first)
{
    Integer* dst = static_cast<Integer*>(data) + first;
    for (int32_t i = 0; i < count; ++i)
        dst[i] = SaturatedSample<Integer>(src[i]);
}

// The 0 for an unknown kind is what makes ZeroPinSamples leave such a pin alone.
size_t SampleBytes(SampleKind kind)
{
    switch (kind) {
    case SampleKind::kFloat64:
        return sizeof(double);
    case SampleKind::kInt32:
        return sizeof(int32_t);
    case SampleKind::kInt16:
        return sizeof(int16_t);
    case SampleKind::kInt8:
        return sizeof(int8_t);
    case SampleKind::kFloat32:
        return sizeof(float);
    case SampleKind::kUnknown:
        break;
    }
    return 0;
}

}  // namespace

// Expects a value already at the integer's scale and drops the fraction towards zero: 2.9 gives 2
// and -2.9 gives -2. The range is tested before the cast because converting an out-of-range double
// to an integer is undefined in C++.
template <typename Integer>
Integer SaturatedSample(double value)
{
    constexpr Integer lowest = std::numeric_limits<Integer>::min();
    constexpr Integer highest = std::numeric_limits<Integer>::max();
    // NaN fails both limit comparisons below and would otherwise reach the cast.
    if (value != value)
        return 0;
    // For int16, 40000.0 gives 32767.
    if (value >= static_cast<double>(highest))
        return highest;
    if (value <= static_cast<double>(lowest))
        return lowest;
    return static_cast<Integer>(value);
}

// The template's body is visible only in this file, so other files link against these
// instantiations; a further integer type needs its own line here.
template int32_t SaturatedSample<int32_t>(double);
template int16_t SaturatedSample<int16_t>(double);
template int8_t SaturatedSample<int8_t>(double);

// With several bits set the order decides: 0x24 is read as int32, not as float32.
SampleKind SampleKindOf(int32_t format)
{
    if (format & format::kFloat64)
        return SampleKind::kFloat64;
    if (format & format::kInt32)
        return SampleKind::kInt32;
    if (format & format::kInt16)
        return SampleKind::kInt16;
    if (format & format::kInt8)
        return SampleKind::kInt8;
    if (format & format::kFloat32)
        return SampleKind::kFloat32;
    if (format & format::kFloat64Alt)
        return SampleKind::kFloat64;
    return SampleKind::kUnknown;
}

// The magnitude of the lowest integer, one above the highest: int16 -32768 is exactly -1.0 of full
// scale, 32767 just under 1.0.
double PinFullScale(SampleKind kind)
{
    switch (kind) {
    case SampleKind::kInt32:
        return 2147483648.0;
    case SampleKind::kInt16:
        return 32768.0;
    case SampleKind::kInt8:
        return 128.0;
    case SampleKind::kFloat64:
    case SampleKind::kFloat32:
    case SampleKind::kUnknown:
        break;
    }
    return 1.0;
}

// The pin's data must not be null; ReadPinOrSilence checks that first. True means that every value
// was zero, negative zero included. An unknown kind returns false and leaves dst unwritten.
bool ReadPinSamples(const PinBuffer& pin, SampleKind kind, int32_t first, int32_t count, double* dst)
{
    double minimum = 0.0;
    double maximum = 0.0;
    switch (kind) {
    case SampleKind::kFloat64:
        // The copy and the silence test in one pass.
        VecCopyFiniteMinMax(static_cast<const double*>(pin.data) + first, dst, count, &minimum, &maximum);
        return minimum == 0.0 && maximum == 0.0;
    case SampleKind::kInt32:
        ReadAs<int32_t>(pin.data, first, count, dst);
        break;
    case SampleKind::kInt16:
        ReadAs<int16_t>(pin.data, first, count, dst);
        break;
    case SampleKind::kInt8:
        ReadAs<int8_t>(pin.data, first, count, dst);
        break;
    case SampleKind::kFloat32:
        ReadFinite<float>(pin.data, first, count, dst);
        break;
    case SampleKind::kUnknown:
        return false;
    }
    // Tested on the converted values, so a float block holding nothing but NaN counts as silence.
    VecMinMax(dst, count, &minimum, &maximum);
    return minimum == 0.0 && maximum == 0.0;
}

// Fills dst in every case, so the caller can go on with the samples without looking at the pin's
// state itself.
bool ReadPinOrSilence(const PinBuffer& pin, int32_t first, int32_t count, double* dst)
{
    const SampleKind kind = SampleKindOf(pin.format);
    if (pin.data == nullptr || kind == SampleKind::kUnknown) {
        VecZero(dst, count);
        return true;
    }
    return ReadPinSamples(pin, kind, first, count, dst);
}

// There is no null check here: for a known kind the caller must pass a pin that has data.
void WritePinSamples(const double* src, SampleKind kind, int32_t first, int32_t count, PinBuffer& pin)
{
    switch (kind) {
    case SampleKind::kFloat64:
        // The path may have written its result into the pin already.
        if (src != static_cast<const double*>(pin.data) + first)
            VecCopy(src, static_cast<double*>(pin.data) + first, count);
        break;
    case SampleKind::kInt32:
        WriteIntegers<int32_t>(src, count, pin.data, first);
        break;
    case SampleKind::kInt16:
        WriteIntegers<int16_t>(src, count, pin.data, first);
        break;
    case SampleKind::kInt8:
        WriteIntegers<int8_t>(src, count, pin.data, first);
        break;
    case SampleKind::kFloat32: {
        // Floats are narrowed but not limited: 1.5 stays 1.5, where the integer formats would
        // saturate at their own range.
        float* dst = static_cast<float*>(pin.data) + first;
        for (int32_t i = 0; i < count; ++i)
            dst[i] = static_cast<float>(src[i]);
        break;
    }
    case SampleKind::kUnknown:
        break;
    }
}

void ZeroPinSamples(SampleKind kind, int32_t first, int32_t count, PinBuffer& pin)
{
    // Zero is all bits clear in every sample kind.
    const size_t bytes = SampleBytes(kind);
    // The offset is scaled to bytes here: sample 10 of an int16 pin starts at byte 20. A negative
    // count would turn into a huge size_t, hence the test.
    if (bytes > 0 && count > 0)
        std::memset(static_cast<uint8_t*>(pin.data) + static_cast<size_t>(first) * bytes, 0,
                    static_cast<size_t>(count) * bytes);
}

}  // namespace velmora
