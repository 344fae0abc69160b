#include "host/pin_samples.h"

#include "engine/pin_buffer.h"
#include "host/audio/quantize.h"

namespace velmora::host {

namespace {

template <typename Integer>
void ToInteger(const double* samples, size_t stride, size_t count, double scale, void* pin)
{
    auto* out = static_cast<Integer*>(pin);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<Integer>(audio::QuantizeSample(samples[i * stride], scale));
}

template <typename Value>
void ToFloating(const double* samples, size_t stride, size_t count, void* pin)
{
    auto* out = static_cast<Value*>(pin);
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<Value>(samples[i * stride]);
}

template <typename Value>
void FromPin(const void* pin, size_t count, double inverseScale, double* samples, size_t stride)
{
    const auto* in = static_cast<const Value*>(pin);
    for (size_t i = 0; i < count; ++i)
        samples[i * stride] = static_cast<double>(in[i]) * inverseScale;
}

}  // namespace

int32_t PinFormatBits(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8: return velmora::format::kInt8;
    case PinSampleFormat::kInt16: return velmora::format::kInt16;
    case PinSampleFormat::kInt32: return velmora::format::kInt32;
    case PinSampleFormat::kFloat32: return velmora::format::kFloat32;
    case PinSampleFormat::kFloat64: return velmora::format::kFloat64;
    }
    return 0;
}

size_t PinSampleBytes(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8: return 1;
    case PinSampleFormat::kInt16: return 2;
    case PinSampleFormat::kInt32: return 4;
    case PinSampleFormat::kFloat32: return 4;
    case PinSampleFormat::kFloat64: return 8;
    }
    return 0;
}

double PinFullScale(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8: return audio::kScale8;
    case PinSampleFormat::kInt16: return audio::kScale16;
    case PinSampleFormat::kInt32: return audio::kScale32;
    default: return 1.0;
    }
}

const char* PinSampleFormatName(PinSampleFormat format)
{
    switch (format) {
    case PinSampleFormat::kInt8: return "int8";
    case PinSampleFormat::kInt16: return "int16";
    case PinSampleFormat::kInt32: return "int32";
    case PinSampleFormat::kFloat32: return "float32";
    case PinSampleFormat::kFloat64: return "float64";
    }
    return "?";
}

bool ParsePinSampleFormat(const std::string& name, PinSampleFormat* format)
{
    for (PinSampleFormat candidate : {PinSampleFormat::kInt8, PinSampleFormat::kInt16, PinSampleFormat::kInt32,
                                      PinSampleFormat::kFloat32, PinSampleFormat::kFloat64})
        if (name == PinSampleFormatName(candidate)) {
            *format = candidate;
            return true;
        }
    return false;
}

void SamplesToPin(const double* samples, size_t stride, size_t count, PinSampleFormat format, void* pin)
{
    switch (format) {
    case PinSampleFormat::kInt8: ToInteger<int8_t>(samples, stride, count, audio::kScale8, pin); break;
    case PinSampleFormat::kInt16: ToInteger<int16_t>(samples, stride, count, audio::kScale16, pin); break;
    case PinSampleFormat::kInt32: ToInteger<int32_t>(samples, stride, count, audio::kScale32, pin); break;
    case PinSampleFormat::kFloat32: ToFloating<float>(samples, stride, count, pin); break;
    case PinSampleFormat::kFloat64: ToFloating<double>(samples, stride, count, pin); break;
    }
}

void PinToSamples(const void* pin, size_t count, PinSampleFormat format, double* samples, size_t stride)
{
    switch (format) {
    case PinSampleFormat::kInt8: FromPin<int8_t>(pin, count, 1.0 / audio::kScale8, samples, stride); break;
    case PinSampleFormat::kInt16: FromPin<int16_t>(pin, count, 1.0 / audio::kScale16, samples, stride); break;
    case PinSampleFormat::kInt32: FromPin<int32_t>(pin, count, 1.0 / audio::kScale32, samples, stride); break;
    case PinSampleFormat::kFloat32: FromPin<float>(pin, count, 1.0, samples, stride); break;
    case PinSampleFormat::kFloat64: FromPin<double>(pin, count, 1.0, samples, stride); break;
    }
}

}  // namespace velmora::host
