#pragma once

// The host's file loop in three stages: one thread reads and decodes the
// next blocks, the calling thread runs the effect, one thread encodes and
// writes finished blocks, so that file work overlaps processing. Blocks pass
// through a ring of buffers allocated up front and stay in order.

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
    using Process = std::function<void(const double* in, double* out, int frames)>;
    using Progress = std::function<void(int64_t framesWritten)>;

    BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                  int slotCount = kDefaultSlots);

    // Runs every block of the source through process and into the sink;
    // progress is called on this thread. False when the sink refused a block
    // (the blocks after it are neither processed nor written).
    bool Run(const Process& process, const Progress& progress);
    int64_t FramesWritten() const { return framesWritten_; }

    static constexpr int kDefaultSlots = 4;

private:
    enum class SlotState { kFree, kFilled, kProcessed };
    struct Slot {
        std::vector<double> input;
        std::vector<double> output;
        int64_t frames = 0;  // 0 marks the end of the source
        SlotState state = SlotState::kFree;
    };

    void ReadBlocks();
    void WriteBlocks();
    // Waits until the slot reaches the state or the run is abandoned.
    bool WaitFor(Slot& slot, SlotState state, std::unique_lock<std::mutex>& lock);
    void Hand(Slot& slot, SlotState state);

    audio::AudioSource& source_;
    audio::AudioSink& sink_;
    int blockFrames_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool abandoned_ = false;
    bool writeFailed_ = false;
    int64_t framesWritten_ = 0;  // guarded by mutex_
};

}  // namespace velmora::host::cli
