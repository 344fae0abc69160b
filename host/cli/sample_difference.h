#pragma once

// Two files agree when the largest sample difference, relative to the
// larger of the two files' peaks, stays within the tolerance; relative to the
// peak rather than to each sample, since rounding differences do not shrink
// with the signal near its zero crossings.

#include <cmath>
#include <cstdint>

namespace velmora::host::cli {

class SampleDifference {
public:
    void Add(double a, double b)
    {
        peak_ = std::fmax(peak_, std::fmax(std::fabs(a), std::fabs(b)));
        const double difference = std::fabs(a - b);
        // A NaN on one side only is the largest difference there is.
        largest_ = difference == difference ? std::fmax(largest_, difference) : INFINITY;
    }
    double Peak() const { return peak_; }
    double Largest() const { return largest_; }
    double Relative() const { return peak_ > 0.0 ? largest_ / peak_ : largest_; }

private:
    double peak_ = 0.0;
    double largest_ = 0.0;
};

// "agree: N frames, ..." or "differ: ..." on stdout; the exit code, 0 or 1.
int PrintVerdict(const SampleDifference& difference, int64_t frames, int channels, double tolerance);

}  // namespace velmora::host::cli
