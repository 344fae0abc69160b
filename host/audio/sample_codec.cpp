#include "host/audio/sample_codec.h"

#include <cstring>

#include "host/audio/quantize.h"
#include "host/audio/sample_bytes.h"

namespace velmora::host::audio {

namespace {

// Floats go through a small local array with one memcpy a run: the
// conversion loop then touches no byte pointer that could alias the doubles,
// and full runs of a fixed length vectorize.
constexpr size_t kFloatRun = 256;

void DecodeFloats(const uint8_t* bytes, size_t count, double* out)
{
    size_t start = 0;
    for (; start + kFloatRun <= count; start += kFloatRun) {
        float values[kFloatRun];
        std::memcpy(values, bytes + 4 * start, sizeof values);
        for (size_t i = 0; i < kFloatRun; ++i)
            out[start + i] = values[i];
    }
    for (; start < count; ++start) {
        float value;
        std::memcpy(&value, bytes + 4 * start, sizeof value);
        out[start] = value;
    }
}

void EncodeFloats(const double* samples, size_t count, uint8_t* bytes)
{
    size_t start = 0;
    for (; start + kFloatRun <= count; start += kFloatRun) {
        float values[kFloatRun];
        for (size_t i = 0; i < kFloatRun; ++i)
            values[i] = static_cast<float>(samples[start + i]);
        std::memcpy(bytes + 4 * start, values, sizeof values);
    }
    for (; start < count; ++start) {
        const auto value = static_cast<float>(samples[start]);
        std::memcpy(bytes + 4 * start, &value, sizeof value);
    }
}

}  // namespace

int BytesPerSample(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16: return 2;
    case SampleFormat::kPcm24: return 3;
    case SampleFormat::kPcm32: return 4;
    case SampleFormat::kFloat32: return 4;
    case SampleFormat::kFloat64: return 8;
    }
    return 0;
}

const char* SampleFormatName(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16: return "pcm16";
    case SampleFormat::kPcm24: return "pcm24";
    case SampleFormat::kPcm32: return "pcm32";
    case SampleFormat::kFloat32: return "float32";
    case SampleFormat::kFloat64: return "float64";
    }
    return "?";
}

bool ParseSampleFormat(const std::string& name, SampleFormat* format)
{
    for (SampleFormat candidate : {SampleFormat::kPcm16, SampleFormat::kPcm24, SampleFormat::kPcm32,
                                   SampleFormat::kFloat32, SampleFormat::kFloat64})
        if (name == SampleFormatName(candidate)) {
            *format = candidate;
            return true;
        }
    return false;
}

void DecodeSamples(const uint8_t* bytes, SampleFormat format, size_t count, double* out)
{
    switch (format) {
    case SampleFormat::kPcm16:
        for (size_t i = 0; i < count; ++i)
            out[i] = SignedFromBytes(bytes + 2 * i, 2) / kScale16;
        break;
    case SampleFormat::kPcm24:
        for (size_t i = 0; i < count; ++i)
            out[i] = SignedFromBytes(bytes + 3 * i, 3) / kScale24;
        break;
    case SampleFormat::kPcm32:
        for (size_t i = 0; i < count; ++i)
            out[i] = SignedFromBytes(bytes + 4 * i, 4) / kScale32;
        break;
    case SampleFormat::kFloat32: DecodeFloats(bytes, count, out); break;
    case SampleFormat::kFloat64: std::memcpy(out, bytes, count * sizeof(double)); break;
    }
}

void EncodeSamples(const double* samples, size_t count, SampleFormat format, uint8_t* bytes)
{
    switch (format) {
    case SampleFormat::kPcm16:
        for (size_t i = 0; i < count; ++i)
            BytesFromSigned(QuantizeSample(samples[i], kScale16), 2, bytes + 2 * i);
        break;
    case SampleFormat::kPcm24:
        for (size_t i = 0; i < count; ++i)
            BytesFromSigned(QuantizeSample(samples[i], kScale24), 3, bytes + 3 * i);
        break;
    case SampleFormat::kPcm32:
        for (size_t i = 0; i < count; ++i)
            BytesFromSigned(QuantizeSample(samples[i], kScale32), 4, bytes + 4 * i);
        break;
    case SampleFormat::kFloat32: EncodeFloats(samples, count, bytes); break;
    case SampleFormat::kFloat64: std::memcpy(bytes, samples, count * sizeof(double)); break;
    }
}

}  // namespace velmora::host::audio
