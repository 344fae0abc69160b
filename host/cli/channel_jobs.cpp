#include "host/cli/channel_jobs.h"

#include <algorithm>
#include <array>
#include <thread>

namespace velmora::host::cli {

int ChunkFrames(int blockLength)
{
    const int block = std::max(blockLength, 1);
    return block * ((kChunkFramesMin + block - 1) / block);
}

int DefaultJobs(int channels)
{
    // An instance costs its own designs and passes over the pins it does not
    // own; two channels an instance keep up with the file threads at little
    // more CPU than one instance.
    const int wanted = (std::max(channels, 1) + kChannelsPerDefaultJob - 1) / kChannelsPerDefaultJob;
    const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    return std::min(wanted, cores);
}

bool ChannelJobs::Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate, int channels,
                        int jobs, std::string* error, const EffectRunner::Preparation& prepare)
{
    End();
    runners_.clear();
    pinFormat_ = settings.pinFormat;
    channels_ = channels;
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

BlockPipeline::Stages ChannelJobs::Stages(std::vector<PinBlock>& pins, int chunkFrames, audio::AudioSource& source,
                                          audio::AudioSink& sink)
{
    auto slotPins = [this, &pins, chunkFrames](int slot) -> PinBlock& {
        PinBlock& block = pins[static_cast<size_t>(slot)];
        if (block.input[0].empty())
            block = Lead().MakePinBlock(chunkFrames);
        return block;
    };
    BlockPipeline::Stages stages;
    stages.process = [this, &pins](int slot, int frames) {
        PinBlock& block = pins[static_cast<size_t>(slot)];
        team_->Run([&](int job) { runners_[static_cast<size_t>(job)]->RunBlocks(block, frames); });
    };
    if (pinFormat_ != PinSampleFormat::kFloat64) {
        // The pins' layout is the same for every instance: the lead converts.
        stages.prepare = [this, slotPins](int slot, const double* in, int frames) {
            Lead().ToPins(in, frames, slotPins(slot));
        };
        stages.finish = [this, &pins](int slot, double* out, int frames) {
            Lead().FromPins(pins[static_cast<size_t>(slot)], frames, out);
        };
        return stages;
    }
    stages.read = [this, slotPins, &source](int slot, int frames) {
        PinBlock& block = slotPins(slot);
        std::array<double*, kEffectChannels> channels{};
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            channels[c] = reinterpret_cast<double*>(block.input[c].data());
        const int64_t got = source.ReadPlanar(channels.data(), frames);
        const size_t capacity = block.input[0].size() / sizeof(double);
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            std::fill(channels[c] + std::max<int64_t>(got, 0), channels[c] + capacity, 0.0);
        return got;
    };
    stages.write = [this, &pins, &sink](int slot, int frames) {
        PinBlock& block = pins[static_cast<size_t>(slot)];
        std::array<const double*, kEffectChannels> channels{};
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            channels[c] = reinterpret_cast<const double*>(block.output[c].data());
        return sink.WritePlanar(channels.data(), channels_, frames);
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
