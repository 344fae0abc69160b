/*
 * Writes audio files to a temporary folder and reads them back, and feeds the WAV reader files
 * assembled byte by byte. The round trips send samples through a sink, which must be finished
 * before a source opens the same path, and compare the doubles for exact equality. WavBytes
 * produces a small valid file, and the malformed cases either change a field before it is built or
 * patch the bytes afterwards. The remaining tests cover rounding, chunk skipping, sign extension,
 * refused parameters and containers other than WAV.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>

#include "host/audio/audio_file.h"
#include "host/audio/wav_format.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::audio {
namespace {

using velmora::testing::ReadBytes;
using velmora::testing::TempFolder;
using velmora::testing::WriteBytes;

// Samples every format stores exactly: multiples of 2^-15 inside full scale,
// with both ends of the 16-bit range.
std::vector<double> ExactSamples(int channels, int frames)
{
    std::vector<double> samples;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) {
            // The multipliers scatter the values over the 16-bit range. Frame 0 of channel 1 gives
            // 104729 % 65536 - 32768 = 6425. The product must fit in an int: 200000 frames reach
            // about 1.58 billion, while some 271000 would pass the limit.
            const int step = (f * 7919 + c * 104729) % 65536 - 32768;
            samples.push_back(step / 32768.0);
        }
    // The first and last samples are overwritten with the two range ends, so at least one frame
    // and one channel are needed.
    samples[0] = -1.0;
    samples[samples.size() - 1] = 32767.0 / 32768.0;
    return samples;
}

std::vector<double> ReadAll(AudioSource& source)
{
    // One frame more than the header states is requested, so a source that runs past its own
    // length returns a longer vector and the comparison fails. The eight spare samples hold that
    // extra frame for up to eight channels.
    std::vector<double> samples(static_cast<size_t>(source.Info().frames * source.Info().channels) + 8);
    const int64_t got = source.Read(samples.data(), source.Info().frames + 1);
    samples.resize(static_cast<size_t>(got * source.Info().channels));
    return samples;
}

// One combination of sample encoding and header layout; the channel counts are looped over inside
// the test.
struct RoundTripCase {
    SampleFormat format;
    WavWriteOptions::Header header;
};

class WavRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WavRoundTrip, EveryChannelCountReadsBackExactly)
{
    TempFolder folder;
    for (int channels = 1; channels <= 6; ++channels) {
        SCOPED_TRACE(channels);
        const int frames = 777;
        const std::vector<double> written = ExactSamples(channels, frames);
        AudioFileInfo info;
        info.channels = channels;
        // The rate differs for each channel count, 44101 to 44106, so a fixed or leftover rate in
        // the header would be noticed.
        info.sampleRate = 44100 + channels;
        info.format = GetParam().format;
        const std::string path = folder.Path("round.wav");
        std::string error;
        auto sink = CreateWavSink(path, info, &error, {GetParam().header});
        ASSERT_TRUE(sink) << error;
        // Two writes: the header must add them up.
        ASSERT_TRUE(sink->Write(written.data(), 300));
        // The pointer advances in samples but the length is in frames: with 6 channels the second
        // write starts at sample 1800 and covers 477 frames.
        ASSERT_TRUE(sink->Write(written.data() + 300 * channels, frames - 300));
        ASSERT_TRUE(sink->Finish());

        auto source = OpenAudioSource(path, &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(source->Info().channels, channels);
        EXPECT_EQ(source->Info().sampleRate, 44100 + channels);
        EXPECT_EQ(source->Info().frames, frames);
        EXPECT_EQ(source->Info().format, GetParam().format);
        EXPECT_EQ(ReadAll(*source), written);
        // 24-bit samples in 777 frames of an odd channel count leave an odd
        // data size: the pad byte must be counted in the RIFF size.
        const std::vector<uint8_t> bytes = ReadBytes(path);
        uint32_t riffSize;
        std::memcpy(&riffSize, bytes.data() + 4, 4);
        // The RIFF size leaves out the four-byte tag and the size field itself, hence the 8. In
        // mono 24-bit the data is 777 * 3 = 2331 bytes, so one pad byte is part of the sum.
        EXPECT_EQ(riffSize + 8, bytes.size());
    }
}

// The writer encodes into a buffer of half a megabyte and writes from it: a
// file of several such pieces, half written interleaved and half planar
// (neither ending on a piece boundary), reads back sample for sample.
TEST_P(WavRoundTrip, WritesLongerThanTheWritersBufferReadBackExactly)
{
    TempFolder folder;
    constexpr int kChannels = 3;
    // Even the smallest format fills several pieces: 3 channels of 16 bits take 6 bytes a frame,
    // 1200000 bytes in all, against 524288 for half a megabyte. 64-bit floats take 4800000 bytes.
    constexpr int kFrames = 200000;
    constexpr int kInterleavedFrames = 100001;
    const std::vector<double> written = ExactSamples(kChannels, kFrames);
    AudioFileInfo info;
    info.channels = kChannels;
    info.sampleRate = 48000;
    info.format = GetParam().format;
    const std::string path = folder.Path("long.wav");
    std::string error;
    auto sink = CreateWavSink(path, info, &error, {GetParam().header});
    ASSERT_TRUE(sink) << error;
    ASSERT_TRUE(sink->Write(written.data(), kInterleavedFrames));
    std::vector<std::vector<double>> planar(kChannels);
    // Splits the rest of the frames by channel. Each planar vector starts again at index 0, so
    // planar[c][0] holds frame 100001.
    for (int f = kInterleavedFrames; f < kFrames; ++f)
        for (int c = 0; c < kChannels; ++c)
            planar[static_cast<size_t>(c)].push_back(written[static_cast<size_t>(f * kChannels + c)]);
    // The pointers are taken after the vectors are filled, because push_back may move their
    // storage.
    const double* channels[kChannels] = {planar[0].data(), planar[1].data(), planar[2].data()};
    ASSERT_TRUE(sink->WritePlanar(channels, kChannels, kFrames - kInterleavedFrames));
    ASSERT_TRUE(sink->Finish());

    auto source = OpenAudioSource(path, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Info().frames, kFrames);
    EXPECT_TRUE(ReadAll(*source) == written);
}

// Five sample formats, each with both header layouts, make ten cases for each of the two
// round-trip tests.
INSTANTIATE_TEST_SUITE_P(
    AllFormats, WavRoundTrip,
    ::testing::Values(RoundTripCase{SampleFormat::kPcm16, WavWriteOptions::Header::kPlain},
                      RoundTripCase{SampleFormat::kPcm16, WavWriteOptions::Header::kExtensible},
                      RoundTripCase{SampleFormat::kPcm24, WavWriteOptions::Header::kPlain},
                      RoundTripCase{SampleFormat::kPcm24, WavWriteOptions::Header::kExtensible},
                      RoundTripCase{SampleFormat::kPcm32, WavWriteOptions::Header::kPlain},
                      RoundTripCase{SampleFormat::kPcm32, WavWriteOptions::Header::kExtensible},
                      RoundTripCase{SampleFormat::kFloat32, WavWriteOptions::Header::kPlain},
                      RoundTripCase{SampleFormat::kFloat32, WavWriteOptions::Header::kExtensible},
                      RoundTripCase{SampleFormat::kFloat64, WavWriteOptions::Header::kPlain},
                      RoundTripCase{SampleFormat::kFloat64, WavWriteOptions::Header::kExtensible}));

struct IntegerCase {
    SampleFormat format;
    // The number of integer steps from zero to full scale, two to the power of the bit count less
    // one.
    double scale;
};

TEST(WavIntegerSamples, RoundToNearestAndSaturateAtBothEnds)
{
    for (const IntegerCase& c : {IntegerCase{SampleFormat::kPcm16, 32768.0},
                                 IntegerCase{SampleFormat::kPcm24, 8388608.0},
                                 IntegerCase{SampleFormat::kPcm32, 2147483648.0}}) {
        SCOPED_TRACE(SampleFormatName(c.format));
        // In 16 bits, 1.5 and 1.0 both end at 32767/32768, the highest code, while -2.0 ends at
        // -1.0, which has a code of its own. An input of 0.4 steps rounds to 0, and 0.6 and -0.6
        // steps round to 1 and -1, where truncation would give 0.
        const std::vector<double> written = {1.5, -2.0, 1.0, -1.0, 0.4 / c.scale, 0.6 / c.scale, -0.6 / c.scale};
        const std::vector<double> expected = {(c.scale - 1) / c.scale, -1.0, (c.scale - 1) / c.scale, -1.0,
                                              0.0, 1.0 / c.scale, -1.0 / c.scale};
        TempFolder folder;
        AudioFileInfo info{1, 48000, 0, c.format};
        std::string error;
        auto sink = CreateWavSink(folder.Path("s.wav"), info, &error);
        ASSERT_TRUE(sink) << error;
        ASSERT_TRUE(sink->Write(written.data(), static_cast<int64_t>(written.size())));
        ASSERT_TRUE(sink->Finish());
        auto source = OpenAudioSource(folder.Path("s.wav"), &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(ReadAll(*source), expected);
    }
}

// A WAV file built field by field, to be broken one field at a time.
struct WavBytes {
    // The defaults agree with each other: 2 channels of 16 bits make a block of 4 bytes, and 3
    // frames make 12 data bytes. A case that changes one field has to change the related ones too
    // if the file is to stay valid.
    uint16_t tag = 1;
    uint16_t channels = 2;
    uint32_t rate = 48000;
    uint16_t blockAlign = 4;
    uint16_t bits = 16;
    // Only the size written into the chunk header. The number of fmt bytes that follow depends on
    // extensible, so the two can be made to disagree.
    uint32_t fmtSize = 16;
    uint32_t dataFrames = 3;
    bool extensible = false;
    std::vector<uint8_t> bytes;

    static void Put(std::vector<uint8_t>& out, uint32_t value, int size)
    {
        // Lowest byte first, as WAV stores numbers: 48000 is 0xBB80 and goes out in four bytes as
        // 80 BB 00 00.
        for (int i = 0; i < size; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    static void Tag(std::vector<uint8_t>& out, const char* text)
    {
        // Takes exactly four characters, so shorter names need their trailing space, as in "fmt ".
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(text[i]));
    }

    std::vector<uint8_t> Fmt() const
    {
        std::vector<uint8_t> fmt;
        // In the extensible layout the first field holds a marker, and the real format tag moves
        // into the subformat further down.
        Put(fmt, extensible ? 0xFFFE : tag, 2);
        Put(fmt, channels, 2);
        Put(fmt, rate, 4);
        // Bytes per second follow from the two fields, 48000 * 4 = 192000 by default, so changing
        // either keeps this one in step.
        Put(fmt, rate * blockAlign, 4);
        Put(fmt, blockAlign, 2);
        Put(fmt, bits, 2);
        if (extensible) {
            // The size of the extension that follows: 2 bytes of bit count, 4 of mask and 16 of
            // subformat, the last made of the 2-byte tag and the 14-byte tail. With the first 16
            // bytes and this field the fmt content is 40 bytes.
            Put(fmt, 22, 2);
            Put(fmt, bits, 2);
            Put(fmt, 3, 4);
            Put(fmt, tag, 2);
            const uint8_t tail[14] = {0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
            for (uint8_t byte : tail)
                fmt.push_back(byte);
        }
        return fmt;
    }

    std::vector<uint8_t> Build() const
    {
        const std::vector<uint8_t> fmt = Fmt();
        std::vector<uint8_t> body;
        Tag(body, "WAVE");
        Tag(body, "fmt ");
        // An extensible file gets its true size of 40 only while fmtSize is still at its default.
        // A case that sets another value, such as 18, keeps it.
        Put(body, fmtSize == 16 && extensible ? 40 : fmtSize, 4);
        for (uint8_t byte : fmt)
            body.push_back(byte);
        Tag(body, "data");
        Put(body, dataFrames * blockAlign, 4);
        // The data bytes count up from 0, so each sample's value tells its position. The layout
        // test relies on this for the words 0x0100 and 0x0B0A.
        for (uint32_t i = 0; i < dataFrames * blockAlign; ++i)
            body.push_back(static_cast<uint8_t>(i));
        std::vector<uint8_t> out;
        Tag(out, "RIFF");
        // The body starts at WAVE, so its length is the RIFF size. By default that is 4 + 8 + 16 +
        // 8 + 12 = 48, and the file has 56 bytes.
        Put(out, static_cast<uint32_t>(body.size()), 4);
        for (uint8_t byte : body)
            out.push_back(byte);
        return out;
    }
};

void Set32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    // Copies in the machine's byte order, which matches the file on a little-endian host. Four
    // bytes must exist at the offset, as nothing is checked here.
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Offsets in a plain 16-byte-fmt file: RIFF size 4, fmt size 16, channels
// 22, rate 24, block align 32, bits 34, data size 40, samples from 44.
struct MalformedCase {
    const char* what;
    // A function rather than the bytes themselves, so a file is built when its test runs and not
    // while the cases are being registered.
    std::function<std::vector<uint8_t>()> bytes;
};

class MalformedWav : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedWav, IsRejectedWithAReason)
{
    TempFolder folder;
    const std::string path = folder.Path("bad.wav");
    WriteBytes(path, GetParam().bytes());
    std::string error;
    // The WAV reader is tried directly first and must give a reason of its own; the text is
    // cleared afterwards so that it cannot satisfy the second check.
    EXPECT_FALSE(OpenWavSource(path, &error));
    EXPECT_FALSE(error.empty());
    // The general entry point refuses it as well, naming the file.
    error.clear();
    EXPECT_FALSE(OpenAudioSource(path, &error));
    EXPECT_NE(error.find(path), std::string::npos);
}

std::vector<uint8_t> Truncated(size_t length)
{
    std::vector<uint8_t> bytes = WavBytes{}.Build();
    // The whole file is 56 bytes, so the lengths used here only shorten it. At 30 it ends within
    // the fmt content, bytes 20 to 35, and at 47 it keeps 3 of the 12 sample bytes. The size
    // fields still state the full lengths.
    bytes.resize(length);
    return bytes;
}

std::vector<uint8_t> With(size_t offset, uint32_t value)
{
    std::vector<uint8_t> bytes = WavBytes{}.Build();
    // Patches the finished file, so the other sizes no longer agree with the changed one. A RIFF
    // size of 2, for example, is less than the four bytes of WAVE that it has to cover.
    Set32(bytes, offset, value);
    return bytes;
}

std::vector<uint8_t> Field(std::function<void(WavBytes&)> change)
{
    WavBytes wav;
    // The change comes before the build, so the derived sizes follow it and the field itself is
    // the only thing wrong. A block align of 6 gives a data size of 18 with 18 bytes behind it.
    change(wav);
    return wav.Build();
}

INSTANTIATE_TEST_SUITE_P(
    Headers, MalformedWav,
    ::testing::Values(
        MalformedCase{"empty", [] { return Truncated(0); }},
        MalformedCase{"half a RIFF header", [] { return Truncated(8); }},
        MalformedCase{"inside the fmt chunk", [] { return Truncated(30); }},
        MalformedCase{"samples cut short", [] { return Truncated(47); }},
        MalformedCase{"RIFF size beyond the file", [] { return With(4, 0xFFFFFFF0u); }},
        MalformedCase{"RIFF size below WAVE", [] { return With(4, 2); }},
        MalformedCase{"fmt size beyond the file", [] { return With(16, 0x7FFFFFFFu); }},
        MalformedCase{"data size beyond the file", [] { return With(40, 0xFFFFFFFFu); }},
        MalformedCase{"fmt shorter than 16 bytes",
                      [] {
                          std::vector<uint8_t> bytes = WavBytes{}.Build();
                          // With a size of 12 the chunk ends before the block align and the bit
                          // count, which take its last four bytes.
                          Set32(bytes, 16, 12);
                          return bytes;
                      }},
        MalformedCase{"not RIFF", [] { return With(0, 0x58464952u); }},
        MalformedCase{"not WAVE", [] { return With(8, 0x45564157u + 1); }},
        MalformedCase{"zero channels", [] { return Field([](WavBytes& w) { w.channels = 0; }); }},
        MalformedCase{"odd block align", [] { return Field([](WavBytes& w) { w.blockAlign = 3; }); }},
        MalformedCase{"block align of another channel count",
                      [] { return Field([](WavBytes& w) { w.blockAlign = 6; }); }},
        MalformedCase{"zero sample rate", [] { return Field([](WavBytes& w) { w.rate = 0; }); }},
        MalformedCase{"12-bit PCM", [] { return Field([](WavBytes& w) { w.bits = 12; }); }},
        MalformedCase{"16-bit float", [] { return Field([](WavBytes& w) { w.tag = 3; }); }},
        MalformedCase{"an unknown format tag", [] { return Field([](WavBytes& w) { w.tag = 0x55; }); }},
        MalformedCase{"extensible fmt of 18 bytes",
                      [] {
                          WavBytes w;
                          w.extensible = true;
                          // All 40 fmt bytes are still written, but the chunk claims only 18,
                          // which leaves the subformat outside it.
                          w.fmtSize = 18;
                          return w.Build();
                      }},
        MalformedCase{"extensible with a foreign subformat",
                      [] {
                          WavBytes w;
                          w.extensible = true;
                          std::vector<uint8_t> bytes = w.Build();
                          // The fmt content starts at 20 and its subformat at 24 within that, so
                          // 26 is the first byte after the two-byte tag. The tag still says PCM
                          // while the rest of the subformat no longer matches.
                          bytes[20 + 26] ^= 0xFF;
                          return bytes;
                      }},
        MalformedCase{"no data chunk",
                      [] {
                          std::vector<uint8_t> bytes = WavBytes{}.Build();
                          // Offset 36 is the name of the data chunk. Its size stays valid, so a
                          // reader can step over it and reaches the end without finding samples.
                          std::memcpy(bytes.data() + 36, "junk", 4);
                          return bytes;
                      }},
        MalformedCase{"data before fmt",
                      [] {
                          std::vector<uint8_t> bytes = WavBytes{}.Build();
                          // Only the names are exchanged, and each chunk keeps its size and
                          // content. The reader therefore meets samples before it knows their
                          // format.
                          std::memcpy(bytes.data() + 12, "data", 4);
                          std::memcpy(bytes.data() + 36, "fmt ", 4);
                          return bytes;
                      }},
        MalformedCase{"two fmt chunks",
                      [] {
                          std::vector<uint8_t> bytes = WavBytes{}.Build();
                          // The data chunk becomes a second fmt chunk of 12 bytes, which also
                          // leaves the file without a data chunk.
                          std::memcpy(bytes.data() + 36, "fmt ", 4);
                          return bytes;
                      }}),
    [](const ::testing::TestParamInfo<MalformedCase>& param) {
        std::string name;
        // Replaces what GoogleTest does not accept in a test name: "16-bit float" becomes
        // 16_bit_float. Two descriptions must not become equal this way. The cast is needed
        // because isalnum is undefined for negative values.
        for (const char* c = param.param.what; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

TEST(WavLayout, SkipsForeignChunksWithTheirPadAndDropsATrailingPartialFrame)
{
    WavBytes wav;
    std::vector<uint8_t> bytes = wav.Build();
    // A LIST chunk of odd length, padded, between fmt and data.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk begins. The LIST size says 3 but 4 bytes follow, so a
    // reader that ignores the pad would look for the next chunk one byte too early.
    bytes.insert(bytes.begin() + 36, list.begin(), list.end());
    // Two stray bytes after the samples belong to no frame.
    const size_t dataSize = 44 + 12 - 4;
    // The inserted 12 bytes move the data size field from 40 to 52. It now claims 14 bytes, which
    // at 4 bytes a frame is 3 whole frames with 2 bytes left over.
    Set32(bytes, dataSize, 3 * 4 + 2);
    bytes.push_back(0x7F);
    bytes.push_back(0x7F);
    // Comes last because it depends on the final length: 56 + 12 + 2 = 70 bytes, so the field
    // holds 62.
    Set32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    TempFolder folder;
    WriteBytes(folder.Path("list.wav"), bytes);
    std::string error;
    auto source = OpenWavSource(folder.Path("list.wav"), &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(source->Info().frames, 3);
    const std::vector<double> samples = ReadAll(*source);
    ASSERT_EQ(samples.size(), 6u);
    // Bytes 0,1 then 2,3 ... as 16-bit little-endian words.
    EXPECT_EQ(samples[0], (0x0100) / 32768.0);
    // The last sample of frame 3 is built from data bytes 10 and 11, so the two stray 0x7F bytes
    // have not been taken in.
    EXPECT_EQ(samples[5], (0x0B0A) / 32768.0);
}

TEST(WavLayout, ReadsTwentyFourBitsWithTheirSign)
{
    WavBytes wav;
    wav.channels = 1;
    wav.bits = 24;
    wav.blockAlign = 3;
    // Two mono frames of 3 bytes make 6 data bytes, the same length as the array copied over them
    // below.
    wav.dataFrames = 2;
    std::vector<uint8_t> bytes = wav.Build();
    // Lowest byte first, these are 0x800000 and 0x7FFFFF, the two ends of the 24-bit range.
    // Without sign extension the first would come out as +1.0 instead of -1.0.
    const uint8_t samples[6] = {0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F};
    std::memcpy(bytes.data() + 44, samples, sizeof samples);
    TempFolder folder;
    WriteBytes(folder.Path("24.wav"), bytes);
    std::string error;
    auto source = OpenWavSource(folder.Path("24.wav"), &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(ReadAll(*source), (std::vector<double>{-1.0, 8388607.0 / 8388608.0}));
}

TEST(AudioSink, RefusesChannelCountsAndRatesNoFileCanHold)
{
    TempFolder folder;
    std::string error;
    // In turn: no channels, a rate of zero, and one channel more than the limit. Each must be
    // refused when the sink is created, before there are any samples.
    EXPECT_FALSE(CreateAudioSink(folder.Path("a.wav"), {0, 48000, 0, SampleFormat::kPcm16}, &error));
    EXPECT_FALSE(CreateAudioSink(folder.Path("a.wav"), {2, 0, 0, SampleFormat::kPcm16}, &error));
    EXPECT_FALSE(CreateAudioSink(folder.Path("a.wav"), {kMaxFileChannels + 1, 48000, 0, SampleFormat::kPcm16}, &error));
}

struct ContainerCase {
    const char* name;
    SampleFormat format;
};

// Other containers go through libsndfile on the native build; the 32-bit
// build says it handles WAV only.
TEST(OtherContainers, RoundTripNativelyOrAreRefusedByName)
{
    for (const ContainerCase& c : {ContainerCase{"x.aiff", SampleFormat::kPcm24},
                                   ContainerCase{"x.flac", SampleFormat::kPcm16},
                                   ContainerCase{"x.caf", SampleFormat::kFloat64}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path(c.name);
        // The values are multiples of 2^-15, so the 16-bit, 24-bit and 64-bit float cases can all
        // hold them exactly and the comparison below needs no tolerance.
        const std::vector<double> written = ExactSamples(3, 500);
        std::string error;
        auto sink = CreateAudioSink(path, {3, 32000, 0, c.format}, &error);
#ifdef VELMORA_HAVE_SNDFILE
        ASSERT_TRUE(sink) << error;
        ASSERT_TRUE(sink->Write(written.data(), 500));
        ASSERT_TRUE(sink->Finish());
        auto source = OpenAudioSource(path, &error);
        ASSERT_TRUE(source) << error;
        EXPECT_EQ(source->Info().channels, 3);
        EXPECT_EQ(source->Info().sampleRate, 32000);
        EXPECT_EQ(source->Info().frames, 500);
        EXPECT_EQ(source->Info().format, c.format);
        EXPECT_EQ(ReadAll(*source), written);
#else
        // Refusal must come at creation and with a message that tells the user which files are
        // handled.
        EXPECT_FALSE(sink);
        EXPECT_NE(error.find("WAV files only"), std::string::npos) << error;
#endif
    }
}

}  // namespace
}  // namespace velmora::host::audio
