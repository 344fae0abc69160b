/*
 * Exercises the IIR filter calls: filtering in place, replacing taps, reading and writing the
 * delay line, and the status codes for bad input. A filter state combines taps with a delay line,
 * and most tests pin one of the two by running a pair of states over the same random signal and
 * demanding bit-identical output. Where no twin can serve as the reference, a difference equation
 * computed in long double or a hand-worked sequence takes its place. The error tests also check
 * what a refused call must leave alone: the samples, the delay line and the old taps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/iir_fixture.h"
#include "tests/dsp/level_fixture.h"

namespace velmora {
namespace {

using namespace testing;

TEST(Iir, IdentitySectionsPassTheSignal)
{
    const auto x = RandomSignal(300, 1);
    // Both sets are b0, b1, b2, a0, a1, a2. The second is an identity only if b0 is divided by a0:
    // 2 / 2 = 1, while undivided taps would double the signal.
    for (const Taps& taps : {Taps{1, 0, 0, 1, 0, 0}, Taps{2, 0, 0, 2, 0, 0}}) {
        auto biquad = MakeBiquad(taps.data(), 1);
        // Filtering overwrites its buffer, so it works on a copy and x stays intact as the
        // reference for both filters.
        auto y = x;
        IirFilterInPlace(y.data(), 300, biquad.state);
        EXPECT_TRUE(SameBits(y, x)) << taps[0];
        auto general = MakeIir(taps.data(), 2);
        y = x;
        IirFilterInPlace(y.data(), 300, general.state);
        EXPECT_TRUE(SameBits(y, x)) << taps[0];
    }
}

// Taps are stored divided by a0: scaled taps filter exactly like the taps
// the caller divided itself.
TEST(Iir, UnnormalisedTapsAreDividedByA0)
{
    const Taps normal = Peaking(1000, 1.0 / 3.0, 9.0, 44100);
    const double scale = 3.0;
    Taps scaled;
    for (size_t i = 0; i < 6; ++i)
        scaled[i] = normal[i] * scale;
    // The reference is divided out of the scaled taps instead of reusing `normal`, because
    // multiplying by 3 and dividing again may round to a different last bit, and the comparison is
    // bit for bit. Here a0 becomes exactly 1, so a further division by it changes nothing.
    Taps divided;
    for (size_t i = 0; i < 6; ++i)
        divided[i] = scaled[i] / scaled[3];
    const auto x = RandomSignal(500, 2);
    auto a = MakeBiquad(scaled.data(), 1), b = MakeBiquad(divided.data(), 1);
    auto c = MakeIir(scaled.data(), 2), d = MakeIir(divided.data(), 2);
    std::vector<double> ya = x, yb = x, yc = x, yd = x;
    IirFilterInPlace(ya.data(), 500, a.state);
    IirFilterInPlace(yb.data(), 500, b.state);
    IirFilterInPlace(yc.data(), 500, c.state);
    IirFilterInPlace(yd.data(), 500, d.state);
    EXPECT_TRUE(SameBits(ya, yb));
    EXPECT_TRUE(SameBits(yc, yd));
    // An order-2 filter and a one-section biquad are the same recurrence.
    EXPECT_TRUE(SameBits(ya, yc));
}

// Impulse responses against the difference equation evaluated in long
// double (direct form I): 1e-13 absolute on responses of order 1.
TEST(Iir, GeneralOrdersMatchTheDifferenceEquation)
{
    // An order-m filter takes 2·(m + 1) taps. The second case has order 1 and four taps: b0 = 0.5,
    // b1 = 0.5, a0 = 2, a1 = -0.2, so its first output is 0.5·x[0] / 2 = 0.25·x[0].
    struct Case {
        int32_t order;
        std::vector<double> taps;  // b0..bM, a0..aM
    };
    const std::vector<Case> cases = {
        {1, {1.0, 0.0, 1.0, -0.5}},
        {1, {0.5, 0.5, 2.0, -0.2}},
        {3, {0.2, 0.3, -0.1, 0.05, 1.0, -0.9, 0.4, -0.1}},
        {4, {1.0, -0.5, 0.25, 0.0, 0.1, 2.0, 0.3, 0.2, -0.1, 0.05}},
    };
    for (const Case& c : cases) {
        const int32_t m = c.order;
        auto filter = MakeIir(c.taps.data(), m);
        const int32_t length = 200;
        const auto x = RandomSignal(length, 9);
        auto y = x;
        IirFilterInPlace(y.data(), length, filter.state);
        // a0 follows the m + 1 feed-forward taps; for order 3 it is at index 4.
        const long double a0 = c.taps[static_cast<size_t>(m + 1)];
        // Past outputs are fed back in long double and narrowed for the comparison alone, so the
        // reference does not gather double rounding from sample to sample.
        std::vector<long double> expected(length);
        for (int32_t n = 0; n < length; ++n) {
            long double acc = 0;
            // The bound i <= n treats samples before the start as zero, which matches a filter
            // created with an empty delay line.
            for (int32_t i = 0; i <= m && i <= n; ++i)
                acc += c.taps[static_cast<size_t>(i)] * static_cast<long double>(x[static_cast<size_t>(n - i)]);
            // Starts at 1 because a0 is not a feedback tap: it divides the finished sum below.
            for (int32_t i = 1; i <= m && i <= n; ++i)
                acc -= c.taps[static_cast<size_t>(m + 1 + i)] * expected[static_cast<size_t>(n - i)];
            expected[static_cast<size_t>(n)] = acc / a0;
        }
        for (int32_t n = 0; n < length; ++n)
            EXPECT_NEAR(y[static_cast<size_t>(n)], static_cast<double>(expected[static_cast<size_t>(n)]), 1e-13)
                << "order " << m << " sample " << n;
    }
    // The one-pole case is exact in binary: y[n] = 0.5^n.
    const double onePole[] = {1.0, 0.0, 1.0, -0.5};
    // Feedback taps are subtracted, so a1 = -0.5 adds half of the previous output: 1, 0.5, 0.25
    // and so on. These are powers of two, hence the exact comparison.
    auto filter = MakeIir(onePole, 1);
    std::vector<double> impulse(20, 0.0);
    impulse[0] = 1.0;
    IirFilterInPlace(impulse.data(), 20, filter.state);
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(impulse[static_cast<size_t>(n)], std::ldexp(1.0, -n));
}

// Block after block is one long block: the delay line carries over.
TEST(Iir, BlocksAreContinuous)
{
    const auto bands = BandTaps(3);
    // The cascade expects its sections end to end, six taps each, so section j starts at index 6·j
    // and four sections make 24 values.
    std::vector<double> flat;
    for (int j = 0; j < 4; ++j)
        flat.insert(flat.end(), bands[static_cast<size_t>(j)].begin(), bands[static_cast<size_t>(j)].end());
    const auto x = RandomSignal(1000, 4);
    auto whole = MakeBiquad(flat.data(), 4), pieces = MakeBiquad(flat.data(), 4);
    auto y = x, z = x;
    IirFilterInPlace(y.data(), 1000, whole.state);
    int32_t pos = 0;
    // The sizes add up to 1000, so both runs cover the same samples. Blocks of one and two samples
    // check that state carries over even when a block is no longer than the two delay values of a
    // single section.
    for (int32_t block : {1, 2, 97, 300, 100, 500}) {
        IirFilterInPlace(z.data() + pos, block, pieces.state);
        pos += block;
    }
    ASSERT_EQ(pos, 1000);
    EXPECT_TRUE(SameBits(y, z));
}

TEST(Iir, DelayLineNullResetsAndSaveRestoreIsUndisturbing)
{
    const Taps t = Peaking(200, 1.0 / 3.0, 12.0, 44100);
    // `twin` shares the history of `running` but is spared the interruption, while `fresh` stays
    // unused until the reset check and so still has its initial, silent delay line.
    auto running = MakeIir(t.data(), 2), fresh = MakeIir(t.data(), 2), twin = MakeIir(t.data(), 2);
    auto warm = RandomSignal(400, 5);
    auto warmTwin = warm;
    IirFilterInPlace(warm.data(), 400, running.state);
    IirFilterInPlace(warmTwin.data(), 400, twin.state);

    // Save, filter something else, restore: the running filter goes on as if
    // nothing had happened.
    const auto saved = DelayOf(running.state, 2);
    // The probe's output is discarded; it is filtered just to disturb the delay line, so that the
    // restore has something to undo.
    auto probe = RandomSignal(50, 6);
    IirFilterInPlace(probe.data(), 50, running.state);
    ASSERT_EQ(IirSetDelayLine(running.state, saved.data()), kStsNoErr);
    const auto next = RandomSignal(300, 7);
    auto a = next, b = next;
    IirFilterInPlace(a.data(), 300, running.state);
    IirFilterInPlace(b.data(), 300, twin.state);
    EXPECT_TRUE(SameBits(a, b));

    // Null zeroes the line: the next block filters as if from silence.
    ASSERT_EQ(IirSetDelayLine(running.state, nullptr), kStsNoErr);
    EXPECT_EQ(DelayOf(running.state, 2), (std::vector<double>{0.0, 0.0}));
    auto c = next, d = next;
    IirFilterInPlace(c.data(), 300, running.state);
    IirFilterInPlace(d.data(), 300, fresh.state);
    EXPECT_TRUE(SameBits(c, d));
}

// A state created with another's delay line continues it.
TEST(Iir, InitialDelayLine)
{
    const auto bands = BandTaps(8);
    std::vector<double> flat;
    for (int j = 0; j < 3; ++j)
        flat.insert(flat.end(), bands[static_cast<size_t>(j)].begin(), bands[static_cast<size_t>(j)].end());
    auto original = MakeBiquad(flat.data(), 3);
    auto warm = RandomSignal(256, 9);
    IirFilterInPlace(warm.data(), 256, original.state);
    // Each second-order section keeps two delay values, so three sections need 3 · 2 = 6.
    const auto line = DelayOf(original.state, 6);
    // The saved line is passed at creation here, instead of through IirSetDelayLine afterwards.
    auto copy = MakeBiquad(flat.data(), 3, line.data());
    auto a = RandomSignal(128, 10), b = a;
    IirFilterInPlace(a.data(), 128, original.state);
    IirFilterInPlace(b.data(), 128, copy.state);
    EXPECT_TRUE(SameBits(a, b));
}

// New taps take effect at once; the delay line is kept.
TEST(Iir, SetTapsKeepsTheDelayLine)
{
    const Taps before = Peaking(500, 1.0 / 3.0, -6.0, 44100), after = Peaking(500, 1.0 / 3.0, 6.0, 44100);
    auto running = MakeIir(before.data(), 2);
    auto warm = RandomSignal(333, 11);
    IirFilterInPlace(warm.data(), 333, running.state);
    // Taken before the taps change, so it serves both as the expected line and as the starting
    // point of the reference filter.
    const auto line = DelayOf(running.state, 2);
    ASSERT_EQ(IirSetTaps(after.data(), running.state), kStsNoErr);
    EXPECT_EQ(DelayOf(running.state, 2), line);
    // The reference has the new taps from the start and the old line. `running` can match it only
    // if IirSetTaps replaced the taps and left the line alone.
    auto reference = MakeIir(after.data(), 2, line.data());
    auto a = RandomSignal(200, 12), b = a;
    IirFilterInPlace(a.data(), 200, running.state);
    IirFilterInPlace(b.data(), 200, reference.state);
    EXPECT_TRUE(SameBits(a, b));
}

// Every failed creation hands back null, whatever the handle held before.
TEST(IirStatus, CreationErrors)
{
    const Taps good{1, 0.1, 0.2, 1, 0.3, 0.1};
    // zeroB0 describes y[n] = x[n-1]. A biquad section refuses it, while a general filter accepts
    // it, as the end of this test shows.
    const Taps zeroA0{1, 0, 0, 0, 0, 0}, zeroB0{0, 1, 0, 1, 0, 0};
    // The first section is valid, and in the second b0 at index 6 is 1 but a0 at index 9 is 0. The
    // call is therefore refused only if sections after the first are checked too.
    const double twoSections[] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    // Wrapping each call in a function taking the handle's address lets both creation calls share
    // one table and one set of checks.
    struct CreationCase {
        const char* call;
        std::function<int32_t(IirState**)> create;
        int32_t status;
    };
    const std::vector<CreationCase> cases = {
        {"biquad without taps", [&](IirState** s) { return BiquadInitAlloc(s, nullptr, 1, nullptr); }, kStsNullPtrErr},
        {"biquad of 0 sections", [&](IirState** s) { return BiquadInitAlloc(s, good.data(), 0, nullptr); },
         kStsOrderErr},
        {"biquad of -1 sections", [&](IirState** s) { return BiquadInitAlloc(s, good.data(), -1, nullptr); },
         kStsOrderErr},
        {"order 0", [&](IirState** s) { return IirInitAlloc(s, good.data(), 0, nullptr); }, kStsOrderErr},
        {"order -1", [&](IirState** s) { return IirInitAlloc(s, good.data(), -1, nullptr); }, kStsOrderErr},
        {"biquad with a0 = 0", [&](IirState** s) { return BiquadInitAlloc(s, zeroA0.data(), 1, nullptr); },
         kStsDivByZeroErr},
        {"biquad with b0 = 0", [&](IirState** s) { return BiquadInitAlloc(s, zeroB0.data(), 1, nullptr); },
         kStsDivByZeroErr},
        {"biquad with a0 = 0 in its second section",
         [&](IirState** s) { return BiquadInitAlloc(s, twoSections, 2, nullptr); }, kStsDivByZeroErr},
        {"order 2 with a0 = 0", [&](IirState** s) { return IirInitAlloc(s, zeroA0.data(), 2, nullptr); },
         kStsDivByZeroErr},
    };
    for (const CreationCase& c : cases) {
        // Starts from a non-null pointer that is not dereferenced here. With null as the start
        // value, the check below would also pass for a call that left the handle untouched.
        IirState* s = reinterpret_cast<IirState*>(uintptr_t{16});
        EXPECT_EQ(c.create(&s), c.status) << c.call;
        EXPECT_EQ(s, nullptr) << c.call;
    }
    EXPECT_EQ(BiquadInitAlloc(nullptr, good.data(), 1, nullptr), kStsNullPtrErr);

    // A general filter may have b0 = 0 (a pure delay, for instance).
    auto delay = MakeIir(zeroB0.data(), 2);
    // The output is the input one sample late, with the empty delay line supplying the first 0.
    std::vector<double> x{1, 2, 3, 4};
    IirFilterInPlace(x.data(), 4, delay.state);
    EXPECT_EQ(x, (std::vector<double>{0, 1, 2, 3}));
}

TEST(IirStatus, OperationErrorsComputeNothing)
{
    const Taps t = Peaking(100, 1.0 / 3.0, 3.0, 44100);
    auto biquad = MakeBiquad(t.data(), 1);
    auto general = MakeIir(t.data(), 2);
    std::vector<double> x(8, 1.0);
    // Gives the null-state cases a valid second pointer, so that the state is their one bad
    // argument.
    double line[2];
    ExpectStatuses({
        {"filter no samples", [&] { return IirFilterInPlace(nullptr, 8, biquad.state); }, kStsNullPtrErr},
        {"filter with no state", [&] { return IirFilterInPlace(x.data(), 8, nullptr); }, kStsNullPtrErr},
        {"filter length 0", [&] { return IirFilterInPlace(x.data(), 0, biquad.state); }, kStsSizeErr},
        {"filter length -4", [&] { return IirFilterInPlace(x.data(), -4, biquad.state); }, kStsSizeErr},
    });
    // The samples must still be all ones and the delay line still zero: a refused call may not
    // filter part of the block first.
    EXPECT_EQ(x, std::vector<double>(8, 1.0));
    EXPECT_EQ(DelayOf(biquad.state, 2), (std::vector<double>{0.0, 0.0}));
    ExpectStatuses({
        {"set no taps", [&] { return IirSetTaps(nullptr, biquad.state); }, kStsNullPtrErr},
        {"set taps of no state", [&] { return IirSetTaps(t.data(), nullptr); }, kStsNullPtrErr},
        {"get the line of no state", [&] { return IirGetDelayLine(nullptr, line); }, kStsNullPtrErr},
        {"get the line into nothing", [&] { return IirGetDelayLine(biquad.state, nullptr); }, kStsNullPtrErr},
        {"set the line of no state", [&] { return IirSetDelayLine(nullptr, line); }, kStsNullPtrErr},
        {"free no state", [&] { return IirFree(nullptr); }, kStsNullPtrErr},
    });

    // Rejected taps leave the old ones in place.
    const Taps zeroA0{1, 0, 0, 0, 0, 0}, zeroB0{0, 1, 0, 1, 0, 0};
    ExpectStatuses({
        {"order 2 taps with a0 = 0", [&] { return IirSetTaps(zeroA0.data(), general.state); }, kStsDivByZeroErr},
        {"biquad taps with b0 = 0", [&] { return IirSetTaps(zeroB0.data(), biquad.state); }, kStsDivByZeroErr},
    });
    // Holds the original taps t. The two other states still start from silence, since the filter
    // calls on them so far were refused. Comparing the biquad with an order-2 reference works
    // because both run the same recurrence.
    auto reference = MakeIir(t.data(), 2);
    auto a = RandomSignal(64, 13), b = a, c = a;
    IirFilterInPlace(a.data(), 64, general.state);
    IirFilterInPlace(b.data(), 64, biquad.state);
    IirFilterInPlace(c.data(), 64, reference.state);
    EXPECT_TRUE(SameBits(a, c));
    EXPECT_TRUE(SameBits(b, c));

    // Zeroed memory that did not come from a creation call. It lives on the stack, so the free
    // case must be refused before anything is released.
    alignas(16) uint8_t notAState[256] = {};
    IirState* bogus = reinterpret_cast<IirState*>(notAState);
    ExpectStatuses({
        {"filter with a foreign state", [&] { return IirFilterInPlace(x.data(), 8, bogus); }, kStsContextMatchErr},
        {"set taps of a foreign state", [&] { return IirSetTaps(t.data(), bogus); }, kStsContextMatchErr},
        {"reset a foreign state", [&] { return IirSetDelayLine(bogus, nullptr); }, kStsContextMatchErr},
        {"free a foreign state", [&] { return IirFree(bogus); }, kStsContextMatchErr},
    });
}

}  // namespace
}  // namespace velmora
