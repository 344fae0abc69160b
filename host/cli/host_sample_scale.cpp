/*
 * Picks the factor between the tool's sample scale and a pin format's, and applies a factor to a
 * buffer.
 */
#include "host/cli/host_sample_scale.h"

#include "engine/equalizer_state.h"

namespace velmora::host::cli {

double HostSampleScale(PinSampleFormat format)
{
    const bool floatingPoint = format == PinSampleFormat::kFloat32 || format == PinSampleFormat::kFloat64;
    return floatingPoint ? kFullScaleDefault : 1.0;
}

// Works in place; count is in samples, not frames.
void ScaleSamples(double* samples, size_t count, double factor)
{
    for (size_t i = 0; i < count; ++i)
        samples[i] *= factor;
}

}  // namespace velmora::host::cli
