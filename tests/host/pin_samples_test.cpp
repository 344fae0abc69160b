/*
 * Checks the conversion between interleaved doubles and per-channel pin buffers in five sample
 * formats. The parameterised tests run once for each format and take its expected bits, size and
 * scale from a PinCase; they convert to pins, decode the raw bytes or compare them, and convert
 * back. The plain tests after them cover integer rounding, saturation and the values at the ends
 * of the range. One-channel conversions serve as the reference for the many-channel ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/pin_buffer.h"
#include "host/pin_samples.h"

namespace velmora::host {
namespace {

// scale is the pin value that a sample of 1.0 stands for before saturation, so an int16 pin has
// 32768 and a float pin 1. bits and bytes are the values PinFormatBits and PinSampleBytes must
// return for the format.
struct PinCase {
    PinSampleFormat format;
    int32_t bits;
    size_t bytes;
    double scale;
};

class PinSamples : public ::testing::TestWithParam<PinCase> {};

// One channel's samples to its pin, and back, through the all-channel calls.
void ToOnePin(const double* samples, size_t count, PinSampleFormat format, void* pin)
{
    void* const pins[1] = {pin};
    InterleavedToPins(samples, 1, count, format, pins);
}
void FromOnePin(const void* pin, size_t count, PinSampleFormat format, double* samples)
{
    const void* const pins[1] = {pin};
    PinsToInterleaved(pins, 1, count, format, samples);
}

template <typename T>
std::vector<double> AsDoubles(const std::vector<uint8_t>& pin, size_t count)
{
    std::vector<double> values(count);
    for (size_t i = 0; i < count; ++i) {
        T value;
        // The bytes are copied out because reading a uint8_t buffer through a pointer to a wider T
        // would break the aliasing rules.
        std::memcpy(&value, pin.data() + i * sizeof(T), sizeof(T));
        values[i] = static_cast<double>(value);
    }
    return values;
}

std::vector<double> PinValues(const std::vector<uint8_t>& pin, PinSampleFormat format, size_t count)
{
    switch (format) {
    case PinSampleFormat::kInt8: return AsDoubles<int8_t>(pin, count);
    case PinSampleFormat::kInt16: return AsDoubles<int16_t>(pin, count);
    case PinSampleFormat::kInt32: return AsDoubles<int32_t>(pin, count);
    case PinSampleFormat::kFloat32: return AsDoubles<float>(pin, count);
    case PinSampleFormat::kFloat64: return AsDoubles<double>(pin, count);
    }
    return {};
}

TEST_P(PinSamples, FormatBitsAndSizesAreTheContractsOwn)
{
    EXPECT_EQ(PinFormatBits(GetParam().format), GetParam().bits);
    EXPECT_EQ(PinSampleBytes(GetParam().format), GetParam().bytes);
    PinSampleFormat parsed{};
    ASSERT_TRUE(ParsePinSampleFormat(PinSampleFormatName(GetParam().format), &parsed));
    EXPECT_EQ(parsed, GetParam().format);
}

TEST_P(PinSamples, IntegerPinsCarryTheirOwnScaleAndFloatPinsFullScaleOne)
{
    const PinCase& c = GetParam();
    // Channel 1 of a two-channel frame: every other sample.
    const std::vector<double> interleaved = {0.0, 0.5, 0.0, -0.25, 0.0, 3.0 / 128.0, 0.0, -1.0};
    std::vector<uint8_t> silent(4 * c.bytes);
    std::vector<uint8_t> pin(4 * c.bytes);
    void* const pins[2] = {silent.data(), pin.data()};
    InterleavedToPins(interleaved.data(), 2, 4, c.format, pins);
    // Each product is a whole number in every integer format, so no rounding enters: on an int8
    // pin the four are 64, -32, 3 and -128. The last is the lowest value an int8 holds, so -1.0
    // needs no clipping.
    const std::vector<double> expected = {0.5 * c.scale, -0.25 * c.scale, 3.0 / 128.0 * c.scale, -c.scale};
    EXPECT_EQ(PinValues(pin, c.format, 4), expected);

    // The filler 7.0 occurs nowhere in the input, so a slot the read leaves untouched fails the
    // comparison.
    std::vector<double> back(8, 7.0);
    const void* const readPins[2] = {silent.data(), pin.data()};
    PinsToInterleaved(readPins, 2, 4, c.format, back.data());
    EXPECT_EQ(back, interleaved);
}

TEST_P(PinSamples, AllChannelsAtOnceGiveEachChannelsOwnSamples)
{
    const PinCase& c = GetParam();
    // Seven channels take the path for counts without a fixed-count loop.
    for (size_t channels = 1; channels <= 7; ++channels) {
        SCOPED_TRACE(channels);
        const size_t frames = 5;
        std::vector<double> interleaved(frames * channels);
        // Values run from about -0.88 upwards in steps of 1/13 and pass 1.0 at index 25, so with
        // six or seven channels the integer pins saturate. The expected read-back is therefore
        // taken from a one-channel round trip, not from the input.
        for (size_t i = 0; i < interleaved.size(); ++i)
            interleaved[i] = (static_cast<double>(i) - 11.5) / 13.0;
        std::vector<std::vector<uint8_t>> pins(channels, std::vector<uint8_t>(frames * c.bytes));
        std::vector<void*> pinPointers;
        std::vector<const void*> constPointers;
        for (auto& pin : pins) {
            pinPointers.push_back(pin.data());
            constPointers.push_back(pin.data());
        }
        InterleavedToPins(interleaved.data(), channels, frames, c.format, pinPointers.data());
        std::vector<double> back(interleaved.size(), 7.0);
        PinsToInterleaved(constPointers.data(), channels, frames, c.format, back.data());

        // Each channel alone, through the one-channel path, is the reference.
        std::vector<double> expectedBack(interleaved.size(), 7.0);
        // Sample i of channel ch lies at i * channels + ch; the loop pulls each channel out by
        // that rule and puts its read-back in the same place.
        for (size_t ch = 0; ch < channels; ++ch) {
            std::vector<double> alone(frames);
            for (size_t i = 0; i < frames; ++i)
                alone[i] = interleaved[i * channels + ch];
            std::vector<uint8_t> expectedPin(frames * c.bytes);
            ToOnePin(alone.data(), frames, c.format, expectedPin.data());
            EXPECT_EQ(pins[ch], expectedPin) << "channel " << ch;
            std::vector<double> aloneBack(frames);
            FromOnePin(expectedPin.data(), frames, c.format, aloneBack.data());
            for (size_t i = 0; i < frames; ++i)
                expectedBack[i * channels + ch] = aloneBack[i];
        }
        EXPECT_EQ(back, expectedBack);
    }
}

INSTANTIATE_TEST_SUITE_P(AllPinFormats, PinSamples,
                         ::testing::Values(PinCase{PinSampleFormat::kInt8, format::kInt8, 1, 128.0},
                                           PinCase{PinSampleFormat::kInt16, format::kInt16, 2, 32768.0},
                                           PinCase{PinSampleFormat::kInt32, format::kInt32, 4, 2147483648.0},
                                           PinCase{PinSampleFormat::kFloat32, format::kFloat32, 4, 1.0},
                                           PinCase{PinSampleFormat::kFloat64, format::kFloat64, 8, 1.0}));

TEST(PinSamplesInteger, ASixteenBitSampleOfAThousandIsAThousandOnAnInt16Pin)
{
    const double sample = 1000.0 / 32768.0;
    int16_t pin16 = 0;
    ToOnePin(&sample, 1, PinSampleFormat::kInt16, &pin16);
    EXPECT_EQ(pin16, 1000);
    int32_t pin32 = 0;
    ToOnePin(&sample, 1, PinSampleFormat::kInt32, &pin32);
    // The int32 scale is 65536 times the int16 one, so the same sample gives 1000 * 65536 =
    // 65536000.
    EXPECT_EQ(pin32, 1000 << 16);
}

TEST(PinSamplesInteger, RoundToNearestAndSaturateOnTheWayIn)
{
    struct Case {
        PinSampleFormat format;
        double scale;
        int64_t low;
        int64_t high;
    };
    for (const Case& c : {Case{PinSampleFormat::kInt8, 128.0, -128, 127},
                          Case{PinSampleFormat::kInt16, 32768.0, -32768, 32767},
                          Case{PinSampleFormat::kInt32, 2147483648.0, INT32_MIN, INT32_MAX}}) {
        SCOPED_TRACE(PinSampleFormatName(c.format));
        // The first three lie at or beyond full scale: 1.0 would be 128 on an int8 pin, one more
        // than fits, and becomes 127. The last two scale to 1.4 and -1.6 and round to 1 and -2,
        // where truncation would give -1 for the second.
        const std::vector<double> samples = {2.0, -3.0, 1.0, 1.4 / c.scale, -1.6 / c.scale};
        std::vector<uint8_t> pin(samples.size() * PinSampleBytes(c.format));
        ToOnePin(samples.data(), samples.size(), c.format, pin.data());
        EXPECT_EQ(PinValues(pin, c.format, samples.size()),
                  (std::vector<double>{static_cast<double>(c.high), static_cast<double>(c.low),
                                       static_cast<double>(c.high), 1.0, -2.0}));
    }
}

TEST(PinSamplesInteger, TheLargestInt32SampleComesBackJustBelowFullScale)
{
    const int32_t pin[2] = {INT32_MAX, INT32_MIN};
    double samples[2] = {};
    FromOnePin(pin, 2, PinSampleFormat::kInt32, samples);
    // A double holds each 32-bit integer exactly, and dividing by a power of two keeps it so,
    // which allows an exact comparison.
    EXPECT_EQ(samples[0], 2147483647.0 / 2147483648.0);
    EXPECT_EQ(samples[1], -1.0);
}

TEST(PinSamplesFloat, FloatPinsPassValuesBeyondFullScaleUnchanged)
{
    const double samples[2] = {3.5, -7.25};
    float pin[2] = {};
    ToOnePin(samples, 2, PinSampleFormat::kFloat32, pin);
    EXPECT_EQ(pin[0], 3.5f);
    EXPECT_EQ(pin[1], -7.25f);
}

}  // namespace
}  // namespace velmora::host
