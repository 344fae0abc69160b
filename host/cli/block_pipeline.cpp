/*
 * Moves a source's chunks to a sink through a ring of slots, with the reader, the workers and the
 * writer each counting chunks from 0 on its own. Three counters decide who may touch a slot:
 * filled_ admits the workers, processed_ the writer and freed_ the reader again. Each moves under
 * mutex_ once the work is done, so the samples themselves need no lock. The end of the source
 * travels as a chunk without frames that stops each stage in turn; a refused write sets abandoned_
 * instead, which a stage sees at its next SleepUntil.
 */
#include "host/cli/block_pipeline.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace velmora::host::cli {

// batch_ is clamped through SlotCount(), which reads slots_, so slots_ has to stay declared before
// batch_, as workers_ before the vectors sized by it. With 2 slots a batch of 3 becomes 2.
BlockPipeline::BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                             int slotCount, int workers, int batch)
    : source_(source),
      sink_(sink),
      blockFrames_(blockFrames),
      blockSamples_(static_cast<size_t>(blockFrames) * static_cast<size_t>(channels)),
      workers_(std::max(workers, 1)),
      slots_(static_cast<size_t>(std::max(slotCount, 1))),
      batch_(std::clamp(batch, 1, SlotCount())),
      workerSleepers_(static_cast<size_t>(workers_)),
      dueWorkers_(static_cast<size_t>(workers_), nullptr)
{
}

bool BlockPipeline::SleepUntil(Sleeper& sleeper, const int64_t& count, int64_t needed, int64_t batchTarget,
                               std::unique_lock<std::mutex>& lock, int64_t* sleeps)
{
    // A wake-up lets the lock go: until none is due, look again.
    while (count < needed && !abandoned_ && WakeNextStages(sleeper, lock)) {
    }
    if (count >= needed || abandoned_)
        return !abandoned_;
    ++*sleeps;
    sleeper.needed = needed;
    // With 8 slots and a batch of 3, the reader at chunk 8 needs freed_ at 1 but, once asleep,
    // waits for 3.
    sleeper.target = std::max(needed, batchTarget);
    // Due sets target to kAwake under the lock, so a spurious wake-up finds it unchanged and
    // sleeps on. It does so only once count has reached needed, which is why count is not checked
    // again here.
    sleeper.wake.wait(lock, [&] { return sleeper.target == kAwake || abandoned_; });
    sleeper.target = kAwake;
    return !abandoned_;
}

bool BlockPipeline::Due(Sleeper& sleeper, int64_t count, bool anyCount)
{
    if (sleeper.target == kAwake)
        return false;
    // Until the end is read, endChunk_ is the largest int64_t and its test holds nothing up. If
    // chunk 5 is the end, filled_ becomes 6 and wakes a worker whose target is 8, which no further
    // chunk would do.
    if (count < sleeper.target && count <= endChunk_ && !(anyCount && count >= sleeper.needed))
        return false;
    sleeper.target = kAwake;
    return true;
}

bool BlockPipeline::WakeIfDue(Sleeper& sleeper, int64_t count, bool anyCount, std::unique_lock<std::mutex>& lock)
{
    if (!Due(sleeper, count, anyCount))
        return false;
    lock.unlock();
    sleeper.wake.notify_one();
    lock.lock();
    return true;
}

bool BlockPipeline::WakeWorkers(bool anyCount, std::unique_lock<std::mutex>& lock)
{
    size_t due = 0;
    // Only the reader's thread gets here, from ReadBlocks or through WakeNextStages, so
    // dueWorkers_ can still be read after the lock is released.
    for (Sleeper& worker : workerSleepers_)
        if (Due(worker, filled_, anyCount))
            dueWorkers_[due++] = &worker;
    if (due == 0)
        return false;
    lock.unlock();
    for (size_t w = 0; w < due; ++w)
        dueWorkers_[w]->wake.notify_one();
    lock.lock();
    return true;
}

// Reader, workers and writer hand on round the ring: the slots the writer
// frees are the reader's to fill.
bool BlockPipeline::WakeNextStages(const Sleeper& sleeper, std::unique_lock<std::mutex>& lock)
{
    if (&sleeper == &reader_)
        return WakeWorkers(true, lock);
    if (&sleeper == &writer_)
        return WakeIfDue(reader_, freed_, true, lock);
    return WakeIfDue(writer_, processed_, true, lock);
}

void BlockPipeline::Abandon()
{
    {
        // Set under the lock so that a stage between checking abandoned_ and going to sleep cannot
        // miss the notification. The writer is the caller and needs none; a stage busy in a
        // callback finishes that first.
        std::lock_guard<std::mutex> lock(mutex_);
        writeFailed_ = true;
        abandoned_ = true;
    }
    reader_.wake.notify_one();
    for (Sleeper& worker : workerSleepers_)
        worker.wake.notify_one();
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

// A chunk's slot is free once the chunk a ring before it is written; a full
// ring puts the reader to sleep until a batch of slots is free.
void BlockPipeline::ReadBlocks(const Stages& stages)
{
    const auto ring = static_cast<int64_t>(slots_.size());
    for (int64_t chunk = 0;; ++chunk) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // For the first ring of chunks needed is zero or less, so the reader starts without
            // waiting.
            if (!SleepUntil(reader_, freed_, chunk - ring + 1, chunk - ring + batch_, lock, &sleeps_.reader))
                return;
        }
        Slot& slot = SlotOf(chunk);
        const int index = IndexOf(chunk, slots_.size());
        const int64_t frames = stages.read ? stages.read(index, blockFrames_) : ReadInto(slot, stages, index);
        // Once handed on, the slot belongs to the other stages.
        std::unique_lock<std::mutex> lock(mutex_);
        slot.frames = frames;
        slot.workersLeft = workers_;
        // endChunk_ has to be set before WakeWorkers runs, or workers waiting for a full batch
        // would sleep through the end.
        if (frames <= 0)
            endChunk_ = chunk;
        filled_ = chunk + 1;
        WakeWorkers(false, lock);
        if (frames <= 0)
            return;
    }
}

// A worker that has run dry sleeps until a batch of chunks is filled; it
// takes every chunk in order at its own pace, and the last one through a
// chunk hands it to the writer.
void BlockPipeline::ProcessBlocks(const Stages& stages, int worker, const Progress& progress)
{
    Sleeper& sleeper = workerSleepers_[static_cast<size_t>(worker)];
    for (int64_t chunk = 0;; ++chunk) {
        Slot& slot = SlotOf(chunk);
        int64_t written = 0;
        int64_t frames = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!SleepUntil(sleeper, filled_, chunk + 1, chunk + batch_, lock, &sleeps_.workers))
                return;
            // Copied under the lock so that progress can run without it. This chunk is not in the
            // total yet, so the last report can fall short of FramesWritten() after Run.
            written = framesWritten_;
            // A copy, because slot.frames may already belong to a later chunk when the loop tests
            // for the end.
            frames = slot.frames;
        }
        if (frames > 0 && stages.process)
            stages.process(IndexOf(chunk, slots_.size()), static_cast<int>(frames), worker);
        // Once handed on, the slot may be written and refilled at once.
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (--slot.workersLeft == 0) {
                // Each worker takes the chunks in order, so they are done in order.
                processed_ = chunk + 1;
                WakeIfDue(writer_, processed_, false, lock);
            }
        }
        if (progress)
            progress(written);
        if (frames <= 0)
            return;
    }
}

// The writer that has run dry sleeps until a batch of chunks is processed.
void BlockPipeline::WriteBlocks(const Stages& stages)
{
    for (int64_t chunk = 0;; ++chunk) {
        Slot& slot = SlotOf(chunk);
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!SleepUntil(writer_, processed_, chunk + 1, chunk + batch_, lock, &sleeps_.writer))
                return;
        }
        // Read without the lock, since the reader cannot refill the slot until freed_ passes this
        // chunk. At the end marker freed_ stays put: the reader has nothing more to fill.
        if (slot.frames <= 0)
            return;
        const int index = IndexOf(chunk, slots_.size());
        if (!(stages.write ? stages.write(index, static_cast<int>(slot.frames)) : WriteFrom(slot, stages, index))) {
            Abandon();
            return;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        framesWritten_ += slot.frames;
        freed_ = chunk + 1;
        WakeIfDue(reader_, freed_, false, lock);
    }
}

bool BlockPipeline::RunOnThisThread(const Stages& stages, const Progress& progress)
{
    Slot& slot = slots_.front();
    for (;;) {
        slot.frames = stages.read ? stages.read(0, blockFrames_) : ReadInto(slot, stages, 0);
        if (slot.frames <= 0)
            return true;
        // Each worker index gets its turn on slot 0, so process sees the same set of calls per
        // block as in the threaded run.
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

bool BlockPipeline::Run(const Stages& stages, const Progress& progress)
{
    if (slots_.size() == 1)
        return RunOnThisThread(stages, progress);
    std::thread reader(&BlockPipeline::ReadBlocks, this, std::cref(stages));
    std::thread writer(&BlockPipeline::WriteBlocks, this, std::cref(stages));
    std::vector<std::thread> helpers;
    // Helpers get an empty Progress, so that only the calling thread reports.
    for (int worker = 1; worker < workers_; ++worker)
        helpers.emplace_back(&BlockPipeline::ProcessBlocks, this, std::cref(stages), worker, Progress());
    ProcessBlocks(stages, 0, progress);
    // The threads hold stages by reference, so all of them are joined before Run returns; after
    // that writeFailed_ can be read without the lock.
    for (std::thread& helper : helpers)
        helper.join();
    reader.join();
    writer.join();
    return !writeFailed_;
}

}  // namespace velmora::host::cli
