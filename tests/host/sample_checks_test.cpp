// What the tool's file layer says about samples: reads that stop early are
// errors, clipped samples are counted as the encoder rounds them, and
// non-finite input never reaches the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "host/audio/audio_file.h"
#include "host/audio/finite_source.h"
#include "tests/support/temp_folder.h"

namespace velmora::host::audio {
namespace {

using velmora::testing::TempFolder;

// Interleaved samples of a slow sine at half of full scale: nothing clips, and the changing values
// give a compressed format real data to store.
std::vector<double> Ramp(int channels, int frames)
{
    std::vector<double> samples(static_cast<size_t>(channels * frames));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(0.01 * static_cast<double>(i)) * 0.5;
    return samples;
}

// Takes interleaved samples, whose number must be a multiple of info.channels because the sink
// counts in frames. The sink is destroyed on return, before a test opens the path again.
void Write(const std::string& path, const AudioFileInfo& info, const std::vector<double>& samples)
{
    std::string error;
    auto sink = CreateAudioSink(path, info, &error);
    ASSERT_TRUE(sink) << error;
    ASSERT_TRUE(sink->Write(samples.data(), static_cast<int64_t>(samples.size()) / info.channels));
    ASSERT_TRUE(sink->Finish());
}

// Read returns frames, and 0 ends the loop both at the true end and when a file stops early. Only
// ReadError, asked afterwards, tells the two apart.
int64_t ReadEverything(AudioSource& source)
{
    std::vector<double> block(1024 * static_cast<size_t>(source.Info().channels));
    int64_t total = 0;
    while (const int64_t got = source.Read(block.data(), 1024))
        total += got;
    return total;
}

// The file loses its second half after the header was read, as when another
// program truncates it or the disk gives up.
TEST(ReadErrors, AWavFileThatEndsBeforeItsHeaderSaysIsAnError)
{
    TempFolder folder;
    const std::string path = folder.Path("short.wav");
    const AudioFileInfo info{2, 48000, 0, SampleFormat::kPcm16};
    Write(path, info, Ramp(2, 10000));
    std::string error;
    auto source = OpenAudioSource(path, &error);
    ASSERT_TRUE(source) << error;
    ASSERT_EQ(source->Info().frames, 10000);
    // A 16-bit stereo frame takes 4 bytes, so this removes the last 6000 of 10000 frames and
    // leaves 4000. It has to follow the open, when the source has already taken 10000 from the
    // header.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4 * 6000);
    EXPECT_EQ(ReadEverything(*source), 4000);
    EXPECT_NE(source->ReadError().find("ends 6000 frames before its header says"), std::string::npos)
        << source->ReadError();
}

TEST(ReadErrors, ACompleteFileReadsWithoutError)
{
    TempFolder folder;
    const std::string path = folder.Path("whole.wav");
    Write(path, {2, 48000, 0, SampleFormat::kPcm24}, Ramp(2, 5000));
    std::string error;
    auto source = OpenAudioSource(path, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_EQ(ReadEverything(*source), 5000);
    EXPECT_EQ(source->ReadError(), "");
}

#ifdef VELMORA_HAVE_SNDFILE
// libsndfile ends a cut FLAC stream as though it were complete.
TEST(ReadErrors, ATruncatedFlacFileIsAnError)
{
    TempFolder folder;
    const std::string path = folder.Path("cut.flac");
    Write(path, {2, 48000, 0, SampleFormat::kPcm16}, Ramp(2, 48000));
    // Cut before it is opened, unlike the WAV file above. How many frames survive depends on the
    // compression, so the test asks only for fewer than 48000.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    std::string error;
    auto source = OpenAudioSource(path, &error);
    ASSERT_TRUE(source) << error;
    EXPECT_LT(ReadEverything(*source), 48000);
    EXPECT_NE(source->ReadError(), "");
}
#endif

// Full scale 1.0; an integer file holds -scale .. scale - 1 after rounding
// to nearest.
TEST(ClipCounts, SamplesBeyondAnIntegerFormatsRangeAreCountedWithThePeak)
{
    struct Case {
        const char* name;
        SampleFormat format;
        std::vector<double> samples;
        int64_t clipped;
        double peak;
    };
    // Both steps are powers of two, so sums such as 1.0 + lsb24 are exact in a double and the
    // peaks can be compared with EXPECT_EQ.
    const double lsb16 = 1.0 / 32768.0;
    const double lsb24 = 1.0 / 8388608.0;
    // In 16 bits, 1.0 less 1.4 steps is 32766.6, which rounds to 32767 and fits, while 1.0 less
    // 0.4 steps is 32767.6, which rounds to 32768 and clips. -1.0 is exactly -32768 and fits. In
    // the float case 3.0 and -4.0 clip nothing and only set the peak.
    const Case cases[] = {
        {"16-bit inside", SampleFormat::kPcm16, {0.5, -1.0, 1.0 - lsb16, 1.0 - 1.4 * lsb16}, 0, 1.0},
        {"16-bit beyond", SampleFormat::kPcm16, {1.0, 1.0 - 0.4 * lsb16, -1.0 - lsb16, 2.0, 0.1}, 4, 2.0},
        {"24-bit", SampleFormat::kPcm24, {1.0 - lsb24, 1.0, -1.0, -1.0 - lsb24}, 2, 1.0 + lsb24},
        {"32-bit", SampleFormat::kPcm32, {1.0, -1.0, 0.25}, 1, 1.0},
        {"float keeps every level", SampleFormat::kFloat32, {3.0, -4.0, 0.5}, 0, 4.0},
        {"infinity clips",
         SampleFormat::kPcm16,
         {std::numeric_limits<double>::infinity()},
         1,
         std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipCounter counter;
        counter.Count(c.samples.data(), c.samples.size(), c.format);
        EXPECT_EQ(counter.Clipped(), c.clipped);
        EXPECT_EQ(counter.Peak(), c.peak);
    }
}

TEST(ClipCounts, ASinkCountsWhatItWroteAcrossWrites)
{
    TempFolder folder;
    std::string error;
    auto sink = CreateAudioSink(folder.Path("loud.wav"), {1, 8000, 0, SampleFormat::kPcm16}, &error);
    ASSERT_TRUE(sink) << error;
    // 1.5 clips in this write, -1.25 and 1.0 in the next, which makes 3. The peak of 1.5 comes
    // from the first write, so the second must not reset it.
    const std::vector<double> first = {0.5, 1.5, -0.25};
    const std::vector<double> second = {-1.25, 1.0, 0.0};
    ASSERT_TRUE(sink->Write(first.data(), 3));
    ASSERT_TRUE(sink->Write(second.data(), 3));
    ASSERT_TRUE(sink->Finish());
    EXPECT_EQ(sink->ClippedSamples(), 3);
    EXPECT_EQ(sink->PeakLevel(), 1.5);
}

TEST(FiniteSource, NonFiniteSamplesAreCountedAndGivenOnAsZero)
{
    TempFolder folder;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The finite values are exact in float32, so they can be compared for equality after the round
    // trip. A NaN that got through would fail that comparison, as it equals nothing.
    const std::vector<double> written = {0.25, nan, -inf, 0.5, inf, -0.75, nan, 0.125};
    const std::vector<double> expected = {0.25, 0.0, 0.0, 0.5, 0.0, -0.75, 0.0, 0.125};
    Write(folder.Path("odd.wav"), {2, 44100, 0, SampleFormat::kFloat32}, written);
    std::string error;
    auto opened = OpenAudioSource(folder.Path("odd.wav"), &error);
    ASSERT_TRUE(opened) << error;
    FiniteSource source(std::move(opened));
    std::vector<double> read(written.size());
    ASSERT_EQ(source.Read(read.data(), 2), 2);
    // Two stereo frames fill four values, hence the offset of 4. Each call meets two non-finite
    // samples, and the count of 4 shows that they add up across calls.
    ASSERT_EQ(source.Read(read.data() + 4, 2), 2);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(source.NonFiniteSamples(), 4);
}

}  // namespace
}  // namespace velmora::host::audio
