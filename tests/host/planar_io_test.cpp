#include <gtest/gtest.h>

#include <cmath>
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

struct PlanarCase {
    const char* name;
    SampleFormat format;
    int channels;
    bool wav;  // false: another container, through the interleaved calls
};

// Beyond full scale in places, so that integer files clip, and not a whole
// number of the codecs' pieces long.
constexpr int64_t kFrames = 9001;

double Sample(int64_t frame, int channel)
{
    return 1.3 * std::sin(0.001 * static_cast<double>(frame * (channel + 2))) + 0.01 * channel;
}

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
    for (auto& pointer : channels)
        pointer += 5000;
    ASSERT_TRUE(byChannels->WritePlanar(channels.data(), width, kFrames - 5000));
    EXPECT_EQ(byChannels->ClippedSamples(), byFrames->ClippedSamples());
    EXPECT_EQ(byChannels->PeakLevel(), byFrames->PeakLevel());
    ASSERT_TRUE(byFrames->Finish() && byChannels->Finish());
    EXPECT_TRUE(Bytes(Path("frames")) == Bytes(Path("channels")));

    auto framesSource = OpenAudioSource(Path("frames"), &error);
    auto channelsSource = OpenAudioSource(Path("frames"), &error);
    ASSERT_TRUE(framesSource && channelsSource) << error;
    std::vector<double> readFrames(interleaved.size());
    ASSERT_EQ(framesSource->Read(readFrames.data(), kFrames), kFrames);
    std::vector<double*> readChannels;
    readChannels.reserve(planar.size());
    for (auto& channel : planar)
        readChannels.push_back(channel.data());
    ASSERT_EQ(channelsSource->ReadPlanar(readChannels.data(), kFrames + 10), kFrames);
    for (int64_t f = 0; f < kFrames; ++f)
        for (int c = 0; c < width; ++c)
            ASSERT_EQ(planar[static_cast<size_t>(c)][static_cast<size_t>(f)],
                      readFrames[static_cast<size_t>(f * width + c)])
                << "frame " << f << " channel " << c;
}

INSTANTIATE_TEST_SUITE_P(Formats, PlanarIo,
                         ::testing::Values(PlanarCase{"Pcm16Stereo", SampleFormat::kPcm16, 2, true},
                                           PlanarCase{"Pcm24SixChannels", SampleFormat::kPcm24, 6, true},
                                           PlanarCase{"Pcm32Mono", SampleFormat::kPcm32, 1, true},
                                           PlanarCase{"Float32SixChannels", SampleFormat::kFloat32, 6, true},
                                           PlanarCase{"Float64ThreeChannels", SampleFormat::kFloat64, 3, true}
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
    info.format = SampleFormat::kFloat64;
    std::string error;
    {
        auto sink = CreateAudioSink(path, info, &error);
        ASSERT_TRUE(sink) << error;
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

}  // namespace
}  // namespace velmora::host::audio
