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
//
// A wake-up of a sleeping thread costs far more than a hand-off to one that
// is running, so a stage that has run dry sleeps until a batch of slots is
// ready for it, and a hand-off wakes only the one thread whose batch it
// completes. A stage that runs dry itself first wakes the next stage if that
// one sleeps with anything to do: no more is coming soon, and the waits for
// batches can never close the ring into a circle of sleepers.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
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

    // batch (clamped to 1..slotCount) is how many slots a sleeping stage
    // waits for.
    BlockPipeline(audio::AudioSource& source, audio::AudioSink& sink, int blockFrames, int channels,
                  int slotCount = kDefaultSlots, int workers = 1, int batch = kDefaultBatch);

    // Runs every block of the source through the stages and into the sink;
    // progress is called on this thread. False when the sink refused a block
    // (the blocks after it are neither processed nor written).
    bool Run(const Stages& stages, const Progress& progress);
    int64_t FramesWritten() const { return framesWritten_; }
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    int Batch() const { return batch_; }
    // How often each stage's thread went to sleep for want of work or room
    // in the last run (the workers' sleeps added up).
    struct SleepCounts {
        int64_t reader = 0;
        int64_t workers = 0;
        int64_t writer = 0;
    };
    SleepCounts Sleeps() const { return sleeps_; }

    // While a stage sleeps on a batch of three, the ring still holds five
    // slots of work for the others, so that the stages still overlap; a FIR
    // run of six channels then sleeps about a third as often as it would
    // with a wake-up for every slot.
    static constexpr int kDefaultSlots = 8;
    static constexpr int kDefaultBatch = 3;

private:
    struct Slot {
        std::vector<double> input;
        std::vector<double> output;
        int64_t frames = 0;   // 0 marks the end of the source
        int workersLeft = 0;  // workers yet to process it; guarded by mutex_
    };
    // One thread's sleep on a count: it can go on once the count reaches
    // needed, and is woken when it reaches the batch's target, passes the end
    // of the source, or the stage before it runs dry.
    struct Sleeper {
        std::condition_variable wake;
        int64_t needed = 0;       // guarded by mutex_
        int64_t target = kAwake;  // kAwake while not asleep; guarded by mutex_
    };
    static constexpr int64_t kAwake = std::numeric_limits<int64_t>::max();
    static constexpr int64_t kEndNotRead = std::numeric_limits<int64_t>::max();

    bool RunOnThisThread(const Stages& stages, const Progress& progress);
    void ReadBlocks(const Stages& stages);
    // The pipeline's own file work: Read and prepare, finish and Write.
    int64_t ReadInto(Slot& slot, const Stages& stages, int index);
    bool WriteFrom(Slot& slot, const Stages& stages, int index);
    void WriteBlocks(const Stages& stages);
    void ProcessBlocks(const Stages& stages, int worker, const Progress& progress);
    Slot& SlotOf(int64_t chunk) { return slots_[static_cast<size_t>(chunk) % slots_.size()]; }
    static int IndexOf(int64_t chunk, size_t slots) { return static_cast<int>(static_cast<size_t>(chunk) % slots); }

    // Sleeps until count reaches needed; once asleep, until it reaches
    // batchTarget (or a wake-up above). Before it sleeps, the stage wakes
    // the ones it hands to that could go on (WakeNextStages). False when the
    // run was abandoned.
    bool SleepUntil(Sleeper& sleeper, const int64_t& count, int64_t needed, int64_t batchTarget,
                    std::unique_lock<std::mutex>& lock, int64_t* sleeps);
    // Under the lock, after count moved: whether the sleeper is to be woken
    // (it is then marked awake, so that it is woken once); anyCount wakes it
    // as soon as it can go on at all.
    bool Due(Sleeper& sleeper, int64_t count, bool anyCount);
    // Under the lock: wake what is due, letting the lock go meanwhile, so
    // that the woken thread does not wait for it; whether it did.
    bool WakeIfDue(Sleeper& sleeper, int64_t count, bool anyCount, std::unique_lock<std::mutex>& lock);
    bool WakeWorkers(bool anyCount, std::unique_lock<std::mutex>& lock);
    // Under the lock, as the sleeper's stage runs dry: wakes the stages it
    // hands to that sleep with work to do; whether it woke one.
    bool WakeNextStages(const Sleeper& sleeper, std::unique_lock<std::mutex>& lock);
    void Abandon();

    audio::AudioSource& source_;
    audio::AudioSink& sink_;
    int blockFrames_;
    size_t blockSamples_;
    int workers_;
    std::vector<Slot> slots_;
    int batch_;
    std::mutex mutex_;
    // Chunks of the source in the order they pass, each guarded by mutex_:
    // the reader has filled filled_ of them, every worker is through
    // processed_, the writer has written and freed freed_.
    int64_t filled_ = 0;
    int64_t processed_ = 0;
    int64_t freed_ = 0;
    int64_t endChunk_ = kEndNotRead;  // the chunk that marks the end
    Sleeper reader_;
    Sleeper writer_;
    std::vector<Sleeper> workerSleepers_;
    std::vector<Sleeper*> dueWorkers_;  // the reader's, while it wakes them
    SleepCounts sleeps_;                // guarded by mutex_
    bool abandoned_ = false;
    bool writeFailed_ = false;
    int64_t framesWritten_ = 0;  // guarded by mutex_
};

}  // namespace velmora::host::cli
