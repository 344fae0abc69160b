#include <cmath>
#include <cstdio>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/cli/process_options.h"

namespace velmora::host::cli {

namespace {
constexpr int64_t kCompareBlock = 4096;
constexpr double kDefaultTolerance = 1e-9;
}  // namespace

// Two files agree when the largest sample difference, relative to the
// larger of the two files' peaks, stays within the tolerance; relative to the
// peak rather than to each sample, since rounding differences do not shrink
// with the signal near its zero crossings.
int RunCompare(Arguments& arguments)
{
    std::string error;
    double tolerance = kDefaultTolerance;
    if (auto text = arguments.Optional("--tolerance");
        text && !ParseNumber("--tolerance", *text, 0.0, 1.0, &tolerance, &error))
        return UsageError(error);
    error = LeftoverError(arguments, 2);
    if (!error.empty())
        return UsageError(error);
    const std::vector<std::string> paths = arguments.Positional();
    std::unique_ptr<audio::AudioSource> first = audio::OpenAudioSource(paths[0], &error);
    if (!first)
        return RunFailure(error);
    std::unique_ptr<audio::AudioSource> second = audio::OpenAudioSource(paths[1], &error);
    if (!second)
        return RunFailure(error);
    const audio::AudioFileInfo& a = first->Info();
    const audio::AudioFileInfo& b = second->Info();
    if (a.channels != b.channels || a.frames != b.frames || a.sampleRate != b.sampleRate) {
        std::printf("differ: %d/%d channels, %lld/%lld frames, %d/%d Hz\n", a.channels, b.channels,
                    static_cast<long long>(a.frames), static_cast<long long>(b.frames), a.sampleRate, b.sampleRate);
        return 1;
    }
    const auto width = static_cast<size_t>(a.channels);
    std::vector<double> blockA(static_cast<size_t>(kCompareBlock) * width);
    std::vector<double> blockB(blockA.size());
    double peak = 0.0;
    double largestDifference = 0.0;
    int64_t frames = 0;
    for (;;) {
        const int64_t gotA = first->Read(blockA.data(), kCompareBlock);
        const int64_t gotB = second->Read(blockB.data(), kCompareBlock);
        for (const auto* source : {first.get(), second.get()})
            if (!source->ReadError().empty())
                return RunFailure(paths[source == first.get() ? 0 : 1] + ": " + source->ReadError());
        if (gotA != gotB) {
            std::printf("differ: one file ends early at frame %lld\n", static_cast<long long>(frames));
            return 1;
        }
        if (gotA <= 0)
            break;
        for (size_t i = 0; i < static_cast<size_t>(gotA) * width; ++i) {
            peak = std::fmax(peak, std::fmax(std::fabs(blockA[i]), std::fabs(blockB[i])));
            const double difference = std::fabs(blockA[i] - blockB[i]);
            // A NaN on one side only is the largest difference there is.
            largestDifference = difference == difference ? std::fmax(largestDifference, difference) : INFINITY;
        }
        frames += gotA;
    }
    const double relative = peak > 0.0 ? largestDifference / peak : largestDifference;
    const bool agree = relative <= tolerance;
    std::printf("%s: %lld frames, %d channels, peak %.6g, largest difference %.3g, relative %.3g (tolerance %.3g)\n",
                agree ? "agree" : "differ", static_cast<long long>(frames), a.channels, peak, largestDifference,
                relative, tolerance);
    return agree ? 0 : 1;
}

}  // namespace velmora::host::cli
