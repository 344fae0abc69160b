#pragma once

// What a run says about its samples beyond the summary line: input samples
// that were not numbers, and output samples that clipped in an integer
// file, both as lines of the summary and as warnings on stderr.

#include <cstdint>
#include <cstdio>
#include <string>

namespace velmora::host::cli {

struct SampleCounts {
    int64_t nonFiniteInput = 0;  // NaN or infinity read, processed as 0
    int64_t clippedOutput = 0;   // saturated on the way into the output file
    double outputPeak = 0.0;     // the largest magnitude written, full scale 1.0
};

// "12 samples clipped, peak +3.52 dBFS (1.5)" and the like; nothing when
// every sample was fine. The summary lines go to summary, none when it is
// null (a quiet run, or audio on standard output); the warnings always.
void ReportSampleCounts(const std::string& input, const std::string& output, const SampleCounts& counts,
                        std::FILE* summary = stdout);

}  // namespace velmora::host::cli
