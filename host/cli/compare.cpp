/*
 * Tells whether two audio files hold the same samples within a tolerance, as a printed line and an
 * exit code. RunCompare takes its options, opens both files and compares their formats, then reads
 * them in step and feeds each pair of samples to one SampleDifference, which PrintVerdict judges.
 * With --align, files of equal channel count and rate go to CompareAligned instead. Exit code 1
 * stands for differing files as well as for a failed run.
 */
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/cli/compare_aligned.h"
#include "host/cli/counted.h"
#include "host/cli/lag_search.h"
#include "host/cli/process_options.h"
#include "host/cli/sample_difference.h"
#include "host/cli/standard_streams.h"

namespace velmora::host::cli {

namespace {
constexpr int64_t kCompareBlock = 4096;
constexpr double kDefaultTolerance = 1e-9;
// The largest lag --align looks for unless told: one and a half times the
// longest FIR latency at its longest length (16384 + 8192 samples).
constexpr int64_t kDefaultMaxLagFrames = 32768;
}  // namespace

int PrintVerdict(const SampleDifference& difference, int64_t frames, int channels, double tolerance)
{
    // A relative difference equal to the tolerance still agrees; a NaN would count as differing,
    // since the comparison is then false.
    const bool agree = difference.Relative() <= tolerance;
    std::printf("%s: %s, %d channels, peak %.6g, largest difference %.3g, relative %.3g (tolerance %.3g)\n",
                agree ? "agree" : "differ", Counted(frames, "frame").c_str(), channels, difference.Peak(),
                difference.Largest(), difference.Relative(), tolerance);
    return agree ? 0 : 1;
}

int RunCompare(Arguments& arguments)
{
    std::string error;
    double tolerance = kDefaultTolerance;
    if (auto text = arguments.Optional("--tolerance");
        text && !ParseNumber("--tolerance", *text, 0.0, 1.0, &tolerance, &error))
        return UsageError(error);
    const bool align = arguments.Flag("--align");
    int64_t maxLagFrames = kDefaultMaxLagFrames;
    if (auto text = arguments.Optional("--max-lag");
        text && !ParseInteger("--max-lag", *text, 0, kLagSearchFrames - 1, &maxLagFrames, &error))
        return UsageError(error);
    // The options have to be asked for before this, as words not consumed by then count as left
    // over. --max-lag is checked even without --align, where it has no effect.
    error = LeftoverError(arguments, 2);
    if (!error.empty())
        return UsageError(error);
    std::vector<std::string> paths = arguments.Positional();
    // Declared before the sources so that it outlives them. StageInput takes the path by pointer
    // and may change it, so the files are opened from paths only afterwards.
    StandardStreams streams;
    if (!streams.StageInput(&paths[0], &error) || !streams.StageInput(&paths[1], &error))
        return RunFailure(error);
    std::unique_ptr<audio::AudioSource> first = audio::OpenAudioSource(paths[0], &error);
    if (!first)
        return RunFailure(error);
    std::unique_ptr<audio::AudioSource> second = audio::OpenAudioSource(paths[1], &error);
    if (!second)
        return RunFailure(error);
    const audio::AudioFileInfo& a = first->Info();
    const audio::AudioFileInfo& b = second->Info();
    // Differing lengths do not rule out an aligned comparison; a differing rate or channel count
    // falls through to the report below.
    if (align && a.channels == b.channels && a.sampleRate == b.sampleRate)
        return CompareAligned({paths[0], *first}, {paths[1], *second}, maxLagFrames, tolerance);
    if (a.channels != b.channels || a.frames != b.frames || a.sampleRate != b.sampleRate) {
        std::printf("differ: %d/%d channels, %lld/%lld frames, %d/%d Hz\n", a.channels, b.channels,
                    static_cast<long long>(a.frames), static_cast<long long>(b.frames), a.sampleRate, b.sampleRate);
        return 1;
    }
    const auto width = static_cast<size_t>(a.channels);
    std::vector<double> blockA(static_cast<size_t>(kCompareBlock) * width);
    std::vector<double> blockB(blockA.size());
    SampleDifference difference;
    int64_t frames = 0;
    for (;;) {
        const int64_t gotA = first->Read(blockA.data(), kCompareBlock);
        const int64_t gotB = second->Read(blockB.data(), kCompareBlock);
        // Checked before the counts, so that a read error is not reported as a file that ends
        // early.
        for (const auto* source : {first.get(), second.get()})
            if (!source->ReadError().empty())
                return RunFailure(paths[source == first.get() ? 0 : 1] + ": " + source->ReadError());
        if (gotA != gotB) {
            // frames counts only the blocks before this one: if the second reads give 4096 and
            // 1000, the text says 4096, not 5096.
            std::printf("differ: one file ends early at frame %lld\n", static_cast<long long>(frames));
            return 1;
        }
        if (gotA <= 0)
            break;
        for (size_t i = 0; i < static_cast<size_t>(gotA) * width; ++i)
            difference.Add(blockA[i], blockB[i]);
        frames += gotA;
    }
    return PrintVerdict(difference, frames, a.channels, tolerance);
}

}  // namespace velmora::host::cli
