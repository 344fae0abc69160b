#pragma once

// The host's file loop in three stages: one thread reads the next blocks and
// prepares them for the effect, one or more workers run the effect (the
// calling thread is worker 0, each other worker a thread of its own; each
// takes every block, at its own pace), one thread takes the results back and
// writes them, so that file work and conversions overlap processing. Blocks pass through a ring of slots
// that stay in order; a stage's callbacks get the slot's index, so that the
// caller can keep its own per-slot buffers. The reading and the writing
// thread each allocate a slot's buffers the first time round the ring, so
// that the calling thread starts on the first block without waiting for
// the whole ring's memory. A ring of one slot could overlap nothing: its
// stages run one after the other on the calling thread, with no hand-off,
// which is cheapest when processing is little more than a copy.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "host/audio/audio_file.h"

namespace velmora::host::cli {

class BlockPipeline {
public:
    // in and out are frames × channels interleaved samples.
    struct Stages {
        std::function<void(int slot, const double* in, int frames)> prepare;  // reading thread
        std::function<void(int slot, int frames, int worker)> process;        // each worker
        std::function<void(int slot, double* out, int frames)> finish;        // writing thread
        // Where given, these take the file work over from the pipeline for a
        // caller that reads and writes the slots' frames itself (no
        // interleaved buffers are made): read fills the slot with up to
        // frames frames and returns how many (0 at the end), write writes a
        // slot's frames and says whether the sink took them.
        std::function<int64_t(int slot, int frames)> read;  // reading thread, instead of Read and prepare
        std::function<bool(int slot, int frames)> write;    // writing thread, instead of finish and Write
    };
    using Progress = std::function<void(int64_t framesWritten)>;

    BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                  int slotCount = kDefaultSlots, int workers = 1);

    // Runs every block of the source through the stages and into the sink;
    // progress is called on this thread. False when the sink refused a block
    // (the blocks after it are neither processed nor written).
    bool Run(const Stages& stages, const Progress& progress);
    int64_t FramesWritten() const { return framesWritten_; }
    int SlotCount() const { return static_cast<int>(slots_.size()); }

    static constexpr int kDefaultSlots = 4;

private:
    enum class SlotState { kFree, kFilled, kProcessed };
    struct Slot {
        std::vector<double> input;
        std::vector<double> output;
        int64_t frames = 0;  // 0 marks the end of the source
        int64_t chunk = -1;  // which of the source's chunks it holds
        int workersLeft = 0;  // workers yet to process it
        SlotState state = SlotState::kFree;
    };

    bool RunOnThisThread(const Stages& stages, const Progress& progress);
    void ReadBlocks(const Stages& stages);
    // The pipeline's own file work: Read and prepare, finish and Write.
    int64_t ReadInto(Slot& slot, const Stages& stages, int index);
    bool WriteFrom(Slot& slot, const Stages& stages, int index);
    void WriteBlocks(const Stages& stages);
    // Waits until the slot reaches the state or the run is abandoned.
    bool WaitFor(Slot& slot, SlotState state, std::unique_lock<std::mutex>& lock);
    void ProcessBlocks(const Stages& stages, int worker, const Progress& progress);
    // One thread waits for each state: a hand-over wakes only the stage that
    // takes the slot next, not the other two.
    std::condition_variable& Reached(SlotState state) { return reached_[static_cast<size_t>(state)]; }

    audio::AudioSource& source_;
    audio::AudioSink& sink_;
    int blockFrames_;
    size_t blockSamples_;
    int workers_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::array<std::condition_variable, 3> reached_;
    bool abandoned_ = false;
    bool writeFailed_ = false;
    int64_t framesWritten_ = 0;  // guarded by mutex_
};

}  // namespace velmora::host::cli
