#pragma once

// Filters and checks that the IIR tests and the cascade tests share.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/level_fixture.h"

namespace velmora::testing {

using Taps = std::array<double, 6>;

// A peaking section of the audio-equalizer cookbook, bandwidth in octaves:
// the kind of section the equalizer runs, with poles close to the unit circle
// at low frequencies.
inline Taps Peaking(double f0, double octaves, double gainDb, double fs)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * 3.141592653589793 * f0 / fs;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
    const double d = 1.0 + alpha / a;
    const double b1 = -2.0 * std::cos(w0) / d;
    return {(1.0 + alpha * a) / d, b1, (1.0 - alpha * a) / d, 1.0, b1, (1.0 - alpha / a) / d};
}

// Thirty bands a third of an octave apart, gains between -18 and +18 dB.
inline std::vector<Taps> BandTaps(uint32_t seed)
{
    const auto gains = RandomSignal(30, seed, 18.0);
    std::vector<Taps> taps;
    taps.reserve(30);
    for (int band = 0; band < 30; ++band)
        taps.push_back(Peaking(24.803 * std::pow(2.0, band / 3.0), band == 0 ? 5.0 : 1.0 / 3.0,
                               gains[static_cast<size_t>(band)], 44100.0));
    return taps;
}

// Frees the state at the end of its scope.
struct Owned {
    IirState* state = nullptr;
    Owned() = default;
    explicit Owned(IirState* s) : state(s) {}
    ~Owned() { IirFree(state); }
    Owned(Owned&& other) noexcept : state(other.state) { other.state = nullptr; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

inline Owned MakeIir(const double* taps, int32_t order, const double* delay = nullptr)
{
    IirState* s = nullptr;
    EXPECT_EQ(IirInitAlloc(&s, taps, order, delay), kStsNoErr);
    return Owned(s);
}

inline Owned MakeBiquad(const double* taps, int32_t sections, const double* delay = nullptr)
{
    IirState* s = nullptr;
    EXPECT_EQ(BiquadInitAlloc(&s, taps, sections, delay), kStsNoErr);
    return Owned(s);
}

inline bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

inline std::vector<double> DelayOf(const IirState* state, size_t count)
{
    std::vector<double> d(count);
    EXPECT_EQ(IirGetDelayLine(state, d.data()), kStsNoErr);
    return d;
}

// A call that must fail, and the status it returns.
struct StatusCase {
    const char* call;
    std::function<int32_t()> run;
    int32_t status;
};

inline void ExpectStatuses(const std::vector<StatusCase>& cases)
{
    for (const StatusCase& c : cases)
        EXPECT_EQ(c.run(), c.status) << c.call;
}

}  // namespace velmora::testing
