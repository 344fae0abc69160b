#include "host/cli/block_pipeline.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace velmora::host::cli {

BlockPipeline::BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                             int slotCount, int workers)
    : source_(source),
      sink_(sink),
      blockFrames_(blockFrames),
      blockSamples_(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels)),
      workers_(std::max(workers, 1)),
      slots_(static_cast<size_t>(std::max(slotCount, 1)))
{
}

bool BlockPipeline::WaitFor(Slot& slot, SlotState state, std::unique_lock<std::mutex>& lock)
{
    Reached(state).wait(lock, [&] { return slot.state == state || abandoned_; });
    return !abandoned_;
}

int64_t BlockPipeline::ReadInto(Slot& slot, const Stages& stages, int index)
{
    if (slot.input.empty())
        slot.input.assign(blockSamples_, 0.0);
    const int64_t frames = source_.Read(slot.input.data(), blockFrames_);
    if (frames > 0 && stages.prepare)
        stages.prepare(index, slot.input.data(), static_cast<int>(frames));
    return frames;
}

bool BlockPipeline::WriteFrom(Slot& slot, const Stages& stages, int index)
{
    if (slot.output.empty())
        slot.output.assign(blockSamples_, 0.0);
    if (stages.finish)
        stages.finish(index, slot.output.data(), static_cast<int>(slot.frames));
    return sink_.Write(slot.output.data(), slot.frames);
}

void BlockPipeline::ReadBlocks(const Stages& stages)
{
    for (int64_t chunk = 0;; ++chunk) {
        const size_t index = static_cast<size_t>(chunk) % slots_.size();
        Slot& slot = slots_[index];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kFree, lock))
                return;
        }
        const int64_t frames = stages.read ? stages.read(static_cast<int>(index), blockFrames_)
                                           : ReadInto(slot, stages, static_cast<int>(index));
        // Once handed on, the slot belongs to the other stages.
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot.frames = frames;
            slot.chunk = chunk;
            slot.workersLeft = workers_;
            slot.state = SlotState::kFilled;
        }
        Reached(SlotState::kFilled).notify_all();
        if (frames <= 0)
            return;
    }
}

void BlockPipeline::WriteBlocks(const Stages& stages)
{
    for (size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kProcessed, lock))
                return;
        }
        if (slot.frames <= 0)
            return;
        const bool taken = stages.write ? stages.write(static_cast<int>(index), static_cast<int>(slot.frames))
                                        : WriteFrom(slot, stages, static_cast<int>(index));
        if (!taken) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                writeFailed_ = true;
                abandoned_ = true;
            }
            for (std::condition_variable& reached : reached_)
                reached.notify_all();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            framesWritten_ += slot.frames;
            slot.state = SlotState::kFree;
        }
        Reached(SlotState::kFree).notify_one();
    }
}

bool BlockPipeline::RunOnThisThread(const Stages& stages, const Progress& progress)
{
    Slot& slot = slots_.front();
    for (;;) {
        slot.frames = stages.read ? stages.read(0, blockFrames_) : ReadInto(slot, stages, 0);
        if (slot.frames <= 0)
            return true;
        for (int worker = 0; worker < workers_ && stages.process; ++worker)
            stages.process(0, static_cast<int>(slot.frames), worker);
        if (!(stages.write ? stages.write(0, static_cast<int>(slot.frames)) : WriteFrom(slot, stages, 0))) {
            writeFailed_ = true;
            return false;
        }
        framesWritten_ += slot.frames;
        if (progress)
            progress(framesWritten_);
    }
}

// Worker w takes every slot in ring order, each worker at its own pace: a
// worker that finds its next slot filled goes on without waiting for the
// others, and the last one through a slot hands it to the writer.
void BlockPipeline::ProcessBlocks(const Stages& stages, int worker, const Progress& progress)
{
    for (int64_t chunk = 0;; ++chunk) {
        const size_t index = static_cast<size_t>(chunk) % slots_.size();
        Slot& slot = slots_[index];
        int64_t written = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            Reached(SlotState::kFilled).wait(lock, [&] {
                return (slot.state == SlotState::kFilled && slot.chunk == chunk) || abandoned_;
            });
            if (abandoned_)
                return;
            written = framesWritten_;
        }
        const int64_t frames = slot.frames;
        if (frames > 0 && stages.process)
            stages.process(static_cast<int>(index), static_cast<int>(frames), worker);
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last = --slot.workersLeft == 0;
            if (last)
                slot.state = SlotState::kProcessed;
        }
        // Once handed on, the slot may be written and refilled at once.
        if (last)
            Reached(SlotState::kProcessed).notify_one();
        if (progress)
            progress(written);
        if (frames <= 0)
            return;
    }
}

bool BlockPipeline::Run(const Stages& stages, const Progress& progress)
{
    if (slots_.size() == 1)
        return RunOnThisThread(stages, progress);
    std::thread reader(&BlockPipeline::ReadBlocks, this, std::cref(stages));
    std::thread writer(&BlockPipeline::WriteBlocks, this, std::cref(stages));
    std::vector<std::thread> helpers;
    for (int worker = 1; worker < workers_; ++worker)
        helpers.emplace_back(&BlockPipeline::ProcessBlocks, this, std::cref(stages), worker, Progress());
    ProcessBlocks(stages, 0, progress);
    for (std::thread& helper : helpers)
        helper.join();
    reader.join();
    writer.join();
    return !writeFailed_;
}

}  // namespace velmora::host::cli
