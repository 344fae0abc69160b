/*
 * Exercises a lock that one thread can take repeatedly: the depth follows the nesting, a second
 * thread gets in only once the holder has let go, and a release from a thread that does not hold
 * it changes nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "host/exclusive_section.h"

namespace velmora::host {
namespace {

TEST(ExclusiveSection, NestsOnOneThread)
{
    ExclusiveSection section;
    section.Enter();
    section.Enter();
    EXPECT_EQ(section.Depth(), 2);
    section.Leave();
    EXPECT_EQ(section.Depth(), 1);
    section.Leave();
    EXPECT_EQ(section.Depth(), 0);
}

TEST(ExclusiveSection, KeepsOtherThreadsOutUntilReleased)
{
    ExclusiveSection section;
    std::atomic<bool> entered{false};
    section.Enter();
    std::thread other([&] {
        section.Enter();
        entered = true;
        section.Leave();
    });
    // Whatever the scheduling, the other thread cannot be inside yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
    // This must come before join(): the other thread waits in Enter() until the section is free,
    // so joining first would never return.
    section.Leave();
    other.join();
    EXPECT_TRUE(entered.load());
}

TEST(ExclusiveSection, ReleaseByAThreadThatDoesNotHoldItIsIgnored)
{
    ExclusiveSection section;
    section.Enter();
    std::thread stranger([&] { section.Leave(); });
    stranger.join();
    EXPECT_EQ(section.Depth(), 1);
    section.Leave();
    section.Leave();  // unbalanced on the owner too: ignored
    EXPECT_EQ(section.Depth(), 0);
}

}  // namespace
}  // namespace velmora::host
