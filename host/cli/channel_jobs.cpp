#include "host/cli/channel_jobs.h"

#include <algorithm>
#include <thread>

namespace velmora::host::cli {

int ChunkFrames(int blockLength)
{
    const int block = std::max(blockLength, 1);
    return block * ((kChunkFramesMin + block - 1) / block);
}

int DefaultJobs(int channels)
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, std::max(channels, 1));
}

bool ChannelJobs::Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate, int channels,
                        int jobs, std::string* error, const EffectRunner::Preparation& prepare)
{
    End();
    runners_.clear();
    const int count = std::clamp(jobs, 1, std::max(channels, 1));
    int first = 0;
    for (int job = 0; job < count; ++job) {
        const int size = channels / count + (job < channels % count ? 1 : 0);
        auto runner = std::make_unique<EffectRunner>();
        runner->OwnChannels(first, first + size);
        if (!runner->Begin(module, settings, sampleRate, channels, error, prepare)) {
            End();
            return false;
        }
        runners_.push_back(std::move(runner));
        first += size;
    }
    team_ = std::make_unique<JobTeam>(count);
    return true;
}

BlockPipeline::Stages ChannelJobs::Stages(std::vector<PinBlock>& pins, int chunkFrames)
{
    auto slotPins = [&pins](int slot) -> PinBlock& { return pins[static_cast<size_t>(slot)]; };
    BlockPipeline::Stages stages;
    // The pins' layout is the same for every instance: the lead converts.
    stages.prepare = [this, slotPins, chunkFrames](int slot, const double* in, int frames) {
        PinBlock& block = slotPins(slot);
        if (block.input[0].empty())
            block = Lead().MakePinBlock(chunkFrames);
        Lead().ToPins(in, frames, block);
    };
    stages.process = [this, slotPins](int slot, int frames) {
        PinBlock& block = slotPins(slot);
        team_->Run([&](int job) { runners_[static_cast<size_t>(job)]->RunBlocks(block, frames); });
    };
    stages.finish = [this, slotPins](int slot, double* out, int frames) {
        Lead().FromPins(slotPins(slot), frames, out);
    };
    return stages;
}

void ChannelJobs::End()
{
    team_.reset();
    for (auto& runner : runners_)
        runner->End();
}

}  // namespace velmora::host::cli
