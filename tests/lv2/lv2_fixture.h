#pragma once

// What the LV2 tests share: the built bundle, deterministic input, the same
// setting run through velmora-host's own runner, and exact comparison after
// each side's latency.

#include <cstdint>
#include <string>
#include <vector>

#include "host/effect_runner.h"
#include "tests/lv2/lilv_client.h"

namespace velmora::testing {

std::string BundleFolder();
std::string VariantUri(const std::string& suffix);

// Noise in (-0.5, 0.5) with no sample exactly 0, a different sequence for
// each channel.
Planar TestNoise(int32_t channels, size_t frames, uint32_t seed = 1);

// The curves the tests give channel c: gains on a 0.5 dB grid, so that the
// float ports and velmora-host's doubles hold the same values.
std::vector<float> TestCurve(int32_t channel);

// The input through velmora-host's runner (libvelmora loaded as the host
// loads it) with these settings and its block length; the run's latency in
// *latency.
Planar RunThroughHost(const host::EffectSettings& settings, const Planar& input, int64_t* latency);

// Largest |a[c][i + shiftA] - b[c][i + shiftB]| over the frames both hold.
double LargestDifference(const Planar& a, int64_t shiftA, const Planar& b, int64_t shiftB);

}  // namespace velmora::testing
