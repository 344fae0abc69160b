/*
 * Checks that audio sinks and sources give the same results through their planar calls, one buffer
 * for each channel, as through the interleaved ones. The tests write generated samples to files in
 * a temporary folder, finish the sink, then compare file bytes or the values read back, along with
 * clip counts and peaks. FiniteSource is wrapped around a source and tested for replacing NaNs and
 * infinities with 0 and counting them. The two parameterised suites vary sample format, channel
 * count and container, and compare the values they read by bit pattern.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>

#include "host/audio/audio_file.h"
#include "host/audio/finite_source.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::audio {
namespace {

using velmora::testing::TempFolder;

// name becomes the suffix of the test's name, so it must be unique in the list and hold only
// letters, digits or underscores.
struct PlanarCase {
    const char* name;
    SampleFormat format;
    int channels;
    bool wav;  // false: another container, through the interleaved calls
};

// Beyond full scale in places, so that integer files clip, and not a whole
// number of the codecs' pieces long.
constexpr int64_t kFrames = 9001;

// NaNs among them, on both sides of the codecs' piece boundary: an integer
// file stores them as 0, a floating-point file keeps them, and neither is a
// peak. The largest magnitude lies in the last channel.
double Sample(int64_t frame, int channel)
{
    // Frames 4095 and 4096 are the last of one 4096-frame stretch and the first of the next. A
    // mono case has no channel 1 and so gets only the first NaN.
    if ((frame == 4095 && channel == 0) || (frame == 4096 && channel == 1))
        return std::numeric_limits<double>::quiet_NaN();
    // The amplitude of 1.3 passes full scale, and the offset of 0.01 per channel lifts the later
    // channels' crests, to about 1.31 for channel 1 and 1.37 for channel 7.
    return 1.3 * std::sin(0.001 * static_cast<double>(frame * (channel + 2))) + 0.01 * channel;
}

uint64_t Bits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A NaN never equals itself under ==, and 0.0 equals -0.0; comparing bits lets a stored NaN match
// and tells the two zeros apart.
bool SameBits(double a, double b)
{
    return Bits(a) == Bits(b);
}

// Binary mode keeps the bytes free of newline translation. A file that cannot be opened gives an
// empty vector.
std::vector<char> Bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PlanarIo : public ::testing::TestWithParam<PlanarCase> {
protected:
    std::string Path(const char* stem) const
    {
        return folder.Path(std::string(stem) + (GetParam().wav ? ".wav" : ".aiff"));
    }
    AudioFileInfo Info() const
    {
        AudioFileInfo info;
        info.channels = GetParam().channels;
        info.sampleRate = 48000;
        info.format = GetParam().format;
        return info;
    }
    TempFolder folder;
};

// The planar calls write the same file, count the same clips and peak, and
// read back the same values as the interleaved ones.
TEST_P(PlanarIo, GivesTheInterleavedCallsResultsBitForBit)
{
    const int width = GetParam().channels;
    std::vector<double> interleaved(static_cast<size_t>(kFrames * width));
    std::vector<std::vector<double>> planar(static_cast<size_t>(width), std::vector<double>(kFrames));
    // Both layouts are filled from the same Sample call, so they hold identical values: frame f of
    // channel c is at f * width + c in one and at planar[c][f] in the other.
    for (int64_t f = 0; f < kFrames; ++f)
        for (int c = 0; c < width; ++c)
            interleaved[static_cast<size_t>(f * width + c)] = planar[static_cast<size_t>(c)][static_cast<size_t>(f)] =
                Sample(f, c);
    std::vector<const double*> channels;
    channels.reserve(planar.size());
    for (const auto& channel : planar)
        channels.push_back(channel.data());

    std::string error;
    auto byFrames = CreateAudioSink(Path("frames"), Info(), &error);
    auto byChannels = CreateAudioSink(Path("channels"), Info(), &error);
    ASSERT_TRUE(byFrames && byChannels) << error;
    ASSERT_TRUE(byFrames->Write(interleaved.data(), kFrames));
    // In two calls, so that a call boundary falls inside the codecs' pieces.
    ASSERT_TRUE(byChannels->WritePlanar(channels.data(), width, 5000));
    // WritePlanar takes no start offset, so the caller moves each channel's pointer past the 5000
    // frames already written; the second call then writes the remaining 4001.
    for (auto& pointer : channels)
        pointer += 5000;
    ASSERT_TRUE(byChannels->WritePlanar(channels.data(), width, kFrames - 5000));
    EXPECT_EQ(byChannels->ClippedSamples(), byFrames->ClippedSamples());
    EXPECT_EQ(byChannels->PeakLevel(), byFrames->PeakLevel());
    ASSERT_TRUE(byFrames->Finish() && byChannels->Finish());
    EXPECT_TRUE(Bytes(Path("frames")) == Bytes(Path("channels")));

    // Both sources open the file written by frames, so a difference below can only come from the
    // way it is read.
    auto framesSource = OpenAudioSource(Path("frames"), &error);
    auto channelsSource = OpenAudioSource(Path("frames"), &error);
    ASSERT_TRUE(framesSource && channelsSource) << error;
    std::vector<double> readFrames(interleaved.size());
    ASSERT_EQ(framesSource->Read(readFrames.data(), kFrames), kFrames);
    std::vector<double*> readChannels;
    readChannels.reserve(planar.size());
    for (auto& channel : planar)
        readChannels.push_back(channel.data());
    // Ten frames more than the file holds are asked for, though each buffer has room for only
    // kFrames: the read must stop at the end of the file and return the true count.
    ASSERT_EQ(channelsSource->ReadPlanar(readChannels.data(), kFrames + 10), kFrames);
    for (int64_t f = 0; f < kFrames; ++f)
        for (int c = 0; c < width; ++c)
            ASSERT_TRUE(SameBits(planar[static_cast<size_t>(c)][static_cast<size_t>(f)],
                                 readFrames[static_cast<size_t>(f * width + c)]))
                << "frame " << f << " channel " << c;
}

// The AIFF case exists only when VELMORA_HAVE_SNDFILE is defined; its leading comma lies inside
// the condition so that the list is well formed without it.
INSTANTIATE_TEST_SUITE_P(Formats, PlanarIo,
                         ::testing::Values(PlanarCase{"Pcm16Stereo", SampleFormat::kPcm16, 2, true},
                                           PlanarCase{"Pcm24SixChannels", SampleFormat::kPcm24, 6, true},
                                           PlanarCase{"Pcm32Mono", SampleFormat::kPcm32, 1, true},
                                           PlanarCase{"Float32SixChannels", SampleFormat::kFloat32, 6, true},
                                           PlanarCase{"Float64ThreeChannels", SampleFormat::kFloat64, 3, true},
                                           PlanarCase{"Pcm16SevenChannels", SampleFormat::kPcm16, 7, true},
                                           PlanarCase{"Float32EightChannels", SampleFormat::kFloat32, 8, true}
#ifdef VELMORA_HAVE_SNDFILE
                                           ,
                                           PlanarCase{"AiffPcm24FourChannels", SampleFormat::kPcm24, 4, false}
#endif
                                           ),
                         [](const ::testing::TestParamInfo<PlanarCase>& param) {
                             return std::string(param.param.name);
                         });

// A NaN and an infinity arrive as 0 and are counted, read either way.
TEST(PlanarFiniteSource, ReplacesAndCountsNonFiniteSamplesAsTheInterleavedReadDoes)
{
    TempFolder folder;
    const std::string path = folder.Path("nan.wav");
    AudioFileInfo info;
    info.channels = 2;
    info.sampleRate = 48000;
    // A 64-bit floating-point file can store NaN and infinity, so they reach the reader; an
    // integer format could not carry them.
    info.format = SampleFormat::kFloat64;
    std::string error;
    {
        // The sink is destroyed at the end of this block, before the file is opened for reading.
        auto sink = CreateAudioSink(path, info, &error);
        ASSERT_TRUE(sink) << error;
        // Three frames of left and right: the right channel is NaN, infinity and a true 0.0. All
        // three read as 0, but only the first two count, hence 2.
        const double frames[] = {
            0.5, std::numeric_limits<double>::quiet_NaN(), -0.25, std::numeric_limits<double>::infinity(), 0.125, 0.0};
        ASSERT_TRUE(sink->Write(frames, 3));
        ASSERT_TRUE(sink->Finish());
    }
    FiniteSource source(OpenAudioSource(path, &error));
    double left[3], right[3];
    double* channels[] = {left, right};
    ASSERT_EQ(source.ReadPlanar(channels, 3), 3);
    EXPECT_EQ(left[0], 0.5);
    EXPECT_EQ(left[1], -0.25);
    EXPECT_EQ(left[2], 0.125);
    EXPECT_EQ(right[0], 0.0);
    EXPECT_EQ(right[1], 0.0);
    EXPECT_EQ(right[2], 0.0);
    EXPECT_EQ(source.NonFiniteSamples(), 2);
}

// An infinity is a level and clips in an integer file, written either way.
TEST(PlanarWrite, TakesAnInfinityAsPeakAndClipAsTheInterleavedWriteDoes)
{
    TempFolder folder;
    AudioFileInfo info;
    info.channels = 6;
    info.sampleRate = 48000;
    info.format = SampleFormat::kPcm16;
    constexpr int64_t kLength = 10;
    std::vector<std::vector<double>> planar(6, std::vector<double>(kLength, 0.25));
    // One negative infinity among 60 samples: its magnitude makes the peak positive infinity, and
    // as 0.25 is within range it is the only clip.
    planar[3][7] = -std::numeric_limits<double>::infinity();
    std::vector<double> interleaved;
    interleaved.reserve(static_cast<size_t>(kLength) * planar.size());
    std::vector<const double*> channels;
    channels.reserve(planar.size());
    for (int64_t f = 0; f < kLength; ++f)
        for (const auto& channel : planar)
            interleaved.push_back(channel[static_cast<size_t>(f)]);
    for (const auto& channel : planar)
        channels.push_back(channel.data());
    std::string error;
    auto byFrames = CreateAudioSink(folder.Path("frames.wav"), info, &error);
    auto byChannels = CreateAudioSink(folder.Path("channels.wav"), info, &error);
    ASSERT_TRUE(byFrames && byChannels) << error;
    ASSERT_TRUE(byFrames->Write(interleaved.data(), kLength));
    ASSERT_TRUE(byChannels->WritePlanar(channels.data(), 6, kLength));
    EXPECT_EQ(byChannels->PeakLevel(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(byChannels->ClippedSamples(), 1);
    EXPECT_EQ(byFrames->ClippedSamples(), 1);
    ASSERT_TRUE(byFrames->Finish() && byChannels->Finish());
    EXPECT_TRUE(Bytes(folder.Path("frames.wav")) == Bytes(folder.Path("channels.wav")));
}

struct FiniteCase {
    const char* name;
    const char* extension;  // ".wav" is ours; the others go through the interleaved calls
    SampleFormat format;
    int channels;
};

class PlanarFinite : public ::testing::TestWithParam<FiniteCase> {};

// The non-finite samples, on both sides of the readers' piece boundaries and
// at both ends, arrive as 0 and are counted, read planar in two calls or
// interleaved; every other sample is the plain source's.
TEST_P(PlanarFinite, ReplacesExactlyTheNonFiniteSamplesReadEitherWay)
{
    const FiniteCase& param = GetParam();
    const int width = param.channels;
    constexpr int64_t kLength = 9001;
    struct Placed {
        int64_t frame;
        int channel;
        double value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The five frames differ, so no entry overwrites another even in mono, where width - 1 and
    // width / 2 are both 0; the expected count is thus five for every width. The first planar read
    // of 4097 frames covers three of them, the second the other two.
    const std::vector<Placed> placed = {
        {0, 0, nan}, {4095, width - 1, inf}, {4096, 0, -inf}, {4100, width / 2, nan}, {kLength - 1, width - 1, nan}};
    std::vector<double> frames(static_cast<size_t>(kLength * width));
    for (int64_t f = 0; f < kLength; ++f)
        for (int c = 0; c < width; ++c)
            frames[static_cast<size_t>(f * width + c)] = 0.5 * std::sin(0.003 * static_cast<double>(f + 100 * c));
    for (const Placed& p : placed)
        frames[static_cast<size_t>(p.frame * width + p.channel)] = p.value;

    TempFolder folder;
    const std::string path = folder.Path(std::string("finite") + param.extension);
    AudioFileInfo info;
    info.channels = width;
    info.sampleRate = 48000;
    info.format = param.format;
    std::string error;
    {
        auto sink = CreateAudioSink(path, info, &error);
        ASSERT_TRUE(sink) << error;
        ASSERT_TRUE(sink->Write(frames.data(), kLength));
        ASSERT_TRUE(sink->Finish());
    }
    // The plain source gives the values as the file stores them, rounded to float32 in some cases,
    // so they and not frames are the reference for the finite samples.
    auto plain = OpenAudioSource(path, &error);
    ASSERT_TRUE(plain) << error;
    std::vector<double> stored(frames.size());
    ASSERT_EQ(plain->Read(stored.data(), kLength), kLength);

    FiniteSource planarSource(OpenAudioSource(path, &error));
    // The filler -1.0 lies outside the sine's range of -0.5 to 0.5, so a slot that a read skips
    // shows up as a mismatch.
    std::vector<std::vector<double>> planar(static_cast<size_t>(width), std::vector<double>(kLength, -1.0));
    std::vector<double*> at;
    at.reserve(planar.size());
    for (auto& channel : planar)
        at.push_back(channel.data());
    ASSERT_EQ(planarSource.ReadPlanar(at.data(), 4097), 4097);
    for (auto& pointer : at)
        pointer += 4097;
    // The request exceeds what is left, so the call must return 9001 - 4097 = 4904 frames.
    ASSERT_EQ(planarSource.ReadPlanar(at.data(), kLength), kLength - 4097);
    FiniteSource interleavedSource(OpenAudioSource(path, &error));
    std::vector<double> interleaved(frames.size(), -1.0);
    ASSERT_EQ(interleavedSource.Read(interleaved.data(), kLength), kLength);

    // The planar count adds up over both calls to ReadPlanar.
    EXPECT_EQ(planarSource.NonFiniteSamples(), static_cast<int64_t>(placed.size()));
    EXPECT_EQ(interleavedSource.NonFiniteSamples(), static_cast<int64_t>(placed.size()));
    for (int64_t f = 0; f < kLength; ++f)
        for (int c = 0; c < width; ++c) {
            const double original = stored[static_cast<size_t>(f * width + c)];
            // A finite sample must come through with its bits unchanged, while a replaced one must
            // be +0.0, since SameBits would reject -0.0.
            const double expected = std::isfinite(original) ? original : 0.0;
            ASSERT_TRUE(SameBits(planar[static_cast<size_t>(c)][static_cast<size_t>(f)], expected))
                << "planar, frame " << f << " channel " << c;
            ASSERT_TRUE(SameBits(interleaved[static_cast<size_t>(f * width + c)], expected))
                << "interleaved, frame " << f << " channel " << c;
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, PlanarFinite,
                         ::testing::Values(FiniteCase{"Float32Mono", ".wav", SampleFormat::kFloat32, 1},
                                           FiniteCase{"Float32SixChannels", ".wav", SampleFormat::kFloat32, 6},
                                           FiniteCase{"Float64FiveChannels", ".wav", SampleFormat::kFloat64, 5},
                                           FiniteCase{"Float32NineChannels", ".wav", SampleFormat::kFloat32, 9}
#ifdef VELMORA_HAVE_SNDFILE
                                           ,
                                           FiniteCase{"CafFloat32ThreeChannels", ".caf", SampleFormat::kFloat32, 3}
#endif
                                           ),
                         [](const ::testing::TestParamInfo<FiniteCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace velmora::host::audio
