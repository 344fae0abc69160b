#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace velmora::host::cli
