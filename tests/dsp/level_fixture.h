/*
 * Shared support for the DSP tests: a parameterised fixture, a repeatable test signal and an error
 * measure. VELMORA_ALL_LEVELS instantiates a LevelTest suite over kCpuLevels; SetUp then forces
 * the level before the test body runs, and TearDown returns to the detected one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dsp/cpu_level.h"

namespace velmora {

// Names the level in GoogleTest's messages.
inline void PrintTo(CpuLevel level, std::ostream* os)
{
    *os << CpuLevelName(level);
}

}  // namespace velmora

namespace velmora::testing {

// Runs a test once per processor level; levels this processor lacks are
// skipped. The detected level is restored afterwards.
class LevelTest : public ::testing::TestWithParam<CpuLevel> {
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, but GoogleTest still calls
        // TearDown.
        if (!SetCpuLevelForTesting(GetParam()))
            GTEST_SKIP() << CpuLevelName(GetParam()) << " is not available here";
    }
    void TearDown() override { SetCpuLevelForTesting(DetectedCpuLevel()); }
};

// GoogleTest accepts only letters, digits and underscores in parameter names, so dashes are
// replaced.
inline std::string LevelName(const ::testing::TestParamInfo<CpuLevel>& info)
{
    std::string name = CpuLevelName(info.param);
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

#define VELMORA_ALL_LEVELS(suite)                                                                                      \
    INSTANTIATE_TEST_SUITE_P(Levels, suite, ::testing::ValuesIn(kCpuLevels), ::velmora::testing::LevelName)

inline std::vector<double> RandomSignal(size_t length, uint32_t seed, double amplitude = 1.0)
{
    // A fixed seed repeats the same signal on each run, which lets tests rebuild it.
    std::mt19937 generator(seed);
    std::uniform_real_distribution<double> uniform(-amplitude, amplitude);
    std::vector<double> v(length);
    for (double& x : v)
        x = uniform(generator);
    return v;
}

// sqrt(sum (a-b)^2 / sum b^2); 0 when both are all zero.
inline double RelativeRmsError(const double* actual, const double* expected, size_t length)
{
    long double error = 0, energy = 0;
    for (size_t i = 0; i < length; ++i) {
        const long double d = static_cast<long double>(actual[i]) - expected[i];
        error += d * d;
        energy += static_cast<long double>(expected[i]) * expected[i];
    }
    // With a silent reference the ratio would divide by zero, so the absolute error is returned:
    // {3, 4} against zeros gives 5.
    if (energy == 0)
        return static_cast<double>(std::sqrt(error));
    return static_cast<double>(std::sqrt(error / energy));
}

}  // namespace velmora::testing
