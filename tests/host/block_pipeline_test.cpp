#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <ostream>
#include <random>
#include <set>
#include <thread>

#include "host/cli/block_pipeline.h"

namespace velmora::host::cli {
namespace {

// Frame f of channel c holds f * 10 + c.
class CountingSource final : public audio::AudioSource {
public:
    CountingSource(int channels, int64_t frames)
    {
        info_.channels = channels;
        info_.sampleRate = 48000;
        info_.frames = frames;
    }
    int64_t Read(double* out, int64_t frames) override
    {
        const int64_t now = std::min(frames, info_.frames - next_);
        for (int64_t f = 0; f < now; ++f, ++next_)
            for (int c = 0; c < info_.channels; ++c)
                *out++ = static_cast<double>(next_ * 10 + c);
        return now;
    }

private:
    int64_t next_ = 0;
};

class MemorySink final : public audio::AudioSink {
public:
    explicit MemorySink(int64_t refuseAfterFrames = -1) : refuseAfter_(refuseAfterFrames) {}
    bool Write(const double* interleaved, int64_t frames) override
    {
        if (refuseAfter_ >= 0 && static_cast<int64_t>(samples.size()) >= refuseAfter_ * 2)
            return false;
        samples.insert(samples.end(), interleaved, interleaved + frames * 2);
        return true;
    }
    bool Finish() override { return true; }
    std::vector<double> samples;

private:
    int64_t refuseAfter_;
};

TEST(BlockPipeline, EveryFrameIsProcessedOnceAndWrittenInOrder)
{
    // More blocks than slots, and a short last block; a ring of one slot
    // runs every stage on the calling thread, a longer one reads and writes
    // on threads of their own.
    for (int slots : {1, 3}) {
        SCOPED_TRACE(slots);
        CountingSource source(2, 1000);
        MemorySink sink;
        BlockPipeline pipeline(source, sink, 64, 2, slots);
        // Each stage works on the slot's own buffer: prepare negates, process
        // adds 0.5, finish writes the result.
        std::vector<std::vector<double>> perSlot(static_cast<size_t>(slots), std::vector<double>(128));
        std::vector<int> blockFrames;
        const std::thread::id caller = std::this_thread::get_id();
        std::atomic<int> stagesElsewhere{0};
        BlockPipeline::Stages stages;
        stages.prepare = [&](int slot, const double* in, int frames) {
            stagesElsewhere += std::this_thread::get_id() != caller ? 1 : 0;
            for (int i = 0; i < 2 * frames; ++i)
                perSlot[static_cast<size_t>(slot)][static_cast<size_t>(i)] = -in[i];
        };
        stages.process = [&](int slot, int frames, int) {
            blockFrames.push_back(frames);
            for (int i = 0; i < 2 * frames; ++i)
                perSlot[static_cast<size_t>(slot)][static_cast<size_t>(i)] += 0.5;
        };
        stages.finish = [&](int slot, double* out, int frames) {
            stagesElsewhere += std::this_thread::get_id() != caller ? 1 : 0;
            for (int i = 0; i < 2 * frames; ++i)
                out[i] = perSlot[static_cast<size_t>(slot)][static_cast<size_t>(i)];
        };
        const bool ok = pipeline.Run(stages, nullptr);
        ASSERT_TRUE(ok);
        EXPECT_EQ(pipeline.FramesWritten(), 1000);
        ASSERT_EQ(blockFrames.size(), 16u);
        EXPECT_EQ(blockFrames.back(), 1000 - 15 * 64);
        EXPECT_EQ(stagesElsewhere.load(), slots == 1 ? 0 : 2 * 16);
        ASSERT_EQ(sink.samples.size(), 2000u);
        for (int64_t f = 0; f < 1000; ++f)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(sink.samples[static_cast<size_t>(f * 2 + c)], 0.5 - static_cast<double>(f * 10 + c)) << f;
    }
}

TEST(BlockPipeline, EveryWorkerProcessesEveryBlockOnceOnItsOwnThreadBeforeItIsWritten)
{
    // Worker w adds w + 1 to channel w of the slot, two workers for the two
    // channels: a block written before both were through it, or given to a
    // worker twice, comes out wrong. Worker 0 is the calling thread.
    for (int slots : {1, 3}) {
        SCOPED_TRACE(slots);
        constexpr int kWorkers = 2;
        CountingSource source(2, 1000);
        MemorySink sink;
        BlockPipeline pipeline(source, sink, 64, 2, slots, kWorkers);
        std::vector<std::vector<double>> perSlot(static_cast<size_t>(slots), std::vector<double>(128));
        std::array<std::vector<int>, kWorkers> blockFrames;
        std::array<std::set<std::thread::id>, kWorkers> threads;
        BlockPipeline::Stages stages;
        stages.prepare = [&](int slot, const double* in, int frames) {
            std::copy(in, in + 2 * frames, perSlot[static_cast<size_t>(slot)].begin());
        };
        stages.process = [&](int slot, int frames, int worker) {
            const auto w = static_cast<size_t>(worker);
            blockFrames[w].push_back(frames);
            threads[w].insert(std::this_thread::get_id());
            for (int f = 0; f < frames; ++f)
                perSlot[static_cast<size_t>(slot)][static_cast<size_t>(2 * f + worker)] += worker + 1.0;
        };
        stages.finish = [&](int slot, double* out, int frames) {
            std::copy(perSlot[static_cast<size_t>(slot)].begin(),
                      perSlot[static_cast<size_t>(slot)].begin() + 2 * frames, out);
        };
        ASSERT_TRUE(pipeline.Run(stages, nullptr));
        for (size_t w = 0; w < kWorkers; ++w) {
            ASSERT_EQ(blockFrames[w].size(), 16u) << w;
            EXPECT_EQ(blockFrames[w].back(), 1000 - 15 * 64) << w;
            ASSERT_EQ(threads[w].size(), 1u) << w;
        }
        EXPECT_EQ(*threads[0].begin(), std::this_thread::get_id());
        EXPECT_EQ(*threads[1].begin() != *threads[0].begin(), slots > 1);
        ASSERT_EQ(sink.samples.size(), 2000u);
        for (int64_t f = 0; f < 1000; ++f)
            for (int c = 0; c < 2; ++c)
                ASSERT_EQ(sink.samples[static_cast<size_t>(f * 2 + c)], static_cast<double>(f * 10 + c) + c + 1.0) << f;
    }
}

TEST(BlockPipeline, ASlowProgressCallbackLosesNoBlock)
{
    // While the calling thread is in progress, the writer and the reader go
    // round the ring: the slot just handed on is refilled with later blocks.
    for (int slots : {1, 2, 4}) {
        SCOPED_TRACE(slots);
        CountingSource source(2, 64 * 12 + 5);
        MemorySink sink;
        BlockPipeline pipeline(source, sink, 64, 2, slots);
        BlockPipeline::Stages stages;
        stages.finish = [](int, double* out, int frames) { std::fill(out, out + 2 * frames, 1.0); };
        ASSERT_TRUE(pipeline.Run(stages, [](int64_t) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }));
        EXPECT_EQ(pipeline.FramesWritten(), 64 * 12 + 5);
        EXPECT_EQ(sink.samples.size(), 2u * (64 * 12 + 5));
    }
}

TEST(BlockPipeline, AnEmptySourceRunsNothing)
{
    CountingSource source(2, 0);
    MemorySink sink;
    BlockPipeline pipeline(source, sink, 64, 2);
    int calls = 0;
    BlockPipeline::Stages stages;
    stages.process = [&](int, int, int) { ++calls; };
    EXPECT_TRUE(pipeline.Run(stages, nullptr));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(pipeline.FramesWritten(), 0);
}

TEST(BlockPipeline, AWriteFailureStopsTheRunAndIsReported)
{
    for (int slots : {1, 4}) {
        SCOPED_TRACE(slots);
        CountingSource source(2, 100000);
        MemorySink sink(256);
        BlockPipeline pipeline(source, sink, 64, 2, slots);
        int calls = 0;
        BlockPipeline::Stages stages;
        stages.process = [&](int, int, int) { ++calls; };
        stages.finish = [](int, double* out, int frames) { std::fill(out, out + 2 * frames, 0.0); };
        EXPECT_FALSE(pipeline.Run(stages, nullptr));
        EXPECT_EQ(pipeline.FramesWritten(), 256);
        // The blocks already in the ring at the failure may have run, no more.
        EXPECT_LE(calls, 256 / 64 + 1 + slots);
    }
}

// Rings, batches and worker counts, with sources that end before a batch
// is full, inside one, or on its last chunk.
struct RingCase {
    const char* name;
    int slots;
    int batch;
    int workers;
    int64_t frames;
};

void PrintTo(const RingCase& ringCase, std::ostream* stream)
{
    *stream << ringCase.name;
}

class PipelineRings : public ::testing::TestWithParam<RingCase> {};

// Worker w adds w + 1 to every sample of the slot (one buffer a slot,
// written by every worker under a lock of the test's own): a chunk written
// before every worker was through it, taken twice or out of order comes out
// wrong; and each worker sees the chunks in order.
TEST_P(PipelineRings, EveryWorkerTakesEveryChunkOnceInOrderBeforeItIsWritten)
{
    const RingCase& ring = GetParam();
    constexpr int kBlock = 64;
    CountingSource source(2, ring.frames);
    MemorySink sink;
    BlockPipeline pipeline(source, sink, kBlock, 2, ring.slots, ring.workers, ring.batch);
    std::vector<std::vector<double>> perSlot(static_cast<size_t>(ring.slots), std::vector<double>(2 * kBlock));
    std::mutex slotLock;
    std::vector<std::vector<int>> framesSeen(static_cast<size_t>(ring.workers));
    BlockPipeline::Stages stages;
    stages.prepare = [&](int slot, const double* in, int frames) {
        std::lock_guard<std::mutex> lock(slotLock);
        std::copy(in, in + 2 * frames, perSlot[static_cast<size_t>(slot)].begin());
    };
    stages.process = [&](int slot, int frames, int worker) {
        std::lock_guard<std::mutex> lock(slotLock);
        framesSeen[static_cast<size_t>(worker)].push_back(frames);
        for (int i = 0; i < 2 * frames; ++i)
            perSlot[static_cast<size_t>(slot)][static_cast<size_t>(i)] += worker + 1.0;
    };
    stages.finish = [&](int slot, double* out, int frames) {
        std::lock_guard<std::mutex> lock(slotLock);
        std::copy(perSlot[static_cast<size_t>(slot)].begin(), perSlot[static_cast<size_t>(slot)].begin() + 2 * frames,
                  out);
    };
    ASSERT_TRUE(pipeline.Run(stages, nullptr));
    EXPECT_EQ(pipeline.FramesWritten(), ring.frames);
    const auto chunks = static_cast<size_t>((ring.frames + kBlock - 1) / kBlock);
    for (const std::vector<int>& seen : framesSeen) {
        ASSERT_EQ(seen.size(), chunks);
        for (size_t chunk = 0; chunk < chunks; ++chunk)
            EXPECT_EQ(seen[chunk], std::min<int64_t>(kBlock, ring.frames - static_cast<int64_t>(chunk) * kBlock));
    }
    const double added = ring.workers * (ring.workers + 1) / 2.0;
    ASSERT_EQ(sink.samples.size(), static_cast<size_t>(2 * ring.frames));
    for (int64_t f = 0; f < ring.frames; ++f)
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(sink.samples[static_cast<size_t>(f * 2 + c)], static_cast<double>(f * 10 + c) + added) << f;
}

INSTANTIATE_TEST_SUITE_P(Rings, PipelineRings,
                         ::testing::Values(RingCase{"ShorterThanOneChunk", 4, 2, 3, 10},
                                           RingCase{"OneChunkInABatchOfThree", 6, 3, 2, 64},
                                           RingCase{"EndInsideABatch", 6, 3, 2, 64 * 7 + 5},
                                           RingCase{"EndOnABatchsLastChunk", 4, 2, 1, 64 * 6},
                                           RingCase{"BatchOfOne", 3, 1, 2, 64 * 9 + 1},
                                           RingCase{"BatchOfTheWholeRing", 4, 4, 3, 64 * 21 + 3},
                                           RingCase{"DefaultRingSixWorkers", BlockPipeline::kDefaultSlots,
                                                    BlockPipeline::kDefaultBatch, 6, 64 * 40 + 1},
                                           RingCase{"TwoSlotsManyWorkers", 2, 1, 5, 64 * 13 + 63}),
                         [](const ::testing::TestParamInfo<RingCase>& param) { return std::string(param.param.name); });

TEST(BlockPipeline, ABatchIsAtLeastOneSlotAndAtMostTheRing)
{
    CountingSource source(2, 0);
    MemorySink sink;
    EXPECT_EQ(BlockPipeline(source, sink, 64, 2, 8, 1, 3).Batch(), 3);
    EXPECT_EQ(BlockPipeline(source, sink, 64, 2, 4, 1, 9).Batch(), 4);
    EXPECT_EQ(BlockPipeline(source, sink, 64, 2, 4, 1, 0).Batch(), 1);
}

// One stage takes 2 ms a chunk, the others next to nothing: the others run
// dry again and again, and each time sleep until a batch is ready for them
// instead of being woken for every chunk. A sleep ends early when the stage
// before it runs dry too, and on a loaded machine (two busy cores, Wine) a
// thread kept off the processor makes that happen now and then: one run in
// three was seen to go a little past half the chunks. So the bound is three
// quarters of the chunks and the run is tried up to three times; a stage
// woken for every chunk sleeps about once a chunk in every run and fails all
// three.
enum class SlowStage { kReader, kWorkers, kWriter };

struct SlowCase {
    const char* name;
    SlowStage slow;
};

void PrintTo(const SlowCase& slowCase, std::ostream* stream)
{
    *stream << slowCase.name;
}

struct SleepBounds {
    int64_t reader, workers, writer;
};

BlockPipeline::SleepCounts SleepsOfASlowStage(SlowStage slow, int block, int chunks, int workers)
{
    CountingSource source(2, static_cast<int64_t>(block) * chunks);
    MemorySink sink;
    BlockPipeline pipeline(source, sink, block, 2, 8, workers, 4);
    auto takeTime = [](bool slowHere) {
        if (slowHere)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    BlockPipeline::Stages stages;
    stages.prepare = [&](int, const double*, int) { takeTime(slow == SlowStage::kReader); };
    stages.process = [&](int, int, int worker) { takeTime(slow == SlowStage::kWorkers && worker == 1); };
    stages.finish = [&](int, double* out, int frames) {
        takeTime(slow == SlowStage::kWriter);
        std::fill(out, out + 2 * frames, 0.0);
    };
    EXPECT_TRUE(pipeline.Run(stages, nullptr));
    EXPECT_EQ(pipeline.FramesWritten(), static_cast<int64_t>(block) * chunks);
    return pipeline.Sleeps();
}

class PipelineSleeps : public ::testing::TestWithParam<SlowCase> {};

TEST_P(PipelineSleeps, AStageThatRunsDrySleepsUntilABatchIsReady)
{
    constexpr int kBlock = 64;
    constexpr int kChunks = 32;
    constexpr int kWorkers = 3;
    constexpr int kAttempts = 3;
    constexpr int64_t kFastBound = kChunks * 3 / 4;
    const SlowStage slow = GetParam().slow;
    // The slow stage itself is not bounded; with a slow worker the other two
    // run dry.
    const int64_t fastWorkers = slow == SlowStage::kWorkers ? kWorkers - 1 : kWorkers;
    const SleepBounds bounds{slow == SlowStage::kReader ? kChunks : kFastBound,
                             fastWorkers * kFastBound + (slow == SlowStage::kWorkers ? kChunks : 0),
                             slow == SlowStage::kWriter ? kChunks : kFastBound};
    BlockPipeline::SleepCounts sleeps{};
    bool withinBounds = false;
    for (int attempt = 0; attempt < kAttempts && !withinBounds; ++attempt) {
        sleeps = SleepsOfASlowStage(slow, kBlock, kChunks, kWorkers);
        withinBounds =
            sleeps.reader <= bounds.reader && sleeps.workers <= bounds.workers && sleeps.writer <= bounds.writer;
    }
    EXPECT_TRUE(withinBounds) << "last of " << kAttempts << " runs: reader " << sleeps.reader << " (bound "
                              << bounds.reader << "), workers " << sleeps.workers << " (bound " << bounds.workers
                              << "), writer " << sleeps.writer << " (bound " << bounds.writer << ")";
}

INSTANTIATE_TEST_SUITE_P(Stages, PipelineSleeps,
                         ::testing::Values(SlowCase{"SlowReader", SlowStage::kReader},
                                           SlowCase{"SlowWorker", SlowStage::kWorkers},
                                           SlowCase{"SlowWriter", SlowStage::kWriter}),
                         [](const ::testing::TestParamInfo<SlowCase>& param) { return std::string(param.param.name); });

// Stages that each take a random few tens of microseconds a chunk drift in
// and out of step, so that every stage runs dry with others asleep on their
// batches; batches that add up to more than the ring would close it into a
// circle of sleepers one day if a stage running dry did not wake the next.
// The run ends (a hang is the failure), every chunk written in order.
TEST(BlockPipeline, StagesThatDriftInAndOutOfStepNeverAllSleep)
{
    constexpr int kBlock = 16;
    constexpr int kChunks = 40;
    struct Ring {
        int slots;
        int batch;
        int workers;
    };
    for (const Ring ring : {Ring{4, 3, 1}, Ring{8, 4, 3}, Ring{5, 4, 2}}) {
        SCOPED_TRACE(::testing::Message() << ring.slots << " slots, batch " << ring.batch);
        for (unsigned run = 0; run < 50; ++run) {
            CountingSource source(2, kBlock * kChunks);
            MemorySink sink;
            BlockPipeline pipeline(source, sink, kBlock, 2, ring.slots, ring.workers, ring.batch);
            // One generator a thread: reader, writer, each worker.
            std::vector<std::mt19937> random;
            for (unsigned stage = 0; stage < 2u + static_cast<unsigned>(ring.workers); ++stage)
                random.emplace_back(run * 31u + stage);
            // Now and then a long pause lets the others catch up or fall behind.
            auto pause = [](std::mt19937& generator) {
                const std::mt19937::result_type draw = generator();
                if (draw % 4 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(draw % 400));
                else if (draw % 4 == 1)
                    std::this_thread::yield();
            };
            BlockPipeline::Stages stages;
            stages.prepare = [&](int, const double*, int) { pause(random[0]); };
            stages.process = [&](int, int, int worker) { pause(random[2 + static_cast<size_t>(worker)]); };
            stages.finish = [&](int, double* out, int frames) {
                pause(random[1]);
                std::fill(out, out + 2 * frames, 1.0);
            };
            ASSERT_TRUE(pipeline.Run(stages, nullptr));
            ASSERT_EQ(pipeline.FramesWritten(), kBlock * kChunks);
        }
    }
}

// The sink refuses a write in the middle of a batch, on its first chunk, or
// with the whole ring waiting to be written: every thread stops, whatever it
// sleeps on, and nothing after the failure is written.
struct FailureCase {
    const char* name;
    int slots;
    int batch;
    int workers;
    int64_t refuseAfterFrames;
};

void PrintTo(const FailureCase& failureCase, std::ostream* stream)
{
    *stream << failureCase.name;
}

class PipelineWriteFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PipelineWriteFailure, EveryThreadStopsAndTheFailureIsReported)
{
    const FailureCase& failure = GetParam();
    CountingSource source(2, 100000);
    MemorySink sink(failure.refuseAfterFrames);
    BlockPipeline pipeline(source, sink, 64, 2, failure.slots, failure.workers, failure.batch);
    std::atomic<int> calls{0};
    BlockPipeline::Stages stages;
    stages.process = [&](int, int, int) { ++calls; };
    stages.finish = [](int, double* out, int frames) { std::fill(out, out + 2 * frames, 0.0); };
    EXPECT_FALSE(pipeline.Run(stages, nullptr));
    EXPECT_EQ(pipeline.FramesWritten(), failure.refuseAfterFrames);
    // Only the chunks in the ring at the failure may have run, no more.
    EXPECT_LE(calls.load(), failure.workers * static_cast<int>(failure.refuseAfterFrames / 64 + 1 + failure.slots));
}

INSTANTIATE_TEST_SUITE_P(
    Rings, PipelineWriteFailure,
    ::testing::Values(FailureCase{"FirstChunk", 8, 4, 3, 0}, FailureCase{"InsideABatch", 8, 4, 3, 64 * 6},
                      FailureCase{"BatchOfTheWholeRing", 4, 4, 2, 64 * 9}, FailureCase{"SixWorkers", 6, 3, 6, 64 * 17}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace velmora::host::cli
