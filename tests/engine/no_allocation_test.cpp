// Counts every heap allocation of the process while a flag is up, through a
// replaced global operator new and, with glibc, replaced malloc family. Under
// a sanitizer, which owns malloc itself, only operator new is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "engine/process.h"
#include "engine_fixture.h"

namespace {

bool counting = false;
long allocations = 0;

void Count()
{
    if (counting)
        ++allocations;
}

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define VELMORA_COUNT_MALLOC 1
#endif

#if defined(VELMORA_COUNT_MALLOC)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    Count();
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** pointer, size_t alignment, size_t size)
{
    Count();
    *pointer = __libc_memalign(alignment, size);
    return *pointer != nullptr ? 0 : 12;
}
}
#endif

void* operator new(size_t size)
{
    Count();
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    return operator new(size);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    Count();
    return std::malloc(size != 0 ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    std::free(pointer);
}

void operator delete(void* pointer, size_t) noexcept
{
    std::free(pointer);
}

void operator delete[](void* pointer, size_t) noexcept
{
    std::free(pointer);
}

namespace velmora::testing {
namespace {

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
    outputs.pins[5] = {outDoubles.data(), format::kFloat64, 0, count};

    allocations = 0;
    counting = true;
    for (int block = 0; block < 4; ++block)
        ProcessBlock(s, eq.sampleRate, inputs.pointers, outputs.pointers);
    counting = false;
    EXPECT_EQ(allocations, 0);
}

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

// The hook itself must see what it is meant to catch.
TEST(NoAllocation, HookCountsAllocations)
{
    allocations = 0;
    counting = true;
    auto* values = new double[4];
    counting = false;
    delete[] values;
    EXPECT_GT(allocations, 0);
#if defined(VELMORA_COUNT_MALLOC)
    allocations = 0;
    counting = true;
    void* block = std::malloc(16);
    counting = false;
    std::free(block);
    EXPECT_EQ(allocations, 1);
#endif
}

}  // namespace
}  // namespace velmora::testing
