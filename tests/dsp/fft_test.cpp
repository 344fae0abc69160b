#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/level_fixture.h"

namespace velmora {
namespace {

using testing::LevelTest;
using testing::RandomSignal;
using testing::RelativeRmsError;

// Owns a plan and a scratch buffer of the size the plan reports.
struct Plan {
    FftSpec* spec = nullptr;
    std::vector<uint8_t> buffer;

    Plan(int order, int flag)
    {
        EXPECT_EQ(FftInitAlloc(&spec, order, flag, 0), kStsNoErr);
        int size = -1;
        EXPECT_EQ(FftGetBufSize(spec, &size), kStsNoErr);
        buffer.resize(static_cast<size_t>(size));
    }
    ~Plan() { FftFree(spec); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    uint8_t* Scratch() { return buffer.empty() ? nullptr : buffer.data(); }
};

// The packed spectrum by the defining sum, in long double.
std::vector<double> DirectDft(const std::vector<double>& x)
{
    const size_t n = x.size();
    std::vector<long double> c(n), s(n);
    const long double pi = 3.141592653589793238462643383279502884L;
    for (size_t i = 0; i < n; ++i) {
        c[i] = std::cos(2 * pi * static_cast<long double>(i) / static_cast<long double>(n));
        s[i] = std::sin(2 * pi * static_cast<long double>(i) / static_cast<long double>(n));
    }
    std::vector<double> packed(n);
    for (size_t k = 0; k <= n / 2; ++k) {
        long double re = 0, im = 0;
        for (size_t j = 0; j < n; ++j) {
            const size_t index = (k * j) % n;
            re += x[j] * c[index];
            im -= x[j] * s[index];
        }
        if (k == 0) {
            packed[0] = static_cast<double>(re);
        } else if (2 * k == n) {
            packed[n - 1] = static_cast<double>(re);
        } else {
            packed[2 * k - 1] = static_cast<double>(re);
            packed[2 * k] = static_cast<double>(im);
        }
    }
    return packed;
}

class FftLevelTest : public LevelTest {};
VELMORA_ALL_LEVELS(FftLevelTest);

// Forward then inverse on one plan returns the input times the flag's net
// scale (N under flag 8, 1 otherwise). 2e-15 relative RMS is about ten units
// of rounding (2.2e-16) for the 2 log4 N butterfly passes of the two
// transforms at N = 2^20; the measured error stays near 5e-16.
TEST_P(FftLevelTest, RoundTripEveryOrderAndFlag)
{
    for (int flag : {kFftDivFwdByN, kFftDivInvByN, kFftDivBySqrtN, kFftNoDivide}) {
        for (int order = 0; order <= 20; ++order) {
            Plan plan(order, flag);
            const size_t n = size_t{1} << order;
            const auto x = RandomSignal(n, 100 + static_cast<uint32_t>(order));
            std::vector<double> spectrum(n), back(n);
            ASSERT_EQ(FftFwdRealToPack(x.data(), spectrum.data(), plan.spec, plan.Scratch()), kStsNoErr);
            ASSERT_EQ(FftInvPackToReal(spectrum.data(), back.data(), plan.spec, plan.Scratch()), kStsNoErr);
            if (flag == kFftNoDivide)
                VecMulConstInPlace(1.0 / static_cast<double>(n), back.data(), static_cast<int32_t>(n));
            EXPECT_LT(RelativeRmsError(back.data(), x.data(), n), 2e-15) << "order " << order << " flag " << flag;
        }
    }
}

// Against the defining sum: 1e-15 relative RMS is a few units of rounding
// for N <= 2048; the long-double reference is exact to well below that.
TEST_P(FftLevelTest, MatchesDirectDft)
{
    for (int order = 0; order <= 11; ++order) {
        Plan plan(order, kFftDivInvByN);
        const size_t n = size_t{1} << order;
        const auto x = RandomSignal(n, 7 + static_cast<uint32_t>(order));
        const auto expected = DirectDft(x);
        std::vector<double> spectrum(n);
        ASSERT_EQ(FftFwdRealToPack(x.data(), spectrum.data(), plan.spec, plan.Scratch()), kStsNoErr);
        EXPECT_LT(RelativeRmsError(spectrum.data(), expected.data(), n), 1e-15) << "order " << order;
        std::vector<double> back(n);
        ASSERT_EQ(FftInvPackToReal(expected.data(), back.data(), plan.spec, plan.Scratch()), kStsNoErr);
        EXPECT_LT(RelativeRmsError(back.data(), x.data(), n), 1e-15) << "order " << order;
    }
}

TEST_P(FftLevelTest, ScalingFlags)
{
    const int order = 10;
    const size_t n = size_t{1} << order;
    const auto x = RandomSignal(n, 3);
    Plan reference(order, kFftNoDivide);
    std::vector<double> unscaled(n), unscaledInverse(n);
    FftFwdRealToPack(x.data(), unscaled.data(), reference.spec, reference.Scratch());
    FftInvPackToReal(x.data(), unscaledInverse.data(), reference.spec, reference.Scratch());
    const double nd = static_cast<double>(n);
    struct Case {
        int flag;
        double forward, inverse;
    };
    for (const Case& c : {Case{kFftDivFwdByN, 1 / nd, 1}, Case{kFftDivInvByN, 1, 1 / nd},
                          Case{kFftDivBySqrtN, 1 / std::sqrt(nd), 1 / std::sqrt(nd)}}) {
        Plan plan(order, c.flag);
        std::vector<double> forward(n), inverse(n), expectedForward(n), expectedInverse(n);
        FftFwdRealToPack(x.data(), forward.data(), plan.spec, plan.Scratch());
        FftInvPackToReal(x.data(), inverse.data(), plan.spec, plan.Scratch());
        VecMulConst(unscaled.data(), c.forward, expectedForward.data(), static_cast<int32_t>(n));
        VecMulConst(unscaledInverse.data(), c.inverse, expectedInverse.data(), static_cast<int32_t>(n));
        // Only the rounding of one extra scaling separates the two.
        EXPECT_LT(RelativeRmsError(forward.data(), expectedForward.data(), n), 1e-15) << c.flag;
        EXPECT_LT(RelativeRmsError(inverse.data(), expectedInverse.data(), n), 1e-15) << c.flag;
    }
}

// The unit impulse has a flat spectrum and a constant a single line; the
// twiddle factors never touch these values, so they come out exact.
TEST_P(FftLevelTest, ImpulseAndConstant)
{
    for (int order = 0; order <= 14; ++order) {
        Plan plan(order, kFftDivInvByN);
        const size_t n = size_t{1} << order;
        std::vector<double> impulse(n, 0.0), spectrum(n);
        impulse[0] = 1.0;
        FftFwdRealToPack(impulse.data(), spectrum.data(), plan.spec, plan.Scratch());
        for (size_t i = 0; i < n; ++i) {
            const bool real = i == 0 || i == n - 1 || i % 2 == 1;
            EXPECT_EQ(spectrum[i], real ? 1.0 : 0.0) << "order " << order << " index " << i;
        }
        const double c = 0.75;
        std::vector<double> constant(n, c);
        FftFwdRealToPack(constant.data(), spectrum.data(), plan.spec, plan.Scratch());
        EXPECT_NEAR(spectrum[0], c * static_cast<double>(n), 1e-12 * static_cast<double>(n)) << order;
        for (size_t i = 1; i < n; ++i)
            EXPECT_NEAR(spectrum[i], 0.0, 1e-13 * static_cast<double>(n)) << order << " " << i;
    }
}

// In place and out of place run the same arithmetic; a null buffer makes the
// transform use a temporary one with the same results.
TEST_P(FftLevelTest, InPlaceAndNullBufferMatchOutOfPlace)
{
    for (int order : {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 15}) {
        Plan plan(order, kFftDivInvByN);
        const size_t n = size_t{1} << order;
        const size_t bytes = n * sizeof(double);
        const auto x = RandomSignal(n, 11);
        std::vector<double> outOfPlace(n), inPlace = x, noBuffer(n);
        FftFwdRealToPack(x.data(), outOfPlace.data(), plan.spec, plan.Scratch());
        ASSERT_EQ(FftFwdRealToPackInPlace(inPlace.data(), plan.spec, plan.Scratch()), kStsNoErr);
        ASSERT_EQ(FftFwdRealToPack(x.data(), noBuffer.data(), plan.spec, nullptr), kStsNoErr);
        EXPECT_EQ(std::memcmp(inPlace.data(), outOfPlace.data(), bytes), 0) << order;
        EXPECT_EQ(std::memcmp(noBuffer.data(), outOfPlace.data(), bytes), 0) << order;

        std::vector<double> inverse(n), inverseInPlace = outOfPlace, inverseNoBuffer(n);
        FftInvPackToReal(outOfPlace.data(), inverse.data(), plan.spec, plan.Scratch());
        ASSERT_EQ(FftInvPackToRealInPlace(inverseInPlace.data(), plan.spec, plan.Scratch()), kStsNoErr);
        ASSERT_EQ(FftInvPackToReal(outOfPlace.data(), inverseNoBuffer.data(), plan.spec, nullptr), kStsNoErr);
        EXPECT_EQ(std::memcmp(inverseInPlace.data(), inverse.data(), bytes), 0) << order;
        EXPECT_EQ(std::memcmp(inverseNoBuffer.data(), inverse.data(), bytes), 0) << order;
        // The input of an out-of-place transform is left alone.
        EXPECT_EQ(std::memcmp(x.data(), RandomSignal(n, 11).data(), bytes), 0) << order;
    }
}

// The reported size is enough wherever the caller's buffer starts: the
// transform aligns inside it and writes nothing past its end.
TEST_P(FftLevelTest, ScratchOfReportedSizeAtAnyAlignment)
{
    for (int order : {3, 6, 9, 13}) {
        Plan plan(order, kFftDivInvByN);
        const size_t n = size_t{1} << order;
        const size_t size = plan.buffer.size();
        ASSERT_GE(size, n * sizeof(double) + 64);
        const auto x = RandomSignal(n, 5);
        std::vector<double> expected(n);
        FftFwdRealToPack(x.data(), expected.data(), plan.spec, plan.Scratch());
        for (size_t offset : {1u, 8u, 24u, 63u}) {
            const uint8_t guard = 0xA5;
            std::vector<uint8_t> area(offset + size + 64, guard);
            std::vector<double> actual(n);
            FftFwdRealToPack(x.data(), actual.data(), plan.spec, area.data() + offset);
            EXPECT_EQ(std::memcmp(actual.data(), expected.data(), n * sizeof(double)), 0);
            for (size_t i = 0; i < offset; ++i)
                ASSERT_EQ(area[i], guard) << "before, order " << order;
            for (size_t i = offset + size; i < area.size(); ++i)
                ASSERT_EQ(area[i], guard) << "after, order " << order;
        }
    }
}

// Every level against the portable transform. FMA and another association
// of the butterflies differ only by rounding: 1e-15 relative RMS.
TEST_P(FftLevelTest, AgreesWithPortable)
{
    for (int order = 3; order <= 17; ++order) {
        const size_t n = size_t{1} << order;
        const auto x = RandomSignal(n, 21 + static_cast<uint32_t>(order));
        Plan plan(order, kFftDivInvByN);
        std::vector<double> forward(n), inverse(n), portableForward(n), portableInverse(n);
        FftFwdRealToPack(x.data(), forward.data(), plan.spec, plan.Scratch());
        FftInvPackToReal(x.data(), inverse.data(), plan.spec, plan.Scratch());
        const CpuLevel level = ActiveCpuLevel();
        ASSERT_TRUE(SetCpuLevelForTesting(CpuLevel::kPortable));
        FftFwdRealToPack(x.data(), portableForward.data(), plan.spec, plan.Scratch());
        FftInvPackToReal(x.data(), portableInverse.data(), plan.spec, plan.Scratch());
        ASSERT_TRUE(SetCpuLevelForTesting(level));
        EXPECT_LT(RelativeRmsError(forward.data(), portableForward.data(), n), 1e-15) << order;
        EXPECT_LT(RelativeRmsError(inverse.data(), portableInverse.data(), n), 1e-15) << order;
    }
}

// Reference product of two packed spectra.
std::vector<double> PackedProduct(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t length = a.size();
    std::vector<double> r(length);
    r[0] = a[0] * b[0];
    size_t i = 1;
    for (; i + 1 < length; i += 2) {
        r[i] = a[i] * b[i] - a[i + 1] * b[i + 1];
        r[i + 1] = a[i + 1] * b[i] + a[i] * b[i + 1];
    }
    if (i < length)
        r[i] = a[i] * b[i];
    return r;
}

// Odd lengths have no final real value. 1e-15: one multiply-add of rounding.
TEST_P(FftLevelTest, PackMulEvenAndOddLengths)
{
    for (int32_t length : {1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 63, 64, 257}) {
        const auto a = RandomSignal(static_cast<size_t>(length), 31);
        const auto b = RandomSignal(static_cast<size_t>(length), 32);
        auto actual = b;
        ASSERT_EQ(PackMulInPlace(a.data(), actual.data(), length), kStsNoErr);
        const auto expected = PackedProduct(a, b);
        for (int32_t i = 0; i < length; ++i)
            EXPECT_NEAR(actual[static_cast<size_t>(i)], expected[static_cast<size_t>(i)], 1e-15) << length;
        if (length % 2 == 0) {
            EXPECT_EQ(actual.back(), a.back() * b.back()) << "the last value is real";
        }
    }
}

// Multiplying with the spectrum of a unit impulse changes nothing: the
// products with exact ones and zeros are exact.
TEST_P(FftLevelTest, PackMulWithImpulseSpectrumIsIdentity)
{
    const int order = 9;
    const size_t n = size_t{1} << order;
    Plan plan(order, kFftDivInvByN);
    std::vector<double> impulse(n, 0.0), impulseSpectrum(n);
    impulse[0] = 1.0;
    FftFwdRealToPack(impulse.data(), impulseSpectrum.data(), plan.spec, plan.Scratch());
    const auto spectrum = RandomSignal(n, 41);
    auto product = spectrum;
    PackMulInPlace(impulseSpectrum.data(), product.data(), static_cast<int32_t>(n));
    EXPECT_EQ(product, spectrum);
}

// Fast convolution through the packed product matches direct circular
// convolution: the way the audio path runs its FIR.
TEST_P(FftLevelTest, CircularConvolution)
{
    const int order = 8;
    const size_t n = size_t{1} << order;
    const auto x = RandomSignal(n, 51), h = RandomSignal(n, 52);
    Plan plan(order, kFftDivInvByN);
    std::vector<double> xs(n), hs(n), y(n);
    FftFwdRealToPack(x.data(), xs.data(), plan.spec, plan.Scratch());
    FftFwdRealToPack(h.data(), hs.data(), plan.spec, plan.Scratch());
    PackMulInPlace(hs.data(), xs.data(), static_cast<int32_t>(n));
    FftInvPackToReal(xs.data(), y.data(), plan.spec, plan.Scratch());
    std::vector<double> expected(n);
    for (size_t i = 0; i < n; ++i) {
        long double sum = 0;
        for (size_t j = 0; j < n; ++j)
            sum += static_cast<long double>(x[j]) * h[(i + n - j) % n];
        expected[i] = static_cast<double>(sum);
    }
    // Three transforms' rounding relative to the output's size.
    EXPECT_LT(RelativeRmsError(y.data(), expected.data(), n), 1e-14);
}

// The overlap-save step gives the second half of forward, product and
// inverse on the whole window, for every order (the tiny transforms and the
// vector levels' smallest lengths among them), with and without a scratch
// buffer, and reads its inputs only. 1e-15 relative RMS: the same transforms
// rounded the same way, except where a level's fused multiply-adds take
// other bins than the separate passes do (about one rounding there).
TEST_P(FftLevelTest, OverlapSaveStepIsTheSecondHalfOfTheWholeSequence)
{
    for (int order = 1; order <= 16; ++order) {
        const size_t n = size_t{1} << order, half = n / 2;
        const auto window = RandomSignal(n, 61 + static_cast<uint32_t>(order));
        const auto kernel = RandomSignal(n, 81 + static_cast<uint32_t>(order));
        Plan plan(order, kFftDivInvByN);
        std::vector<double> expected(n);
        FftFwdRealToPack(window.data(), expected.data(), plan.spec, plan.Scratch());
        PackMulInPlace(kernel.data(), expected.data(), static_cast<int32_t>(n));
        FftInvPackToRealInPlace(expected.data(), plan.spec, plan.Scratch());
        const std::vector<double> older(window.begin(), window.begin() + static_cast<std::ptrdiff_t>(half));
        const std::vector<double> newer(window.begin() + static_cast<std::ptrdiff_t>(half), window.end());
        for (const bool withBuffer : {true, false}) {
            std::vector<double> spectrum(n, 7.0), dst(n - half + 1, -3.0);
            ASSERT_EQ(FftOverlapSaveStep(older.data(), newer.data(), kernel.data(), dst.data(), spectrum.data(),
                                         plan.spec, withBuffer ? plan.Scratch() : nullptr),
                      kStsNoErr);
            EXPECT_LT(RelativeRmsError(dst.data(), expected.data() + half, n - half), 1e-15)
                << "order " << order << (withBuffer ? "" : ", no buffer");
            EXPECT_EQ(dst.back(), -3.0) << "order " << order << ": nothing beyond the second half";
            EXPECT_TRUE(std::equal(older.begin(), older.end(), window.begin()));
            EXPECT_TRUE(std::equal(newer.begin(), newer.end(), window.begin() + static_cast<std::ptrdiff_t>(half)));
            EXPECT_EQ(kernel, RandomSignal(n, 81 + static_cast<uint32_t>(order)));
            // The result may replace the newer half itself: the same values.
            std::vector<double> inPlace = newer;
            FftOverlapSaveStep(older.data(), inPlace.data(), kernel.data(), inPlace.data(), spectrum.data(), plan.spec,
                               withBuffer ? plan.Scratch() : nullptr);
            EXPECT_TRUE(std::equal(inPlace.begin(), inPlace.end(), dst.begin())) << "order " << order << ", in place";
        }
    }
}

// A kernel of n/2 taps run step after step over a signal gives the direct
// linear convolution: the way the audio path runs its FIR. 1e-14 relative
// RMS: two transforms' rounding against a long double sum.
TEST_P(FftLevelTest, OverlapSaveStepsConvolveAStream)
{
    const int order = 9;
    const size_t n = size_t{1} << order, half = n / 2, steps = 5;
    const auto taps = RandomSignal(half, 91);
    const auto x = RandomSignal(half * steps, 92);
    Plan plan(order, kFftDivInvByN);
    std::vector<double> kernel(n, 0.0);
    std::copy(taps.begin(), taps.end(), kernel.begin());
    FftFwdRealToPackInPlace(kernel.data(), plan.spec, plan.Scratch());
    std::vector<double> previous(half, 0.0), spectrum(n), y(half * steps);
    for (size_t step = 0; step < steps; ++step) {
        const double* newer = x.data() + step * half;
        ASSERT_EQ(FftOverlapSaveStep(previous.data(), newer, kernel.data(), y.data() + step * half, spectrum.data(),
                                     plan.spec, plan.Scratch()),
                  kStsNoErr);
        previous.assign(newer, newer + half);
    }
    std::vector<double> expected(y.size());
    for (size_t i = 0; i < y.size(); ++i) {
        long double sum = 0;
        for (size_t j = 0; j < half && j <= i; ++j)
            sum += static_cast<long double>(taps[j]) * x[i - j];
        expected[i] = static_cast<double>(sum);
    }
    EXPECT_LT(RelativeRmsError(y.data(), expected.data(), y.size()), 1e-14);
}

TEST(FftStatus, PlanCreationErrors)
{
    FftSpec* spec = reinterpret_cast<FftSpec*>(uintptr_t{16});
    EXPECT_EQ(FftInitAlloc(nullptr, 4, kFftDivInvByN, 0), kStsNullPtrErr);
    for (int order : {-1, 28, 40}) {
        EXPECT_EQ(FftInitAlloc(&spec, order, kFftDivInvByN, 0), kStsFftOrderErr) << order;
        EXPECT_EQ(spec, nullptr) << "no usable handle after a failure";
    }
    for (int flag : {0, 3, 5, 6, 7, 9, 16, -1}) {
        spec = reinterpret_cast<FftSpec*>(uintptr_t{16});
        EXPECT_EQ(FftInitAlloc(&spec, 4, flag, 0), kStsFftFlagErr) << flag;
        EXPECT_EQ(spec, nullptr);
    }
}

TEST(FftStatus, BufferSizes)
{
    for (int order = 0; order <= 20; ++order) {
        Plan plan(order, kFftDivFwdByN);
        const size_t n = size_t{1} << order;
        if (order <= 2)
            EXPECT_EQ(plan.buffer.size(), 0u) << order;
        else
            EXPECT_EQ(plan.buffer.size(), n * sizeof(double) + 64) << order;
    }
    int size = 0;
    EXPECT_EQ(FftGetBufSize(nullptr, &size), kStsNullPtrErr);
    Plan plan(4, kFftDivInvByN);
    EXPECT_EQ(FftGetBufSize(plan.spec, nullptr), kStsNullPtrErr);
}

TEST(FftStatus, TransformErrorsComputeNothing)
{
    Plan plan(5, kFftDivInvByN);
    std::vector<double> x(32, 1.0), y(32, -7.0);
    const auto untouched = y;
    EXPECT_EQ(FftFwdRealToPack(nullptr, y.data(), plan.spec, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftFwdRealToPack(x.data(), nullptr, plan.spec, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftFwdRealToPack(x.data(), y.data(), nullptr, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftInvPackToReal(nullptr, y.data(), plan.spec, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftInvPackToReal(x.data(), y.data(), nullptr, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftFwdRealToPackInPlace(nullptr, plan.spec, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftInvPackToRealInPlace(y.data(), nullptr, plan.Scratch()), kStsNullPtrErr);
    EXPECT_EQ(FftFree(nullptr), kStsNullPtrErr);
    std::vector<double> spectrum(32, -7.0);
    double* const h = x.data() + 16;
    EXPECT_EQ(FftOverlapSaveStep(nullptr, h, x.data(), y.data(), spectrum.data(), plan.spec, nullptr), kStsNullPtrErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), nullptr, x.data(), y.data(), spectrum.data(), plan.spec, nullptr),
              kStsNullPtrErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), h, nullptr, y.data(), spectrum.data(), plan.spec, nullptr), kStsNullPtrErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), h, x.data(), nullptr, spectrum.data(), plan.spec, nullptr), kStsNullPtrErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), h, x.data(), y.data(), nullptr, plan.spec, nullptr), kStsNullPtrErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), h, x.data(), y.data(), spectrum.data(), nullptr, nullptr), kStsNullPtrErr);
    EXPECT_EQ(y, untouched);
    EXPECT_EQ(spectrum, untouched);

    // Memory that is not a plan is refused.
    alignas(16) uint8_t notAPlan[512] = {};
    const FftSpec* bogus = reinterpret_cast<const FftSpec*>(notAPlan);
    int size = 0;
    EXPECT_EQ(FftGetBufSize(bogus, &size), kStsContextMatchErr);
    EXPECT_EQ(FftFwdRealToPack(x.data(), y.data(), bogus, nullptr), kStsContextMatchErr);
    EXPECT_EQ(FftInvPackToRealInPlace(y.data(), bogus, nullptr), kStsContextMatchErr);
    EXPECT_EQ(FftOverlapSaveStep(x.data(), h, x.data(), y.data(), spectrum.data(), bogus, nullptr),
              kStsContextMatchErr);
    EXPECT_EQ(y, untouched);

    EXPECT_EQ(PackMulInPlace(nullptr, y.data(), 4), kStsNullPtrErr);
    EXPECT_EQ(PackMulInPlace(x.data(), nullptr, 4), kStsNullPtrErr);
    EXPECT_EQ(PackMulInPlace(x.data(), y.data(), 0), kStsSizeErr);
    EXPECT_EQ(PackMulInPlace(x.data(), y.data(), -3), kStsSizeErr);
    EXPECT_EQ(y, untouched);
}

// The hint is stored only: plans with different hints transform alike.
TEST(FftStatus, HintDoesNotChangeResults)
{
    FftSpec* a = nullptr;
    FftSpec* b = nullptr;
    ASSERT_EQ(FftInitAlloc(&a, 7, kFftDivInvByN, 0), kStsNoErr);
    ASSERT_EQ(FftInitAlloc(&b, 7, kFftDivInvByN, 3), kStsNoErr);
    const auto x = RandomSignal(128, 61);
    std::vector<double> ya(128), yb(128);
    FftFwdRealToPack(x.data(), ya.data(), a, nullptr);
    FftFwdRealToPack(x.data(), yb.data(), b, nullptr);
    EXPECT_EQ(ya, yb);
    EXPECT_EQ(FftFree(a), kStsNoErr);
    EXPECT_EQ(FftFree(b), kStsNoErr);
}

}  // namespace
}  // namespace velmora
