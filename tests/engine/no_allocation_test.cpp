// ProcessBlock allocates nothing, in every mode, counted for the whole
// process (tests/support/allocation_count.h).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/process.h"
#include "engine_fixture.h"
#include "tests/support/allocation_count.h"

namespace velmora::testing {
namespace {

// Runs ProcessBlock over a table of engine modes and fails if the allocation count taken around
// the calls is not zero. Each case sets up an equalizer, its curves, its switches and the pin
// buffers first, since that work allocates freely, and only then opens the counting window. A
// separate test allocates on purpose inside such a window, because a counter that saw nothing
// would let every mode pass.
struct ModeCase {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t workLength;
    int32_t hostBlock;
    int32_t bypass;
    int32_t channelBypass;
    int32_t cuts;
    int32_t mute;
};

class NoAllocation : public ::testing::TestWithParam<ModeCase> {};

TEST_P(NoAllocation, ProcessBlockAllocatesNothing)
{
    const ModeCase& c = GetParam();
    TestEqualizer eq({.firLength = c.firLength, .algorithm = c.algorithm, .blockLength = c.workLength});
    EqCurve curve = FlatCurve(3.0);
    curve[20] = -6.0;
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // The curve is designed here, ahead of the counting window, so its cost stays out of the
        // result.
        eq.SetCurve(ch, curve);
        eq.channel(ch).channelBypass = c.channelBypass;
    }
    EqualizerState& s = eq.state();
    s.bypass = c.bypass;
    s.highCut = s.lowCut = c.cuts;
    s.mute = c.mute;

    // One pin per sample kind, the sixth without data.
    const auto n = static_cast<size_t>(c.hostBlock);
    std::vector<double> doubles = Noise(n);
    std::vector<int32_t> int32s(n, 1000);
    std::vector<int16_t> int16s(n, -300);
    std::vector<int8_t> int8s(n, 5);
    std::vector<float> floats(n, 0.5f);
    std::vector<double> outDoubles(n);
    std::vector<int32_t> outInt32s(n);
    std::vector<int16_t> outInt16s(n);
    std::vector<int8_t> outInt8s(n);
    std::vector<float> outFloats(n);
    PinSet inputs;
    PinSet outputs;
    const auto count = c.hostBlock;
    inputs.pins[0] = {doubles.data(), format::kFloat64, 0, count};
    inputs.pins[1] = {int32s.data(), format::kInt32, 0, count};
    inputs.pins[2] = {int16s.data(), format::kInt16, 0, count};
    inputs.pins[3] = {int8s.data(), format::kInt8, 0, count};
    inputs.pins[4] = {floats.data(), format::kFloat32, 0, count};
    inputs.pins[5] = {nullptr, format::kFloat64Alt, 0, count};
    outputs.pins[0] = {outDoubles.data(), format::kFloat64Alt, 0, count};
    outputs.pins[1] = {outInt32s.data(), format::kInt32, 0, count};
    outputs.pins[2] = {outInt16s.data(), format::kInt16, 0, count};
    outputs.pins[3] = {outInt8s.data(), format::kInt8, 0, count};
    outputs.pins[4] = {outFloats.data(), format::kFloat32, 0, count};
    // Shares outDoubles with pin 0. No output sample is read back, so it does not matter which
    // pin's samples remain.
    outputs.pins[5] = {outDoubles.data(), format::kFloat64, 0, count};

    // From here to the stop, nothing but the calls under test may run: a vector built in between
    // would be counted as well. Four calls in a row also cover blocks that start from the state an
    // earlier one left.
    StartCountingAllocations();
    for (int block = 0; block < 4; ++block)
        ProcessBlock(s, eq.sampleRate, inputs.pointers, outputs.pointers);
    // The count stops while the macro's arguments are evaluated, before gtest builds any failure
    // message.
    EXPECT_EQ(StopCountingAllocations(), 0);
}

// Host blocks longer than the work length are included: 700 over 512 leaves 188 samples, and 1000
// over 128 is seven full lengths plus 104. The name becomes part of the test's name, so keep it
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Modes, NoAllocation,
    ::testing::Values(ModeCase{"FirAligned", algorithm::kFir, 1024, 2048, 2048, 0, 0, 1, 0},
                      ModeCase{"FirAlignedRemainder", algorithm::kFir, 256, 512, 700, 0, 0, 0, 0},
                      ModeCase{"FirUnaligned", algorithm::kFir, 512, 1000, 1000, 0, 0, 1, 0},
                      ModeCase{"FirBypass", algorithm::kFir, 256, 300, 300, 1, 0, 1, 0},
                      ModeCase{"FirChannelBypass", algorithm::kFir, 256, 256, 256, 0, 1, 0, 0},
                      ModeCase{"Biquad", algorithm::kBiquad, 256, 512, 512, 0, 0, 1, 0},
                      ModeCase{"BiquadBypass", algorithm::kBiquad, 256, 40, 40, 1, 0, 1, 0},
                      ModeCase{"BiquadLongBlock", algorithm::kBiquad, 256, 128, 1000, 0, 0, 0, 0},
                      ModeCase{"Mute", algorithm::kFir, 256, 256, 256, 0, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ModeCase>& p) { return std::string(p.param.name); });

// The hook itself must see what it is meant to catch. The pointers go
// through a volatile, or the compiler may drop an allocation whose result is
// only freed.
TEST(NoAllocation, HookCountsAllocations)
{
    static double* volatile values = nullptr;
    StartCountingAllocations();
    values = new double[4];
    const long byNew = StopCountingAllocations();
    delete[] values;
    // Not an exact count: operator new may itself call malloc, so one new can register more than
    // once.
    EXPECT_GT(byNew, 0);
    if (CountsMalloc()) {
        static void* volatile block = nullptr;
        StartCountingAllocations();
        block = std::malloc(16);
        const long byMalloc = StopCountingAllocations();
        std::free(block);
        EXPECT_EQ(byMalloc, 1);
    }
}

}  // namespace
}  // namespace velmora::testing
