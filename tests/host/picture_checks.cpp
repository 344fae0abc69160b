/*
 * Reads a frequency off a picture of the analyser by finding the highest pixel of its curve, and
 * writes the sine files that give such a curve a known peak.
 */
#include "tests/host/picture_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "host/audio/audio_file.h"

namespace velmora::testing {

double AnalyserPeakHz(const gallery::Picture& picture, int left, int top)
{
    const double xMin = std::log10(22.0);
    const double xMax = std::log10(22000.0);
    int bestColumn = -1;
    int bestRow = 1 << 30;
    for (int x = 21; x < 463; ++x) {
        for (int y = 20; y < 138; ++y) {
            const std::uint32_t p = picture.At(left + x, top + y);
            const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
                      b = static_cast<int>(p & 0xFF);
            // Rows count downwards, so a smaller y is a higher point; the strict comparison keeps
            // the leftmost column when several reach the same row.
            if (g > 180 && r < 160 && b < 160 && y < bestRow) {
                bestRow = y;
                bestColumn = x;
            }
        }
    }
    // Column 20 stands for 22 Hz and column 464 for 22 kHz on a logarithmic axis, so column 265
    // gives about 995 Hz. With no matching pixel bestColumn stays -1 and the result is about 15.9
    // Hz.
    return std::pow(10.0, xMin + (bestColumn - 20) * (xMax - xMin) / 444.0);
}

void WriteSineFile(const std::string& path, double hz, double seconds)
{
    host::audio::AudioFileInfo info;
    info.channels = 1;
    info.sampleRate = 44100;
    info.format = host::audio::SampleFormat::kFloat32;
    std::string error;
    auto sink = host::audio::CreateAudioSink(path, info, &error);
    ASSERT_TRUE(sink) << error;
    const auto frames = static_cast<size_t>(seconds * 44100.0);
    std::vector<double> samples(frames);
    for (size_t n = 0; n < frames; ++n)
        samples[n] = 0.5 * std::sin(2.0 * 3.141592653589793 * hz * static_cast<double>(n) / 44100.0);
    ASSERT_TRUE(sink->Write(samples.data(), static_cast<int64_t>(frames)));
    ASSERT_TRUE(sink->Finish());
}

}  // namespace velmora::testing
