// The fused cascade: exactly the results of separate calls, on every
// processor level.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "dsp/primitives.h"
#include "tests/dsp/iir_fixture.h"
#include "tests/dsp/level_fixture.h"

namespace velmora {
namespace {

using namespace testing;

TEST(IirStatus, CascadeErrors)
{
    const Taps t = Peaking(100, 1.0 / 3.0, 3.0, 44100);
    auto band = MakeIir(t.data(), 2);
    const double third[] = {1, 0, 0, 0, 1, 0, 0, 0};
    auto order3 = MakeIir(third, 3);
    std::vector<double> x(16, 1.0);
    IirState* states[] = {band.state, order3.state};
    IirState* withNull[] = {band.state, nullptr};
    ExpectStatuses({
        {"no samples", [&] { return IirFilterCascadeInPlace(nullptr, 16, states, 1); }, kStsNullPtrErr},
        {"no states", [&] { return IirFilterCascadeInPlace(x.data(), 16, nullptr, 1); }, kStsNullPtrErr},
        {"a null state", [&] { return IirFilterCascadeInPlace(x.data(), 16, withNull, 2); }, kStsNullPtrErr},
        {"length 0", [&] { return IirFilterCascadeInPlace(x.data(), 0, states, 1); }, kStsSizeErr},
        {"0 states", [&] { return IirFilterCascadeInPlace(x.data(), 16, states, 0); }, kStsSizeErr},
        {"a state of order 3", [&] { return IirFilterCascadeInPlace(x.data(), 16, states, 2); }, kStsContextMatchErr},
    });
    EXPECT_EQ(x, std::vector<double>(16, 1.0));
    EXPECT_EQ(DelayOf(band.state, 2), (std::vector<double>{0.0, 0.0})) << "nothing advanced";
}

class CascadeLevelTest : public LevelTest {};
VELMORA_ALL_LEVELS(CascadeLevelTest);

// The fused cascade equals one IirFilterInPlace per state, to the bit, in the
// output and in every delay line, for short and long blocks, block after block;
// the counts cover one to four vectors of lanes per pass on every level, and a
// part-filled second pass after a full one of 32 sections (8 lanes).
TEST_P(CascadeLevelTest, BitIdenticalToSeparateCalls)
{
    const auto bands = BandTaps(14);
    for (int32_t count : {1, 2, 3, 5, 8, 9, 12, 16, 17, 29, 30, 33, 45}) {
        std::vector<Owned> fused, separate;
        std::vector<IirState*> handles;
        for (int32_t j = 0; j < count; ++j) {
            const Taps& t = bands[static_cast<size_t>(j) % bands.size()];
            fused.push_back(MakeIir(t.data(), 2));
            separate.push_back(MakeIir(t.data(), 2));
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
    handles.reserve(fused.size());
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
