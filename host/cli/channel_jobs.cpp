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

int DefaultJobs(int channels, const EffectSettings& reported)
{
    if (reported.bypass || reported.mute)
        return 1;
    // An instance costs its own designs and passes over the pins it does not
    // own; two channels an instance keep up with the file threads at little
    // more CPU than one instance.
    const int wanted = (std::max(channels, 1) + kChannelsPerDefaultJob - 1) / kChannelsPerDefaultJob;
    const int cores = std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
    return std::min(wanted, cores);
}

int PipelineSlots(const EffectSettings& reported)
{
    return reported.bypass || reported.mute ? 1 : BlockPipeline::kDefaultSlots;
}

namespace {

// Channels of group job when channels are shared out among count groups in
// order, the first groups taking one more where they do not divide evenly.
int GroupSize(int channels, int count, int job)
{
    return channels / count + (job < channels % count ? 1 : 0);
}

}  // namespace

std::unique_ptr<EffectRunner> ChannelJobs::StartRunner(const PluginModule& module, const EffectSettings& settings,
                                                       int32_t sampleRate, int channels, std::string* error,
                                                       const EffectRunner::Preparation& prepare, int first, int end,
                                                       bool lead)
{
    auto runner = std::make_unique<EffectRunner>();
    runner->OwnChannels(first, end);
    // Only the lead's setting is saved and reported.
    if (!lead)
        runner->SkipCurvesOfOtherChannels();
    if (!runner->Begin(module, settings, sampleRate, channels, error, prepare))
        return nullptr;
    return runner;
}

// The lead comes first and owns every channel until the count is known: the
// default count depends on the setting it reports. The others then come up
// side by side, each on a thread of its own, since each costs its own
// construction and designs.
bool ChannelJobs::Begin(const PluginModule& module, const EffectSettings& settings, int32_t sampleRate, int channels,
                        int jobs, std::string* error, const EffectRunner::Preparation& prepare)
{
    End();
    runners_.clear();
    pinFormat_ = settings.pinFormat;
    channels_ = channels;
    auto lead = StartRunner(module, settings, sampleRate, channels, error, prepare, 0, channels, true);
    if (!lead)
        return false;
    const int wanted = jobs > 0 ? jobs : DefaultJobs(channels, lead->Reported());
    const int count = std::clamp(wanted, 1, std::max(channels, 1));
    int first = GroupSize(channels, count, 0);
    lead->OwnChannels(0, first);
    runners_.push_back(std::move(lead));

    std::vector<std::unique_ptr<EffectRunner>> others(static_cast<size_t>(count - 1));
    std::vector<std::string> errors(others.size());
    std::vector<std::thread> starters;
    for (size_t other = 0; other < others.size(); ++other) {
        const int size = GroupSize(channels, count, static_cast<int>(other) + 1);
        starters.emplace_back([&, other, first, size] {
            others[other] = StartRunner(module, settings, sampleRate, channels, &errors[other], prepare, first,
                                        first + size, false);
        });
        first += size;
    }
    for (std::thread& starter : starters)
        starter.join();
    for (size_t other = 0; other < others.size(); ++other) {
        if (!others[other]) {
            *error = errors[other];
            End();
            return false;
        }
        runners_.push_back(std::move(others[other]));
    }
    return true;
}

BlockPipeline::Stages ChannelJobs::Stages(std::vector<PinBlock>& pins, audio::AudioSource& source,
                                          audio::AudioSink& sink)
{
    auto slotPins = [&pins](int slot) -> PinBlock& { return pins[static_cast<size_t>(slot)]; };
    BlockPipeline::Stages stages;
    stages.process = [this, &pins](int slot, int frames, int worker) {
        runners_[static_cast<size_t>(worker)]->RunBlocks(pins[static_cast<size_t>(slot)], frames);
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
            channels[c] = reinterpret_cast<double*>(block.input[c]);
        const int64_t got = source.ReadPlanar(channels.data(), frames);
        const size_t capacity = block.pinBytes / sizeof(double);
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            std::fill(channels[c] + std::max<int64_t>(got, 0), channels[c] + capacity, 0.0);
        return got;
    };
    stages.write = [this, &pins, &sink](int slot, int frames) {
        PinBlock& block = pins[static_cast<size_t>(slot)];
        std::array<const double*, kEffectChannels> channels{};
        for (size_t c = 0; c < static_cast<size_t>(channels_); ++c)
            channels[c] = reinterpret_cast<const double*>(block.output[c]);
        return sink.WritePlanar(channels.data(), channels_, frames);
    };
    return stages;
}

void ChannelJobs::End()
{
    for (auto& runner : runners_)
        runner->End();
}

}  // namespace velmora::host::cli
