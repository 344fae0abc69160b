/*
 * Turns the sample counts of a finished run into readable lines. ReportSampleCounts handles each
 * count above zero by itself, naming the input file for one and the output file for the other.
 */
#include "host/cli/sample_report.h"

#include <cmath>
#include <cstdio>

namespace velmora::host::cli {

namespace {

// Full scale 1.0 is 0 dBFS, so a peak of 2 reads "peak +6.02 dBFS (2)". The logarithm needs a peak
// above zero.
std::string PeakText(double peak)
{
    char text[64];
    std::snprintf(text, sizeof text, "peak %+.2f dBFS (%.4g)", 20.0 * std::log10(peak), peak);
    return text;
}

void Say(std::FILE* summary, const std::string& file, const std::string& text)
{
    if (summary != nullptr)
        std::fprintf(summary, "%s: %s\n", file.c_str(), text.c_str());
    std::fprintf(stderr, "velmora-host: warning: %s: %s\n", file.c_str(), text.c_str());
}

}  // namespace

void ReportSampleCounts(const std::string& input, const std::string& output, const SampleCounts& counts,
                        std::FILE* summary)
{
    if (counts.nonFiniteInput > 0)
        Say(summary, input,
            std::to_string(counts.nonFiniteInput) + " non-finite input samples (NaN or infinity) processed as 0");
    if (counts.clippedOutput > 0)
        Say(summary, output,
            std::to_string(counts.clippedOutput) + " samples clipped, " + PeakText(counts.outputPeak) +
                "; lower the gain or write a float format");
}

}  // namespace velmora::host::cli
