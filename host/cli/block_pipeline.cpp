#include "host/cli/block_pipeline.h"

#include <algorithm>
#include <functional>
#include <thread>

namespace velmora::host::cli {

BlockPipeline::BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                             int slotCount)
    : source_(source),
      sink_(sink),
      blockFrames_(blockFrames),
      blockSamples_(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels)),
      slots_(static_cast<size_t>(std::max(slotCount, 1)))
{
}

bool BlockPipeline::WaitFor(Slot& slot, SlotState state, std::unique_lock<std::mutex>& lock)
{
    Reached(state).wait(lock, [&] { return slot.state == state || abandoned_; });
    return !abandoned_;
}

void BlockPipeline::Hand(Slot& slot, SlotState state)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slot.state = state;
    }
    Reached(state).notify_one();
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
    for (size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kFree, lock))
                return;
        }
        const int64_t frames = stages.read ? stages.read(static_cast<int>(index), blockFrames_)
                                           : ReadInto(slot, stages, static_cast<int>(index));
        slot.frames = frames;
        // Once handed on, the slot belongs to the other stages.
        Hand(slot, SlotState::kFilled);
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
        if (stages.process)
            stages.process(0, static_cast<int>(slot.frames));
        if (!(stages.write ? stages.write(0, static_cast<int>(slot.frames)) : WriteFrom(slot, stages, 0))) {
            writeFailed_ = true;
            return false;
        }
        framesWritten_ += slot.frames;
        if (progress)
            progress(framesWritten_);
    }
}

bool BlockPipeline::Run(const Stages& stages, const Progress& progress)
{
    if (slots_.size() == 1)
        return RunOnThisThread(stages, progress);
    std::thread reader(&BlockPipeline::ReadBlocks, this, std::cref(stages));
    std::thread writer(&BlockPipeline::WriteBlocks, this, std::cref(stages));
    for (size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        int64_t written = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kFilled, lock))
                break;
            written = framesWritten_;
        }
        const int64_t frames = slot.frames;
        if (frames > 0 && stages.process)
            stages.process(static_cast<int>(index), static_cast<int>(frames));
        // Once handed on, the slot may be written and refilled at once.
        Hand(slot, SlotState::kProcessed);
        if (progress)
            progress(written);
        if (frames <= 0)
            break;
    }
    reader.join();
    writer.join();
    return !writeFailed_;
}

}  // namespace velmora::host::cli
