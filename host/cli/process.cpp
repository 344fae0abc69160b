#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "host/cli/block_pipeline.h"
#include "host/cli/process_options.h"
#include "host/cli/progress.h"

namespace velmora::host::cli {

namespace {

// Files shorter than this finish before a bar would be read.
constexpr double kProgressMinimumSeconds = 10.0;

std::string AlgorithmText(const EffectSettings& settings)
{
    if (settings.algorithm == kAlgorithmBiquad)
        return "biquad";
    return "FIR " + std::to_string(EffectiveFirLength(settings.firLength));
}

}  // namespace

int RunProcess(Arguments& arguments)
{
    ProcessOptions options;
    std::string error;
    if (!ParseProcessOptions(arguments, &options, &error))
        return UsageError(error);

    std::unique_ptr<audio::AudioSource> source = audio::OpenAudioSource(options.input, &error);
    if (!source)
        return RunFailure(error);
    const audio::AudioFileInfo inputInfo = source->Info();
    if (inputInfo.channels > kEffectChannels)
        return RunFailure(options.input + ": " + std::to_string(inputInfo.channels) +
                          " channels; the equalizer takes 1 to 6");

    PluginModule module;
    if (!module.Open(options.plugin, &error))
        return RunFailure(error);
    EffectRunner runner;
    if (!runner.Begin(module, options.settings, inputInfo.sampleRate, inputInfo.channels, &error))
        return RunFailure(error);

    audio::AudioFileInfo outputInfo = inputInfo;
    outputInfo.format = options.outputFormat.value_or(inputInfo.format);
    std::unique_ptr<audio::AudioSink> sink = audio::CreateAudioSink(options.output, outputInfo, &error);
    if (!sink)
        return RunFailure(error);

    ProgressBar progress(inputInfo.frames,
                         !options.quiet && inputInfo.frames > kProgressMinimumSeconds * inputInfo.sampleRate);
    BlockPipeline pipeline(*source, *sink, options.settings.blockLength, inputInfo.channels);
    std::vector<PinBlock> pins;
    for (int slot = 0; slot < pipeline.SlotCount(); ++slot)
        pins.push_back(runner.MakePinBlock());
    auto slotPins = [&pins](int slot) -> PinBlock& { return pins[static_cast<size_t>(slot)]; };
    BlockPipeline::Stages stages;
    stages.prepare = [&](int slot, const double* in, int frames) { runner.ToPins(in, frames, slotPins(slot)); };
    stages.process = [&](int slot, int) { runner.RunBlock(slotPins(slot)); };
    stages.finish = [&](int slot, double* out, int frames) { runner.FromPins(slotPins(slot), frames, out); };
    const auto started = std::chrono::steady_clock::now();
    bool written = pipeline.Run(stages, [&](int64_t done) { progress.Update(done); });
    runner.End();
    written = sink->Finish() && written;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int64_t frames = pipeline.FramesWritten();
    progress.Finish();
    if (!written) {
        std::fprintf(stderr, "velmora-host: cannot write %s\n", options.output.c_str());
        return 1;
    }

    const double audioSeconds = static_cast<double>(frames) / inputInfo.sampleRate;
    std::printf("%s -> %s: %d channels, %d Hz, %lld frames (%.3f s); %s, block %d, pin %s; latency %lld samples; "
                "%.3f s, real-time factor %.1f\n",
                options.input.c_str(), options.output.c_str(), inputInfo.channels, inputInfo.sampleRate,
                static_cast<long long>(frames), audioSeconds, AlgorithmText(options.settings).c_str(),
                options.settings.blockLength, PinSampleFormatName(options.settings.pinFormat),
                static_cast<long long>(runner.Latency()), seconds, seconds > 0 ? audioSeconds / seconds : 0.0);
    return 0;
}

}  // namespace velmora::host::cli
