#pragma once

// Channel-parallel processing: the channels of a file are independent, so
// `process` may run one effect instance per group of channels, each on its
// own thread. Every instance gets the whole setting (the same preparation,
// presets, setup file and saved chunk; only the first also the curves of
// channels it does not run) and sees only its own channels on their usual
// pins; the others carry no data. The output is the one instance's, bit for
// bit.
//
// The host's file loop hands chunks of many host blocks to the stages (see
// ChunkFrames), and a stage that runs dry sleeps until a batch of chunks is
// ready (see BlockPipeline), so that a wake-up costs several chunks, not a
// block.

#include <memory>
#include <string>
#include <vector>

#include "host/cli/block_pipeline.h"
#include "host/effect_runner.h"

namespace velmora::host::cli {

// Frames a pipeline slot holds: whole host blocks, at least kChunkFramesMin.
inline constexpr int kChunkFramesMin = 16384;
int ChunkFrames(int blockLength);

// The instances that help for this many channels on this machine and this
// setting as the effect reports it: one per kChannelsPerDefaultJob channels
// while there are cores for them; one while the effect is bypassed or muted,
// since an instance then costs more than the little work it would share.
inline constexpr int kChannelsPerDefaultJob = 2;
int DefaultJobs(int channels, const EffectSettings& reported);

// Slots of the file loop's ring for the setting the effect reports. While it
// is bypassed or muted, Process is little more than a copy: the hand-offs
// between a reading, a processing and a writing thread would cost more CPU
// than their overlap saves time, so the loop takes one slot and runs on the
// calling thread.
int PipelineSlots(const EffectSettings& reported);

class ChannelJobs {
public:
    // jobs is clamped to 1..channels, 0 asks for DefaultJobs; the channels
    // are shared out in order, the first groups taking one more where they do
    // not divide evenly.
    bool Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate, int channels, int jobs,
               std::string* error, const EffectRunner::Preparation& prepare = {});
    // The first instance: the one whose setting, latency and saved chunk the
    // run reports (all instances hold the same).
    EffectRunner& Lead() { return *runners_.front(); }
    int Jobs() const { return static_cast<int>(runners_.size()); }
    // Stages for a pipeline of Jobs() workers over source and sink (worker j
    // runs instance j); pins holds one pin block per slot, each as long as
    // the pipeline's slots (the lead's pin ring).
    // On float64 pins the file's samples are decoded straight into the pins
    // and encoded straight from them.
    BlockPipeline::Stages Stages(std::vector<PinBlock>& pins, audio::AudioSource& source, audio::AudioSink& sink);
    // Stops and unloads every instance; Lead() still reports afterwards.
    void End();

private:
    // A running instance for channels [first, end); null with a reason.
    static std::unique_ptr<EffectRunner> StartRunner(const PluginModule& module, const EffectSettings& settings,
                                                     int32_t sampleRate, int channels, std::string* error,
                                                     const EffectRunner::Preparation& prepare, int first, int end,
                                                     bool lead);

    std::vector<std::unique_ptr<EffectRunner>> runners_;
    PinSampleFormat pinFormat_ = PinSampleFormat::kFloat64;
    int channels_ = 0;
};

}  // namespace velmora::host::cli
