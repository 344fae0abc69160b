/*
 * Hashes the absolute frame number or takes its sine and keeps no generator state, so FillSignal
 * can make blocks in any order, or repeat one, with identical values.
 */
#include "host/validate/test_signal.h"

#include <cmath>

namespace velmora::host::validate {

namespace {

// SplitMix64: a well-mixed hash of the frame, uniform in -1..1.
double Noise(int64_t frame, int channel)
{
    // Frame times 8 leaves room for a channel below 8: frame 1, channel 2 gives 10 before the
    // constant, and no other pair does.
    uint64_t z = static_cast<uint64_t>(frame) * 8 + static_cast<uint64_t>(channel) + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
}

constexpr double kToneRadiansPerFrame = 0.1307;

}  // namespace

double SignalSample(int channel, int64_t frame)
{
    switch (channel % 3) {
    case 0:
        return frame == 0 ? kImpulseLevel : 0.1 * Noise(frame, 0);
    case 1:
        return 0.5 * std::sin(kToneRadiansPerFrame * static_cast<double>(frame));
    default:
        return 0.5 * Noise(frame, 2);
    }
}

void FillSignal(ChannelBlock* block, int frames, int64_t firstFrame, int64_t silentFrom)
{
    block->Resize(frames);
    for (int c = 0; c < kChannels; ++c) {
        double* out = block->Channel(c);
        for (int i = 0; i < frames; ++i) {
            const int64_t frame = firstFrame + i;
            // The limit is an absolute frame: with firstFrame 128 and silentFrom 130, only out[0]
            // and out[1] carry signal.
            out[i] = frame < silentFrom ? SignalSample(c, frame) : 0.0;
        }
    }
}

}  // namespace velmora::host::validate
