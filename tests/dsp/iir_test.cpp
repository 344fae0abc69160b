#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/level_fixture.h"

namespace velmora {
namespace {

using testing::LevelTest;
using testing::RandomSignal;

using Taps = std::array<double, 6>;

// A peaking section of the audio-equalizer cookbook, bandwidth in octaves:
// the kind of section the equalizer runs, with poles close to the unit circle
// at low frequencies.
Taps Peaking(double f0, double octaves, double gainDb, double fs)
{
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * 3.141592653589793 * f0 / fs;
    const double alpha = std::sin(w0) * std::sinh(std::log(2.0) / 2.0 * octaves * w0 / std::sin(w0));
    const double d = 1.0 + alpha / a;
    const double b1 = -2.0 * std::cos(w0) / d;
    return {(1.0 + alpha * a) / d, b1, (1.0 - alpha * a) / d, 1.0, b1, (1.0 - alpha / a) / d};
}

// Thirty bands a third of an octave apart, gains between -18 and +18 dB.
std::vector<Taps> BandTaps(uint32_t seed)
{
    const auto gains = RandomSignal(30, seed, 18.0);
    std::vector<Taps> taps;
    for (int band = 0; band < 30; ++band)
        taps.push_back(Peaking(24.803 * std::pow(2.0, band / 3.0), band == 0 ? 5.0 : 1.0 / 3.0,
                               gains[static_cast<size_t>(band)], 44100.0));
    return taps;
}

struct Owned {
    IirState* state = nullptr;
    Owned() = default;
    explicit Owned(IirState* s) : state(s) {}
    ~Owned() { IirFree(state); }
    Owned(Owned&& other) noexcept : state(other.state) { other.state = nullptr; }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
};

Owned MakeIir(const double* taps, int32_t order, const double* delay = nullptr)
{
    IirState* s = nullptr;
    EXPECT_EQ(IirInitAlloc(&s, taps, order, delay), kStsNoErr);
    return Owned(s);
}

Owned MakeBiquad(const double* taps, int32_t sections, const double* delay = nullptr)
{
    IirState* s = nullptr;
    EXPECT_EQ(BiquadInitAlloc(&s, taps, sections, delay), kStsNoErr);
    return Owned(s);
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

std::vector<double> DelayOf(const IirState* state, size_t count)
{
    std::vector<double> d(count);
    EXPECT_EQ(IirGetDelayLine(state, d.data()), kStsNoErr);
    return d;
}

TEST(Iir, IdentitySectionsPassTheSignal)
{
    const auto x = RandomSignal(300, 1);
    for (const Taps& taps : {Taps{1, 0, 0, 1, 0, 0}, Taps{2, 0, 0, 2, 0, 0}}) {
        auto biquad = MakeBiquad(taps.data(), 1);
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
        const long double a0 = c.taps[static_cast<size_t>(m + 1)];
        std::vector<long double> expected(length);
        for (int32_t n = 0; n < length; ++n) {
            long double acc = 0;
            for (int32_t i = 0; i <= m && i <= n; ++i)
                acc += c.taps[static_cast<size_t>(i)] * static_cast<long double>(x[static_cast<size_t>(n - i)]);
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
    std::vector<double> flat;
    for (int j = 0; j < 4; ++j)
        flat.insert(flat.end(), bands[static_cast<size_t>(j)].begin(), bands[static_cast<size_t>(j)].end());
    const auto x = RandomSignal(1000, 4);
    auto whole = MakeBiquad(flat.data(), 4), pieces = MakeBiquad(flat.data(), 4);
    auto y = x, z = x;
    IirFilterInPlace(y.data(), 1000, whole.state);
    int32_t pos = 0;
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
    auto running = MakeIir(t.data(), 2), fresh = MakeIir(t.data(), 2), twin = MakeIir(t.data(), 2);
    auto warm = RandomSignal(400, 5);
    auto warmTwin = warm;
    IirFilterInPlace(warm.data(), 400, running.state);
    IirFilterInPlace(warmTwin.data(), 400, twin.state);

    // Save, filter something else, restore: the running filter goes on as if
    // nothing had happened.
    const auto saved = DelayOf(running.state, 2);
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
    const auto line = DelayOf(original.state, 6);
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
    const auto line = DelayOf(running.state, 2);
    ASSERT_EQ(IirSetTaps(after.data(), running.state), kStsNoErr);
    EXPECT_EQ(DelayOf(running.state, 2), line);
    auto reference = MakeIir(after.data(), 2, line.data());
    auto a = RandomSignal(200, 12), b = a;
    IirFilterInPlace(a.data(), 200, running.state);
    IirFilterInPlace(b.data(), 200, reference.state);
    EXPECT_TRUE(SameBits(a, b));
}

TEST(IirStatus, CreationErrors)
{
    const Taps good{1, 0.1, 0.2, 1, 0.3, 0.1};
    IirState* s = reinterpret_cast<IirState*>(uintptr_t{16});
    EXPECT_EQ(BiquadInitAlloc(nullptr, good.data(), 1, nullptr), kStsNullPtrErr);
    EXPECT_EQ(BiquadInitAlloc(&s, nullptr, 1, nullptr), kStsNullPtrErr);
    EXPECT_EQ(s, nullptr);
    for (int32_t count : {0, -1}) {
        s = reinterpret_cast<IirState*>(uintptr_t{16});
        EXPECT_EQ(BiquadInitAlloc(&s, good.data(), count, nullptr), kStsOrderErr);
        EXPECT_EQ(s, nullptr);
        EXPECT_EQ(IirInitAlloc(&s, good.data(), count, nullptr), kStsOrderErr);
        EXPECT_EQ(s, nullptr);
    }
    const Taps zeroA0{1, 0, 0, 0, 0, 0}, zeroB0{0, 1, 0, 1, 0, 0};
    const double twoSections[] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(BiquadInitAlloc(&s, zeroA0.data(), 1, nullptr), kStsDivByZeroErr);
    EXPECT_EQ(BiquadInitAlloc(&s, zeroB0.data(), 1, nullptr), kStsDivByZeroErr);
    EXPECT_EQ(BiquadInitAlloc(&s, twoSections, 2, nullptr), kStsDivByZeroErr);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(IirInitAlloc(&s, zeroA0.data(), 2, nullptr), kStsDivByZeroErr);
    EXPECT_EQ(s, nullptr);
    // A general filter may have b0 = 0 (a pure delay, for instance).
    auto delay = MakeIir(zeroB0.data(), 2);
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
    double line[2];
    EXPECT_EQ(IirFilterInPlace(nullptr, 8, biquad.state), kStsNullPtrErr);
    EXPECT_EQ(IirFilterInPlace(x.data(), 8, nullptr), kStsNullPtrErr);
    EXPECT_EQ(IirFilterInPlace(x.data(), 0, biquad.state), kStsSizeErr);
    EXPECT_EQ(IirFilterInPlace(x.data(), -4, biquad.state), kStsSizeErr);
    EXPECT_EQ(x, std::vector<double>(8, 1.0));
    EXPECT_EQ(DelayOf(biquad.state, 2), (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(IirSetTaps(nullptr, biquad.state), kStsNullPtrErr);
    EXPECT_EQ(IirSetTaps(t.data(), nullptr), kStsNullPtrErr);
    EXPECT_EQ(IirGetDelayLine(nullptr, line), kStsNullPtrErr);
    EXPECT_EQ(IirGetDelayLine(biquad.state, nullptr), kStsNullPtrErr);
    EXPECT_EQ(IirSetDelayLine(nullptr, line), kStsNullPtrErr);
    EXPECT_EQ(IirFree(nullptr), kStsNullPtrErr);

    // Rejected taps leave the old ones in place.
    const Taps zeroA0{1, 0, 0, 0, 0, 0}, zeroB0{0, 1, 0, 1, 0, 0};
    EXPECT_EQ(IirSetTaps(zeroA0.data(), general.state), kStsDivByZeroErr);
    EXPECT_EQ(IirSetTaps(zeroB0.data(), biquad.state), kStsDivByZeroErr);
    auto reference = MakeIir(t.data(), 2);
    auto a = RandomSignal(64, 13), b = a, c = a;
    IirFilterInPlace(a.data(), 64, general.state);
    IirFilterInPlace(b.data(), 64, biquad.state);
    IirFilterInPlace(c.data(), 64, reference.state);
    EXPECT_TRUE(SameBits(a, c));
    EXPECT_TRUE(SameBits(b, c));

    alignas(16) uint8_t notAState[256] = {};
    IirState* bogus = reinterpret_cast<IirState*>(notAState);
    EXPECT_EQ(IirFilterInPlace(x.data(), 8, bogus), kStsContextMatchErr);
    EXPECT_EQ(IirSetTaps(t.data(), bogus), kStsContextMatchErr);
    EXPECT_EQ(IirSetDelayLine(bogus, nullptr), kStsContextMatchErr);
    EXPECT_EQ(IirFree(bogus), kStsContextMatchErr);
}

TEST(IirStatus, CascadeErrors)
{
    const Taps t = Peaking(100, 1.0 / 3.0, 3.0, 44100);
    auto band = MakeIir(t.data(), 2);
    const double third[] = {1, 0, 0, 0, 1, 0, 0, 0};
    auto order3 = MakeIir(third, 3);
    std::vector<double> x(16, 1.0);
    IirState* states[] = {band.state, order3.state};
    IirState* withNull[] = {band.state, nullptr};
    EXPECT_EQ(IirFilterCascadeInPlace(nullptr, 16, states, 1), kStsNullPtrErr);
    EXPECT_EQ(IirFilterCascadeInPlace(x.data(), 16, nullptr, 1), kStsNullPtrErr);
    EXPECT_EQ(IirFilterCascadeInPlace(x.data(), 16, withNull, 2), kStsNullPtrErr);
    EXPECT_EQ(IirFilterCascadeInPlace(x.data(), 0, states, 1), kStsSizeErr);
    EXPECT_EQ(IirFilterCascadeInPlace(x.data(), 16, states, 0), kStsSizeErr);
    EXPECT_EQ(IirFilterCascadeInPlace(x.data(), 16, states, 2), kStsContextMatchErr);
    EXPECT_EQ(x, std::vector<double>(16, 1.0));
    EXPECT_EQ(DelayOf(band.state, 2), (std::vector<double>{0.0, 0.0})) << "nothing advanced";
}

class CascadeLevelTest : public LevelTest {};
VELMORA_ALL_LEVELS(CascadeLevelTest);

// The fused cascade equals one IirFilterInPlace per state, to the bit, in the
// output and in every delay line, for short and long blocks, block after block;
// the counts cover one to four vectors of lanes per pass on every level.
TEST_P(CascadeLevelTest, BitIdenticalToSeparateCalls)
{
    const auto bands = BandTaps(14);
    for (int32_t count : {1, 2, 3, 5, 8, 9, 12, 16, 17, 29, 30}) {
        std::vector<Owned> fused, separate;
        std::vector<IirState*> handles;
        for (int32_t j = 0; j < count; ++j) {
            fused.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2));
            separate.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2));
            handles.push_back(fused.back().state);
        }
        uint32_t seed = 100;
        for (int32_t length : {1, 2, 7, 29, 30, 31, 64, 257, 480, 4096}) {
            auto x = RandomSignal(static_cast<size_t>(length), seed++, 30000.0);
            if (length > 3)
                x[3] = -0.0;
            auto expected = x;
            for (const Owned& s : separate)
                IirFilterInPlace(expected.data(), length, s.state);
            ASSERT_EQ(IirFilterCascadeInPlace(x.data(), length, handles.data(), count), kStsNoErr);
            ASSERT_TRUE(SameBits(x, expected)) << "count " << count << " length " << length;
            for (int32_t j = 0; j < count; ++j)
                ASSERT_EQ(DelayOf(fused[static_cast<size_t>(j)].state, 2),
                          DelayOf(separate[static_cast<size_t>(j)].state, 2))
                    << "count " << count << " length " << length << " section " << j;
        }
    }
}

// A biquad state of many sections (the cut filters have four) filters
// exactly as one single-section state per section in series, block after
// block, in the output and in the delay line.
TEST_P(CascadeLevelTest, BiquadStateEqualsItsSectionsOneByOne)
{
    const auto bands = BandTaps(25);
    for (int32_t sections : {2, 4, 5, 8, 9, 17, 30}) {
        std::vector<double> taps;
        std::vector<Owned> single;
        for (int32_t j = 0; j < sections; ++j) {
            const Taps& t = bands[static_cast<size_t>(j)];
            taps.insert(taps.end(), t.begin(), t.end());
            single.push_back(MakeBiquad(t.data(), 1));
        }
        auto whole = MakeBiquad(taps.data(), sections);
        for (int32_t length : {1, 3, 40, 1024}) {
            auto x = RandomSignal(static_cast<size_t>(length), 26 + static_cast<uint32_t>(length), 1000.0);
            auto expected = x;
            for (const Owned& s : single)
                IirFilterInPlace(expected.data(), length, s.state);
            ASSERT_EQ(IirFilterInPlace(x.data(), length, whole.state), kStsNoErr);
            ASSERT_TRUE(SameBits(x, expected)) << "sections " << sections << " length " << length;
        }
        const auto line = DelayOf(whole.state, 2 * static_cast<size_t>(sections));
        for (int32_t j = 0; j < sections; ++j) {
            const auto own = DelayOf(single[static_cast<size_t>(j)].state, 2);
            EXPECT_EQ(line[2 * static_cast<size_t>(j)], own[0]) << "sections " << sections << " section " << j;
            EXPECT_EQ(line[2 * static_cast<size_t>(j) + 1], own[1]) << "sections " << sections << " section " << j;
        }
    }
}

// The filter sections multiply and add separately on every level, so every
// level gives the portable level's bits: a flat band (b = a) then passes its
// input exactly, which the equalizer's flat curve relies on. Counts around the
// register passes of each level (4, 8 and 16 sections), single calls and a
// multi-section biquad state.
TEST_P(CascadeLevelTest, EveryLevelGivesThePortableBits)
{
    const auto bands = BandTaps(23);
    std::vector<double> cutTaps;
    for (int j = 0; j < 5; ++j)
        cutTaps.insert(cutTaps.end(), bands[static_cast<size_t>(j)].begin(), bands[static_cast<size_t>(j)].end());
    for (int32_t count : {2, 4, 5, 8, 9, 16, 17, 30}) {
        const auto x = RandomSignal(1500, 24 + static_cast<uint32_t>(count), 30000.0);
        const auto run = [&](CpuLevel level) {
            EXPECT_TRUE(SetCpuLevelForTesting(level));
            std::vector<Owned> states;
            std::vector<IirState*> handles;
            for (int32_t j = 0; j < count; ++j) {
                states.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2));
                handles.push_back(states.back().state);
            }
            auto fused = x, single = x;
            IirFilterCascadeInPlace(fused.data(), 1000, handles.data(), count);
            IirFilterCascadeInPlace(fused.data() + 1000, 500, handles.data(), count);
            auto cut = MakeBiquad(cutTaps.data(), 5);
            IirFilterInPlace(single.data(), 1500, cut.state);
            fused.insert(fused.end(), single.begin(), single.end());
            return fused;
        };
        const auto portable = run(CpuLevel::kPortable);
        const auto level = run(GetParam());
        EXPECT_TRUE(SameBits(level, portable)) << "count " << count;
    }
}

// More sections than one pass holds, biquad states mixed in, and taps
// replaced between blocks as the equalizer does while audio runs.
TEST_P(CascadeLevelTest, MixedKindsManySectionsAndTapChanges)
{
    const auto bands = BandTaps(15), other = BandTaps(16);
    std::vector<double> cutTaps;
    for (int j = 0; j < 4; ++j)
        cutTaps.insert(cutTaps.end(), bands[static_cast<size_t>(j)].begin(), bands[static_cast<size_t>(j)].end());
    std::vector<Owned> fused, separate;
    std::vector<IirState*> handles;
    fused.push_back(MakeBiquad(cutTaps.data(), 4));
    separate.push_back(MakeBiquad(cutTaps.data(), 4));
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const Taps& t : bands) {
            fused.push_back(MakeIir(t.data(), 2));
            separate.push_back(MakeIir(t.data(), 2));
        }
    }
    for (const Owned& o : fused)
        handles.push_back(o.state);
    const int32_t count = static_cast<int32_t>(handles.size());
    for (int block = 0; block < 4; ++block) {
        if (block == 2) {
            for (size_t j = 1; j < fused.size(); ++j) {
                IirSetTaps(other[(j - 1) % 30].data(), fused[j].state);
                IirSetTaps(other[(j - 1) % 30].data(), separate[j].state);
            }
        }
        auto x = RandomSignal(512, 200 + static_cast<uint32_t>(block), 1000.0);
        auto expected = x;
        for (const Owned& s : separate)
            IirFilterInPlace(expected.data(), 512, s.state);
        IirFilterCascadeInPlace(x.data(), 512, handles.data(), count);
        ASSERT_TRUE(SameBits(x, expected)) << "block " << block;
    }
    EXPECT_EQ(DelayOf(fused[0].state, 8), DelayOf(separate[0].state, 8));
}

// Under the denormal guard, as the audio path runs it, a decaying tail
// flushes to zero alike in the lanes and in the plain loop.
TEST_P(CascadeLevelTest, BitIdenticalUnderTheDenormalGuard)
{
    const auto bands = BandTaps(21);
    std::vector<Owned> fused, separate;
    std::vector<IirState*> handles;
    const double tail[2] = {3e-306, -2e-306};
    for (int j = 0; j < 30; ++j) {
        fused.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2, tail));
        separate.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2, tail));
        handles.push_back(fused.back().state);
    }
    auto x = RandomSignal(2048, 22, 1e-300);
    auto expected = x;
    {
        ScopedDenormalsOff guard;
        for (const Owned& s : separate)
            IirFilterInPlace(expected.data(), 2048, s.state);
        IirFilterCascadeInPlace(x.data(), 2048, handles.data(), 30);
    }
    EXPECT_TRUE(SameBits(x, expected));
    for (int j = 0; j < 30; ++j)
        EXPECT_EQ(DelayOf(fused[static_cast<size_t>(j)].state, 2), DelayOf(separate[static_cast<size_t>(j)].state, 2));
}

// A state listed more than once is filtered again with its updated delay
// line, as separate calls would do.
TEST_P(CascadeLevelTest, RepeatedStateActsAsSeparateCalls)
{
    const auto bands = BandTaps(19);
    auto a = MakeIir(bands[3].data(), 2), b = MakeIir(bands[9].data(), 2);
    auto a2 = MakeIir(bands[3].data(), 2), b2 = MakeIir(bands[9].data(), 2);
    IirState* fused[] = {a.state, b.state, a.state};
    auto x = RandomSignal(300, 20, 100.0);
    auto expected = x;
    IirFilterInPlace(expected.data(), 300, a2.state);
    IirFilterInPlace(expected.data(), 300, b2.state);
    IirFilterInPlace(expected.data(), 300, a2.state);
    ASSERT_EQ(IirFilterCascadeInPlace(x.data(), 300, fused, 3), kStsNoErr);
    EXPECT_TRUE(SameBits(x, expected));
    EXPECT_EQ(DelayOf(a.state, 2), DelayOf(a2.state, 2));
}

// Non-finite samples travel through the lanes exactly as through the plain
// loop.
TEST_P(CascadeLevelTest, NonFiniteSamples)
{
    const auto bands = BandTaps(17);
    std::vector<Owned> fused, separate;
    std::vector<IirState*> handles;
    for (int j = 0; j < 30; ++j) {
        fused.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2));
        separate.push_back(MakeIir(bands[static_cast<size_t>(j)].data(), 2));
        handles.push_back(fused.back().state);
    }
    auto x = RandomSignal(256, 18);
    x[100] = std::numeric_limits<double>::infinity();
    auto expected = x;
    for (const Owned& s : separate)
        IirFilterInPlace(expected.data(), 256, s.state);
    IirFilterCascadeInPlace(x.data(), 256, handles.data(), 30);
    EXPECT_TRUE(SameBits(x, expected));
}

}  // namespace
}  // namespace velmora
