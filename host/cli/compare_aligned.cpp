/*
 * Compares two sound files that may be shifted in time against each other. Both sources are read
 * to their end into interleaved sample buffers, the lag is found from those buffers, and the
 * frames that overlap once shifted are fed to the verdict. Frame counts and positions for both
 * files are worked out with A's channel count, so B must have the same number of channels.
 */
#include "host/cli/compare_aligned.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/cli/commands.h"
#include "host/cli/counted.h"
#include "host/cli/lag_search.h"
#include "host/cli/sample_difference.h"

namespace velmora::host::cli {

namespace {

// Counted in frames, not samples: a stereo file gets a block of 131,072 doubles.
constexpr int64_t kReadBlock = 1 << 16;

// Every frame of the source; false with a reason on a read error.
bool ReadWhole(NamedSource named, std::vector<double>* samples, std::string* error)
{
    const auto width = static_cast<size_t>(named.source.Info().channels);
    std::vector<double> block(static_cast<size_t>(kReadBlock) * width);
    for (;;) {
        const int64_t got = named.source.Read(block.data(), kReadBlock);
        // Looked at before the count, because a count of zero or less ends the reading as success,
        // and a file that broke off would then be compared as a shorter one.
        if (!named.source.ReadError().empty()) {
            *error = named.name + ": " + named.source.ReadError();
            return false;
        }
        if (got <= 0)
            return true;
        samples->insert(samples->end(), block.begin(), block.begin() + got * static_cast<int64_t>(width));
    }
}

std::string LagText(int64_t lag)
{
    if (lag == 0)
        return "lag: none, the files line up as they are";
    return std::string("lag: B is ") + Counted(std::llabs(lag), "frame") + (lag > 0 ? " later" : " earlier") +
           " than A; compared once lined up";
}

}  // namespace

int CompareAligned(NamedSource a, NamedSource b, int64_t maxLagFrames, double tolerance)
{
    std::vector<double> samplesA;
    std::vector<double> samplesB;
    std::string error;
    if (!ReadWhole(a, &samplesA, &error) || !ReadWhole(b, &samplesB, &error))
        return RunFailure(error);
    const int channels = a.source.Info().channels;
    const auto width = static_cast<int64_t>(channels);
    const int64_t lag = FindLag(samplesA, samplesB, channels, maxLagFrames);
    std::printf("%s\n", LagText(lag).c_str());

    // Frame n of A stands beside frame n + lag of B.
    const int64_t firstA = std::max<int64_t>(0, -lag);
    const int64_t framesA = static_cast<int64_t>(samplesA.size()) / width;
    const int64_t framesB = static_cast<int64_t>(samplesB.size()) / width;
    // With 100 frames in each file, lag 3 pairs A 0..96 with B 3..99, and lag -3 pairs A 3..99
    // with B 0..96, 97 frames both times. The outer max turns a negative overlap into zero frames.
    const int64_t shared = std::max<int64_t>(0, std::min(framesA - firstA, framesB - (firstA + lag)));
    SampleDifference difference;
    for (int64_t n = firstA; n < firstA + shared; ++n)
        for (int64_t c = 0; c < width; ++c)
            difference.Add(samplesA[static_cast<size_t>(n * width + c)],
                           samplesB[static_cast<size_t>((n + lag) * width + c)]);
    return PrintVerdict(difference, shared, channels, tolerance);
}

}  // namespace velmora::host::cli
