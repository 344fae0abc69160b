// The whole path as a host drives it: the plug-in loaded by path, properties
// registered, parameters written by index, Start, one Process per block.

#include <cmath>
#include <vector>

#include "tests/support/loaded_plugin.h"

namespace velmora::testing {
namespace {

class ProcessThroughHost : public LoadedPlugin {
protected:
    static constexpr int kBlock = 4096;

    void SetUp() override
    {
        LoadedPlugin::SetUp();
        host.Config().blockLength = kBlock;
        CreateEffect();
        Slots().RegisterProperties();
    }

    void SetInt(int32_t index, int32_t value) { Slots().SetParameter(index, &value); }

    // Runs `blocks` blocks of an impulse at sample `at` of the first block on
    // every channel; returns channel 0's output.
    std::vector<double> RunImpulse(int blocks, int at, int32_t pinFormat = format::kFloat64)
    {
        Slots().Start();
        std::vector<double> result;
        for (int b = 0; b < blocks; ++b) {
            std::vector<double> in(kBlock, 0.0);
            std::vector<int16_t> in16(kBlock, 0);
            if (b == 0) {
                in[static_cast<size_t>(at)] = 1000.0;
                in16[static_cast<size_t>(at)] = 1000;
            }
            std::vector<double> out(kBlock, -1.0);
            std::vector<int16_t> out16(kBlock, -1);
            const bool int16 = pinFormat == format::kInt16;
            PinBuffer input{int16 ? static_cast<void*>(in16.data()) : in.data(), pinFormat, 0, kBlock};
            PinBuffer output{int16 ? static_cast<void*>(out16.data()) : out.data(), pinFormat, 0, kBlock};
            PinBuffer* inputs[6] = {&input, &input, &input, &input, &input, &input};
            PinBuffer none{nullptr, pinFormat, 0, kBlock};
            PinBuffer* outputs[6] = {&output, &none, &none, &none, &none, &none};
            EXPECT_EQ(host.RunProcess(effect, inputs, outputs), 1);
            for (int i = 0; i < kBlock; ++i)
                result.push_back(int16 ? out16[static_cast<size_t>(i)] : out[static_cast<size_t>(i)]);
        }
        Slots().Stop();
        return result;
    }

    static int PeakAt(const std::vector<double>& samples)
    {
        int peak = 0;
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > std::fabs(samples[static_cast<size_t>(peak)]))
                peak = static_cast<int>(i);
        return peak;
    }
};

TEST_F(ProcessThroughHost, FlatFirIsADelayOfHalfTheResolution)
{
    const auto out = RunImpulse(2, 100);
    EXPECT_EQ(PeakAt(out), 100 + 2048);
    // The flat kernel is a unit impulse up to FFT rounding: 1e-9 of the
    // 1000-sample peak is far above double rounding over 8192 points.
    EXPECT_NEAR(out[2148], 1000.0, 1e-6);
    EXPECT_NEAR(out[2147], 0.0, 1e-6);
}

TEST_F(ProcessThroughHost, BiquadCurveAndBypassLatency)
{
    SetInt(5, 1);  // BiQuad Equalizer
    auto out = RunImpulse(1, 10);
    EXPECT_EQ(PeakAt(out), 10) << "a flat biquad curve has no delay";
    EXPECT_NEAR(out[10], 1000.0, 1e-9);

    SetInt(0, 1);  // Bypass
    out = RunImpulse(1, 10);
    EXPECT_EQ(PeakAt(out), 70) << "the biquad bypass line is 60 samples";
    EXPECT_EQ(out[70], 1000.0);
}

TEST_F(ProcessThroughHost, CurveWrittenByTheHostShapesTheOutput)
{
    SetInt(5, 1);
    double curve[30] = {};
    curve[16] = 12.0;  // +12 dB at 1 kHz
    Slots().SetParameter(7, curve);
    const auto out = RunImpulse(1, 0);
    // The impulse response now differs from the impulse: energy is added.
    double energy = 0;
    for (double v : out)
        energy += v * v;
    EXPECT_GT(energy, 1000.0 * 1000.0 * 1.01);
}

TEST_F(ProcessThroughHost, MuteSilencesIntegerPins)
{
    SetInt(1, 1);
    const auto out = RunImpulse(1, 5, format::kInt16);
    for (double v : out)
        ASSERT_EQ(v, 0.0);
}

TEST_F(ProcessThroughHost, SixteenBitPinsKeepTheirIntegerScale)
{
    SetInt(5, 1);
    const auto out = RunImpulse(1, 5, format::kInt16);
    EXPECT_EQ(out[5], 1000.0) << "a 16-bit 1000 stays 1000 through a flat curve";
}

}  // namespace
}  // namespace velmora::testing
