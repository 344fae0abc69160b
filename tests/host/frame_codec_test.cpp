#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/audio/frame_codec.h"
#include "host/audio/sample_codec.h"

// The frame codec against the plainest codec there is, one sample at a time,
// written here from the file formats' definitions: every format, channel
// counts on both sides of the fixed-width kernels, frame counts that leave
// every possible tail, NaNs, infinities, denormals, full scale and values
// that clip placed in every lane. Results must agree bit for bit: the tool
// promises the same samples, counts and peaks whatever route a piece takes.
namespace velmora::host::audio::frame_codec_test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

uint64_t DoubleBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A double made from its bits in memory: on the 32-bit target a double
// returned by value passes through the x87 stack, which would quiet a
// signalling NaN on the way.
void PushBits(uint64_t bits, std::vector<double>& values)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
}

size_t SampleBytes(SampleFormat format)
{
    return static_cast<size_t>(BytesPerSample(format));
}

double IntegerScale(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kPcm16:
        return 32768.0;
    case SampleFormat::kPcm24:
        return 8388608.0;
    case SampleFormat::kPcm32:
        return 2147483648.0;
    default:
        return 0.0;
    }
}

uint64_t LittleEndian(const uint8_t* at, size_t bytes)
{
    uint64_t word = 0;
    for (size_t i = 0; i < bytes; ++i)
        word |= static_cast<uint64_t>(at[i]) << (8 * i);
    return word;
}

void StoreLittleEndian(uint64_t word, size_t bytes, uint8_t* at)
{
    for (size_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(word >> (8 * i));
}

// The bits of one stored sample as the file means it, as a double;
// notFinite says whether it was a NaN or an infinity. Bits, not a double
// returned by value, for the reason PushBits gives.
uint64_t ReferenceDecodeBits(const uint8_t* at, SampleFormat format, bool* notFinite)
{
    const size_t bytes = SampleBytes(format);
    const uint64_t word = LittleEndian(at, bytes);
    *notFinite = false;
    switch (format) {
    case SampleFormat::kFloat32: {
        const auto bits = static_cast<uint32_t>(word);
        *notFinite = (bits & 0x7F800000u) == 0x7F800000u;
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return DoubleBits(static_cast<double>(value));
    }
    case SampleFormat::kFloat64:
        *notFinite = (word & 0x7FF0000000000000ull) == 0x7FF0000000000000ull;
        return word;
    default: {
        const unsigned unused = static_cast<unsigned>(64 - 8 * bytes);
        const int64_t value = static_cast<int64_t>(word << unused) >> unused;
        return DoubleBits(static_cast<double>(value) / IntegerScale(format));
    }
    }
}

// Rounded to nearest, saturated at both ends of the integer range, NaN as 0.
int64_t ReferenceQuantize(double value, double scale)
{
    const double scaled = std::nearbyint(value * scale);
    if (std::isnan(scaled))
        return 0;
    if (scaled > scale - 1.0)
        return static_cast<int64_t>(scale) - 1;
    if (scaled < -scale)
        return -static_cast<int64_t>(scale);
    return static_cast<int64_t>(scaled);
}

void ReferenceEncode(double value, SampleFormat format, uint8_t* at)
{
    switch (format) {
    case SampleFormat::kFloat32: {
        const auto stored = static_cast<float>(value);
        std::memcpy(at, &stored, sizeof stored);
        return;
    }
    case SampleFormat::kFloat64:
        std::memcpy(at, &value, sizeof value);
        return;
    default:
        StoreLittleEndian(static_cast<uint64_t>(ReferenceQuantize(value, IntegerScale(format))), SampleBytes(format),
                          at);
        return;
    }
}

// Stored patterns worth meeting in every lane: NaNs of both signs with and
// without payloads, infinities, the smallest denormals, negative zero, the
// largest finite values; for integer formats both ends of the range.
std::vector<uint64_t> EdgeWords(SampleFormat format)
{
    switch (format) {
    case SampleFormat::kFloat32:
        return {0x7FC00000, 0xFFC00000, 0x7F800001, 0x7FBFFFFF, 0x7F800000, 0xFF800000,
                0x00000001, 0x80000001, 0x007FFFFF, 0x80000000, 0x7F7FFFFF, 0xFF7FFFFF};
    case SampleFormat::kFloat64:
        return {0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0x7FF0000000000000,
                0xFFF0000000000000, 0x0000000000000001, 0x8000000000000001, 0x8000000000000000,
                0x7FEFFFFFFFFFFFFF, 0x3FF0000000000000, 0xBFF0000000000000};
    default: {
        const size_t bits = 8 * SampleBytes(format);
        const uint64_t mask = (uint64_t{1} << bits) - 1;
        return {uint64_t{1} << (bits - 1), (uint64_t{1} << (bits - 1)) - 1, 0, mask, 1};
    }
    }
}

// Doubles worth encoding in every lane: NaNs, infinities, denormals, full
// scale and just beyond it, values that clip, the rounding points half a
// step either side of an integer format's ends, and float32's overflow and
// underflow.
std::vector<double> EdgeValues(SampleFormat format)
{
    std::vector<double> values = {
        kNaN,   -kNaN,     kInfinity,  -kInfinity, 4.9e-324, -4.9e-324, -0.0,   1.0,
        -1.0,   1.0000001, -1.0000001, 1.5,        -2.0,     1e300,     -1e300, 3.4028234663852886e38,
        3.5e38, -3.5e38,   1e-46,      1.5e-45,    -7e-46};
    PushBits(0x7FF0000000000001, values);
    const double scale = IntegerScale(format);
    if (scale != 0.0)
        for (double step : {0.5, 1.5, 2.5})
            values.insert(values.end(), {(scale - step) / scale, (-scale + step) / scale, -(scale + step) / scale,
                                         step / scale, -step / scale});
    return values;
}

// Interleaved bytes of frames frames: ordinary samples (random bits for the
// integer formats, finite values for floating point), with an edge pattern
// at every 29th sample from a case-dependent start and at the very last.
std::vector<uint8_t> FileBytes(SampleFormat format, size_t frames, size_t width, uint32_t seed)
{
    const size_t bytes = SampleBytes(format);
    const size_t count = frames * width;
    std::vector<uint8_t> stored(count * bytes + 16);
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> ordinary(-1.9, 1.9);
    const std::vector<uint64_t> edges = EdgeWords(format);
    for (size_t s = 0; s < count; ++s) {
        uint8_t* at = stored.data() + s * bytes;
        if (s % 29 == seed % 29 || s + 1 == count)
            StoreLittleEndian(edges[(s / 29) % edges.size()], bytes, at);
        else if (IntegerScale(format) != 0.0)
            StoreLittleEndian(generator(), bytes, at);
        else
            ReferenceEncode(ordinary(generator), format, at);
    }
    return stored;
}

std::vector<std::vector<double>> PlanarSamples(size_t frames, size_t width, SampleFormat format, uint32_t seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> ordinary(-1.2, 1.2);
    const std::vector<double> edges = EdgeValues(format);
    std::vector<std::vector<double>> channels(width, std::vector<double>(frames));
    for (size_t s = 0; s < frames * width; ++s) {
        const bool edge = s % 23 == seed % 23 || s + 1 == frames * width;
        channels[s % width][s / width] = edge ? edges[(s / 23) % edges.size()] : ordinary(generator);
    }
    return channels;
}

// Channel arrays in one block, each starting one double past a 16-byte
// boundary from the last and followed by guard values, so that misaligned
// arrays are met and a write past frames shows.
constexpr double kGuard = -1234.5;
constexpr size_t kGuardCount = 4;

class ChannelArrays {
public:
    ChannelArrays(size_t frames, size_t width)
        : frames_(frames), stride_(frames + kGuardCount + 3), memory_(width * stride_ + 2, kGuard)
    {
        for (size_t c = 0; c < width; ++c)
            pointers_.push_back(memory_.data() + c * stride_ + (c % 2));
    }
    double* const* Pointers() { return pointers_.data(); }
    uint64_t BitsAt(size_t channel, size_t frame) const { return DoubleBits(pointers_[channel][frame]); }
    bool GuardsIntact() const
    {
        for (double* channel : pointers_)
            for (size_t g = 0; g < kGuardCount; ++g)
                if (DoubleBits(channel[frames_ + g]) != DoubleBits(kGuard))
                    return false;
        return true;
    }

private:
    size_t frames_;
    size_t stride_;
    std::vector<double> memory_;
    std::vector<double*> pointers_;
};

struct CodecCase {
    SampleFormat format;
    size_t width;
};

std::string CaseText(const CodecCase& codecCase)
{
    return std::string(SampleFormatName(codecCase.format)) + "x" + std::to_string(codecCase.width);
}

void PrintTo(const CodecCase& codecCase, std::ostream* out)
{
    *out << CaseText(codecCase);
}

std::string CaseName(const ::testing::TestParamInfo<CodecCase>& info)
{
    return CaseText(info.param);
}

// Every tail a two- or four-frame kernel can leave, lone frames, and runs
// long enough to hold every edge value in every lane.
const size_t kFrameCounts[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 250, 1001, 1002, 1003, 1004};

class FrameCodec : public ::testing::TestWithParam<CodecCase> {};

TEST_P(FrameCodec, DecodeGivesThePlainCodecsSamplesAndCount)
{
    const auto [format, width] = GetParam();
    for (const size_t frames : kFrameCounts)
        for (const NonFinite policy : {NonFinite::kKeep, NonFinite::kReplace}) {
            SCOPED_TRACE(std::to_string(frames) + " frames" + (policy == NonFinite::kKeep ? ", kept" : ", replaced"));
            const auto seed = static_cast<uint32_t>(frames * 31 + width);
            const std::vector<uint8_t> stored = FileBytes(format, frames, width, seed);
            ChannelArrays decoded(frames, width);
            const int64_t nonFinite = DecodeFrames(stored.data(), format, frames, width, decoded.Pointers(), policy);

            int64_t expectedNonFinite = 0;
            for (size_t f = 0; f < frames; ++f)
                for (size_t c = 0; c < width; ++c) {
                    bool notFinite = false;
                    uint64_t expected =
                        ReferenceDecodeBits(stored.data() + (f * width + c) * SampleBytes(format), format, &notFinite);
                    expectedNonFinite += notFinite ? 1 : 0;
                    if (notFinite && policy == NonFinite::kReplace)
                        expected = DoubleBits(0.0);
                    ASSERT_EQ(decoded.BitsAt(c, f), expected) << "frame " << f << ", channel " << c;
                }
            EXPECT_EQ(nonFinite, expectedNonFinite);
            EXPECT_TRUE(decoded.GuardsIntact());
        }
}

TEST_P(FrameCodec, EncodeGivesThePlainCodecsBytesAndPeak)
{
    const auto [format, width] = GetParam();
    const size_t bytes = SampleBytes(format);
    for (const size_t frames : kFrameCounts) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        const auto seed = static_cast<uint32_t>(frames * 17 + width);
        const std::vector<std::vector<double>> samples = PlanarSamples(frames, width, format, seed);
        std::vector<const double*> channels;
        channels.reserve(samples.size());
        for (const auto& channel : samples)
            channels.push_back(channel.data());
        std::vector<uint8_t> encoded(frames * width * bytes + 16, 0xA5);
        const double peak = EncodeFramesPeak(channels.data(), width, frames, format, encoded.data());

        std::vector<uint8_t> expected(encoded.size(), 0xA5);
        double expectedPeak = 0.0;
        for (size_t f = 0; f < frames; ++f)
            for (size_t c = 0; c < width; ++c) {
                const double value = samples[c][f];
                if (std::fabs(value) > expectedPeak)
                    expectedPeak = std::fabs(value);
                ReferenceEncode(value, format, expected.data() + (f * width + c) * bytes);
            }
        for (size_t at = 0; at < encoded.size(); ++at)
            ASSERT_EQ(encoded[at], expected[at])
                << "byte " << at << ": frame " << at / (width * bytes) << ", channel " << (at / bytes) % width;
        EXPECT_EQ(DoubleBits(peak), DoubleBits(expectedPeak)) << peak << " for " << expectedPeak;
    }
}

std::vector<CodecCase> AllCases()
{
    std::vector<CodecCase> cases;
    for (SampleFormat format : {SampleFormat::kPcm16, SampleFormat::kPcm24, SampleFormat::kPcm32,
                                SampleFormat::kFloat32, SampleFormat::kFloat64})
        for (size_t width : {1, 2, 3, 4, 5, 6, 7, 8, 11})
            cases.push_back({format, width});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FormatsAndWidths, FrameCodec, ::testing::ValuesIn(AllCases()), CaseName);

// The interleaved calls treat a run of samples as one channel: the same
// values (NaNs and infinities kept) and bytes as the plain codec.
TEST(SampleCodecRuns, GiveThePlainCodecsSamplesAndBytes)
{
    for (SampleFormat format : {SampleFormat::kPcm16, SampleFormat::kPcm24, SampleFormat::kPcm32,
                                SampleFormat::kFloat32, SampleFormat::kFloat64})
        for (size_t count : {1, 3, 6, 1001}) {
            SCOPED_TRACE(std::string(SampleFormatName(format)) + ", " + std::to_string(count) + " samples");
            const size_t bytes = SampleBytes(format);
            const std::vector<uint8_t> stored = FileBytes(format, count, 1, static_cast<uint32_t>(count));
            std::vector<double> decoded(count);
            DecodeSamples(stored.data(), format, count, decoded.data());
            for (size_t s = 0; s < count; ++s) {
                bool notFinite = false;
                ASSERT_EQ(DoubleBits(decoded[s]), ReferenceDecodeBits(stored.data() + s * bytes, format, &notFinite))
                    << "sample " << s;
            }

            const std::vector<double> samples = PlanarSamples(count, 1, format, static_cast<uint32_t>(count))[0];
            std::vector<uint8_t> encoded(count * bytes);
            EncodeSamples(samples.data(), count, format, encoded.data());
            std::vector<uint8_t> expected(count * bytes);
            for (size_t s = 0; s < count; ++s)
                ReferenceEncode(samples[s], format, expected.data() + s * bytes);
            EXPECT_TRUE(encoded == expected);
        }
}

// The peak is the largest magnitude wherever it lies and whatever NaNs stand
// beside it: a NaN in the lane before or after the largest value, or in the
// same frame's other channels, must not hide it.
TEST(FrameCodecPeak, ANaNBesideTheLargestValueDoesNotHideIt)
{
    for (size_t width : {1, 2, 3, 6}) {
        for (size_t largest = 0; largest < 8 * width; ++largest) {
            SCOPED_TRACE("width " + std::to_string(width) + ", largest at sample " + std::to_string(largest));
            std::vector<std::vector<double>> samples(width, std::vector<double>(8, 0.25));
            for (size_t s = 0; s < 8 * width; ++s)
                if (s != largest && (s + 1 == largest || s == largest + 1 || s % width == (largest + 1) % width))
                    samples[s % width][s / width] = kNaN;
            samples[largest % width][largest / width] = -0.75;
            std::vector<const double*> channels;
            channels.reserve(samples.size());
            for (const auto& channel : samples)
                channels.push_back(channel.data());
            std::vector<uint8_t> encoded(8 * width * 8);
            for (SampleFormat format : {SampleFormat::kFloat32, SampleFormat::kPcm16})
                EXPECT_EQ(EncodeFramesPeak(channels.data(), width, 8, format, encoded.data()), 0.75);
        }
    }
}

}  // namespace
}  // namespace velmora::host::audio::frame_codec_test
