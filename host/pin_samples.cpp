/*
 * Converts audio between one interleaved buffer of doubles and separate pin buffers, one a
 * channel, in five sample formats. InterleavedToPins and PinsToInterleaved turn the run-time
 * format into a template type and a scale; Deal and Gather then turn a channel count of 1 to 6
 * into a compile-time one and use a plain loop for other counts. Integer pins are quantized with
 * the scale on the way out and multiplied by its inverse on the way in, while floating-point pins
 * keep their values' scale. The remaining functions translate a format to its bits, size or name,
 * and a name back.
 */
#include "host/pin_samples.h"

#include <type_traits>
#include <utility>

#include "engine/pin_buffer.h"
#include "host/audio/quantize.h"

namespace velmora::host {

namespace {

// Reads one pin into every stride-th place of samples. With stride 8 and samples already moved on
// to channel 1, frames 0, 1 and 2 land at places 1, 9 and 17 of the whole buffer.
template <typename Value>
void FromPin(const void* pin, size_t count, double inverseScale, double* samples, size_t stride)
{
    const auto* in = static_cast<const Value*>(pin);
    for (size_t i = 0; i < count; ++i)
        samples[i * stride] = static_cast<double>(in[i]) * inverseScale;
}

template <typename Pin>
Pin ToPinSample(double sample, double scale)
{
    // Only the branch that fits Pin is compiled. A floating-point pin ignores scale and is not
    // clamped, so 1.5 stays 1.5, while an integer pin takes what QuantizeSample returns.
    if constexpr (std::is_integral_v<Pin>)
        return static_cast<Pin>(audio::QuantizeSample(sample, scale));
    else
        return static_cast<Pin>(sample);
}

// A fixed channel count, spelled out as one statement a channel, keeps
// every channel's pin pointer in a register.
template <typename Pin, size_t... Channel>
void DealFrames(const double* interleaved, size_t frames, double scale, void* const* pins,
                std::index_sequence<Channel...>)
{
    constexpr size_t kChannels = sizeof...(Channel);
    Pin* const out[kChannels] = {static_cast<Pin*>(pins[Channel])...};
    // The fold over the comma writes the channels in order: with two channels, frame 3 takes
    // interleaved[6] for pin 0 and interleaved[7] for pin 1.
    for (size_t i = 0; i < frames; ++i)
        ((out[Channel][i] = ToPinSample<Pin>(interleaved[i * kChannels + Channel], scale)), ...);
}

template <typename Pin, size_t... Channel>
void GatherFrames(const void* const* pins, size_t frames, double inverseScale, double* interleaved,
                  std::index_sequence<Channel...>)
{
    constexpr size_t kChannels = sizeof...(Channel);
    const Pin* const in[kChannels] = {static_cast<const Pin*>(pins[Channel])...};
    // The sample becomes a double before it is scaled, so even a 32-bit integer enters the product
    // exactly.
    for (size_t i = 0; i < frames; ++i)
        ((interleaved[i * kChannels + Channel] = static_cast<double>(in[Channel][i]) * inverseScale), ...);
}

template <typename Pin>
void Deal(const double* interleaved, size_t channels, size_t frames, double scale, void* const* pins)
{
    switch (channels) {
    case 1: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<1>()); return;
    case 2: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<2>()); return;
    case 3: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<3>()); return;
    case 4: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<4>()); return;
    case 5: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<5>()); return;
    case 6: DealFrames<Pin>(interleaved, frames, scale, pins, std::make_index_sequence<6>()); return;
    // Zero channels also comes here and writes nothing. Each pin is filled in full before the
    // next: with 8 channels, frame 2 of channel 5 is interleaved[21].
    default:
        for (size_t c = 0; c < channels; ++c) {
            auto* out = static_cast<Pin*>(pins[c]);
            for (size_t i = 0; i < frames; ++i)
                out[i] = ToPinSample<Pin>(interleaved[i * channels + c], scale);
        }
    }
}

template <typename Pin>
void Gather(const void* const* pins, size_t channels, size_t frames, double inverseScale, double* interleaved)
{
    switch (channels) {
    case 1: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<1>()); return;
    case 2: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<2>()); return;
    case 3: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<3>()); return;
    case 4: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<4>()); return;
    case 5: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<5>()); return;
    case 6: GatherFrames<Pin>(pins, frames, inverseScale, interleaved, std::make_index_sequence<6>()); return;
    default:
        for (size_t c = 0; c < channels; ++c)
            FromPin<Pin>(pins[c], frames, inverseScale, interleaved + c, channels);
    }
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
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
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
    // The names come from PinSampleFormatName, so both directions agree; a new format must be
    // added to this list too, or its name will not parse. The match is exact, so "Int16" fails,
    // and *format is then left as it was.
    for (PinSampleFormat candidate : {PinSampleFormat::kInt8, PinSampleFormat::kInt16, PinSampleFormat::kInt32,
                                      PinSampleFormat::kFloat32, PinSampleFormat::kFloat64})
        if (name == PinSampleFormatName(candidate)) {
            *format = candidate;
            return true;
        }
    return false;
}

void InterleavedToPins(const double* interleaved, size_t channels, size_t frames, PinSampleFormat format,
                       void* const* pins)
{
    switch (format) {
    case PinSampleFormat::kInt8: Deal<int8_t>(interleaved, channels, frames, audio::kScale8, pins); break;
    case PinSampleFormat::kInt16: Deal<int16_t>(interleaved, channels, frames, audio::kScale16, pins); break;
    case PinSampleFormat::kInt32: Deal<int32_t>(interleaved, channels, frames, audio::kScale32, pins); break;
    case PinSampleFormat::kFloat32: Deal<float>(interleaved, channels, frames, 1.0, pins); break;
    case PinSampleFormat::kFloat64: Deal<double>(interleaved, channels, frames, 1.0, pins); break;
    }
}

void PinsToInterleaved(const void* const* pins, size_t channels, size_t frames, PinSampleFormat format,
                       double* interleaved)
{
    switch (format) {
    case PinSampleFormat::kInt8: Gather<int8_t>(pins, channels, frames, 1.0 / audio::kScale8, interleaved); break;
    case PinSampleFormat::kInt16: Gather<int16_t>(pins, channels, frames, 1.0 / audio::kScale16, interleaved); break;
    case PinSampleFormat::kInt32: Gather<int32_t>(pins, channels, frames, 1.0 / audio::kScale32, interleaved); break;
    // Unlike Deal, Gather does multiply floating-point samples by this factor, so it has to be 1.0
    // to leave them unchanged.
    case PinSampleFormat::kFloat32: Gather<float>(pins, channels, frames, 1.0, interleaved); break;
    case PinSampleFormat::kFloat64: Gather<double>(pins, channels, frames, 1.0, interleaved); break;
    }
}

}  // namespace velmora::host
