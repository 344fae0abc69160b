/*
 * Supplies repeatable input, a reference run through the host's effect runner, and a comparison of
 * two outputs. A test gives the same input to the bundle and to RunThroughHost, then passes both
 * results with their latencies to LargestDifference. Noise and curves depend only on their
 * arguments, so both sides can be given the same data.
 */
#include "tests/lv2/lv2_fixture.h"

#include <algorithm>
#include <cmath>

#include "tests/support/plugin_path.h"

namespace velmora::testing {

std::string BundleFolder()
{
    return VELMORA_LV2_BUNDLE_FOLDER;
}

std::string VariantUri(const std::string& suffix)
{
    return "http://velmora.audio/lv2/koralin-6/" + suffix;
}

Planar TestNoise(int32_t channels, size_t frames, uint32_t seed)
{
    Planar noise(static_cast<size_t>(channels), std::vector<float>(frames));
    // One generator state runs on through all channels, so each channel continues the sequence
    // where the one before it stopped.
    uint32_t state = seed * 2654435761u + 12345u;
    for (auto& channel : noise)
        for (float& sample : channel) {
            state = state * 1664525u + 1013904223u;
            const float unit = static_cast<float>(state >> 8) / 16777216.0f;  // [0, 1)
            sample = unit - 0.5f;
            if (sample == 0.0f)
                sample = 0.25f;
        }
    return noise;
}

std::vector<float> TestCurve(int32_t channel)
{
    std::vector<float> gains(30);
    // The cast to int precedes the subtraction because size_t would wrap below zero. Channel 1,
    // band 0 gives 11 - 24 = -13, thus -6.5 dB.
    for (size_t b = 0; b < gains.size(); ++b)
        gains[b] = 0.5f * static_cast<float>(static_cast<int>((b * 7 + static_cast<size_t>(channel) * 11) % 49) - 24);
    return gains;
}

// A failed open or begin returns an empty result and leaves *latency unwritten. The input needs at
// least one channel, and a block length of zero would never advance the loop.
Planar RunThroughHost(const host::EffectSettings& settings, const Planar& input, int64_t* latency)
{
    host::PluginModule module;
    std::string error;
    if (!module.Open(PluginPath(), &error))
        return {};
    host::EffectRunner runner;
    const auto channels = static_cast<int>(input.size());
    if (!runner.Begin(module, settings, 48000, channels, &error))
        return {};
    *latency = runner.Latency();
    const size_t frames = input[0].size();
    const auto block = static_cast<size_t>(settings.blockLength);
    std::vector<double> in(block * input.size());
    std::vector<double> out(block * input.size());
    Planar output(input.size(), std::vector<float>(frames));
    for (size_t first = 0; first < frames; first += block) {
        const size_t count = std::min(block, frames - first);
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < input.size(); ++c)
                in[i * input.size() + c] = static_cast<double>(input[c][first + i]);
        runner.Run(in.data(), out.data(), static_cast<int>(count));
        for (size_t i = 0; i < count; ++i)
            for (size_t c = 0; c < input.size(); ++c)
                output[c][first + i] = static_cast<float>(out[i * input.size() + c]);
    }
    runner.End();
    return output;
}

double LargestDifference(const Planar& a, int64_t shiftA, const Planar& b, int64_t shiftB)
{
    double largest = 0.0;
    for (size_t c = 0; c < std::min(a.size(), b.size()); ++c) {
        const auto sizeA = static_cast<int64_t>(a[c].size()) - shiftA;
        const auto sizeB = static_cast<int64_t>(b[c].size()) - shiftB;
        // Negative when a shift exceeds its data; the channel then adds no difference, so callers
        // must check lengths themselves.
        const int64_t frames = std::min(sizeA, sizeB);
        for (int64_t i = 0; i < frames; ++i) {
            const double difference = std::fabs(static_cast<double>(a[c][static_cast<size_t>(i + shiftA)]) -
                                                static_cast<double>(b[c][static_cast<size_t>(i + shiftB)]));
            largest = std::max(largest, difference);
        }
    }
    return largest;
}

}  // namespace velmora::testing
