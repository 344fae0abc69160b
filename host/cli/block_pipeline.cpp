#include "host/cli/block_pipeline.h"

#include <thread>

namespace velmora::host::cli {

BlockPipeline::BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                             int slotCount)
    : source_(source), sink_(sink), blockFrames_(blockFrames), slots_(static_cast<size_t>(slotCount))
{
    const auto samples = static_cast<size_t>(blockFrames) * static_cast<size_t>(channels);
    for (Slot& slot : slots_) {
        slot.input.assign(samples, 0.0);
        slot.output.assign(samples, 0.0);
    }
}

bool BlockPipeline::WaitFor(Slot& slot, SlotState state, std::unique_lock<std::mutex>& lock)
{
    changed_.wait(lock, [&] { return slot.state == state || abandoned_; });
    return !abandoned_;
}

void BlockPipeline::Hand(Slot& slot, SlotState state)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slot.state = state;
    }
    changed_.notify_all();
}

void BlockPipeline::ReadBlocks()
{
    for (size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kFree, lock))
                return;
        }
        slot.frames = source_.Read(slot.input.data(), blockFrames_);
        Hand(slot, SlotState::kFilled);
        if (slot.frames <= 0)
            return;
    }
}

void BlockPipeline::WriteBlocks()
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
        if (!sink_.Write(slot.output.data(), slot.frames)) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                writeFailed_ = true;
                abandoned_ = true;
            }
            changed_.notify_all();
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            framesWritten_ += slot.frames;
            slot.state = SlotState::kFree;
        }
        changed_.notify_all();
    }
}

bool BlockPipeline::Run(const Process& process, const Progress& progress)
{
    std::thread reader(&BlockPipeline::ReadBlocks, this);
    std::thread writer(&BlockPipeline::WriteBlocks, this);
    for (size_t index = 0;; index = (index + 1) % slots_.size()) {
        Slot& slot = slots_[index];
        int64_t written = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!WaitFor(slot, SlotState::kFilled, lock))
                break;
            written = framesWritten_;
        }
        if (slot.frames > 0)
            process(slot.input.data(), slot.output.data(), static_cast<int>(slot.frames));
        Hand(slot, SlotState::kProcessed);
        if (progress)
            progress(written);
        if (slot.frames <= 0)
            break;
    }
    reader.join();
    writer.join();
    return !writeFailed_;
}

}  // namespace velmora::host::cli
