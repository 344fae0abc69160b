/*
 * Runs an audio file through the effect and writes the result, with the setting and the chunk
 * saved beside it on request. RunProcess goes through steps that give an exit code only when they
 * fail: OpenInputs reads what is needed before an effect exists, PrepareEffect starts the effect
 * instances, RunBlocks passes the audio through and commits the outputs, and Summarise reports.
 * Output goes to temporary paths until the commit, so the order of the steps decides what a failed
 * run leaves behind. The lead instance in ChannelJobs supplies the latency, the setting and the
 * chunk.
 */
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/audio/audio_file.h"
#include "host/audio/finite_source.h"
#include "host/cli/block_pipeline.h"
#include "host/cli/channel_jobs.h"
#include "host/cli/commands.h"
#include "host/cli/counted.h"
#include "host/cli/effect_preparation.h"
#include "host/cli/latency_compensation.h"
#include "host/cli/process_options.h"
#include "host/cli/progress.h"
#include "host/cli/run_outputs.h"
#include "host/cli/sample_report.h"
#include "host/cli/setting_warnings.h"
#include "host/cli/standard_streams.h"
#include "host/effect_runner.h"
#include "host/effect_setting.h"
#include "host/files/input_file.h"
#include "host/plugin_module.h"
#include "host/preset_list.h"
#include "host/state_chunk.h"
#include "presets/file_system.h"
#include "presets/setup_file.h"

namespace velmora::host::cli {

namespace {

// Files shorter than this finish before a bar would be read.
constexpr double kProgressMinimumSeconds = 10.0;

// `1 "Comb Curve", 2 none, ...` from the effect's chunk after the run.
std::string ChannelPresetsText(const PresetList& list, const std::vector<uint8_t>& chunkBytes, int channels)
{
    StateChunk state;
    // A chunk that cannot be decoded costs only this line of the summary; the run itself does not
    // fail for it.
    if (!StateChunk::FromBytes(chunkBytes, &state))
        return "unknown";
    std::string text;
    for (int c = 0; c < channels; ++c) {
        const int32_t slot = state.PresetIndex(c);
        const auto& entries = list.Entries();
        std::string name = "none";
        // A slot that is negative or past the end of the loaded list stays "none", so the index
        // below is in range.
        if (slot >= 0 && static_cast<size_t>(slot) < entries.size())
            name = "\"" + entries[static_cast<size_t>(slot)].name + "\"";
        text += (c == 0 ? "" : ", ") + std::to_string(c + 1) + " " + name;
    }
    return text;
}

// The effect's setting and its chunk after the run, while it still exists,
// into the outputs' temporaries.
bool SaveAfterRun(const ProcessOptions& options, const RunOutputs& outputs, EffectRunner& runner,
                  std::string* error)
{
    // The setup file comes first, and a failure there returns before the chunk is written. The
    // messages name the path the user gave, not the temporary one.
    if (!options.setupOut.empty()) {
        SetupRecord record;
        if (!ReadEffectSetting(runner.HostSide(), runner.Effect(), &record)) {
            *error = ChunkSizeError("no setup file written");
            return false;
        }
        if (!WriteSetupFile(SystemFileSystem(), outputs.setup.TemporaryPath().c_str(), record)) {
            *error = "cannot write " + options.setupOut;
            return false;
        }
    }
    if (!options.stateOut.empty()) {
        const std::vector<uint8_t> bytes = SaveEffectState(runner.HostSide(), runner.Effect());
        if (!SystemFileSystem().WriteBytes(outputs.state.TemporaryPath().c_str(), bytes.data(), bytes.size())) {
            *error = "cannot write " + options.stateOut;
            return false;
        }
    }
    return true;
}

// What the run reads before the effect exists. The module outlives the
// runner declared after it, as the run requires.
struct RunInputs {
    std::unique_ptr<audio::FiniteSource> source;
    audio::AudioFileInfo info;
    PluginModule module;
    // The preset table matters when presets are named or may come with a
    // saved setting; the summary then names each channel's preset.
    bool showPresets = false;
    PresetList presetList;
    PresetSlots presetSlots;
    std::vector<uint8_t> stateBytes;
};

// What the run measured, for the summary.
struct RunOutcome {
    int64_t frames = 0;
    double seconds = 0.0;
    std::string channelPresets;
    SampleCounts samples;
};

// A step's exit code when it ends the run; nothing when the run goes on.
using StepFailure = std::optional<int>;

// Cheap refusals come early: the audio file and its channel count are checked before the plug-in
// is loaded. A preset that cannot be found is a usage error, while the other failures here are run
// failures.
StepFailure OpenInputs(const ProcessOptions& options, RunInputs* inputs)
{
    std::string error;
    std::unique_ptr<audio::AudioSource> opened = audio::OpenAudioSource(options.input, &error);
    if (!opened)
        return RunFailure(error);
    // The wrapper takes ownership of the opened source. RunBlocks later asks it for the count of
    // non-finite samples and for a read error.
    inputs->source = std::make_unique<audio::FiniteSource>(std::move(opened));
    inputs->info = inputs->source->Info();
    if (inputs->info.channels > kEffectChannels)
        return RunFailure(options.input + ": " + std::to_string(inputs->info.channels) +
                          " channels; the equalizer takes 1 to 6");
    if (!inputs->module.Open(options.plugin, &error))
        return RunFailure(error);
    inputs->showPresets = AnyPresetNamed(options) || !options.setupIn.empty() || !options.stateIn.empty();
    // Without a named preset, a setup file or a saved chunk the list stays unloaded, and
    // FindPresetSlots below receives it that way.
    if (inputs->showPresets && !inputs->presetList.Load(inputs->module, &error))
        return RunFailure(error);
    if (!FindPresetSlots(inputs->presetList, options, &inputs->presetSlots, &error))
        return UsageError(error);
    if (!options.stateIn.empty() &&
        !files::ReadInputFile(options.stateIn, kStateFileMaxBytes, &inputs->stateBytes, &error))
        return RunFailure("--state-in: " + error);
    return std::nullopt;
}

// Needs the sample rate and channel count that OpenInputs stored. What Prepare builds from the
// options, the chunk's bytes and the preset slots is handed to Begin.
StepFailure PrepareEffect(const ProcessOptions& options, RunInputs& inputs, ChannelJobs& jobs)
{
    std::string error;
    if (!jobs.Begin(inputs.module, options.settings, inputs.info.sampleRate, inputs.info.channels, options.jobs, &error,
                    Prepare(options, inputs.stateBytes, inputs.presetSlots)))
        return RunFailure(error);
    return std::nullopt;
}

// Every block through the effect into the output file; the setting and the
// chunk are saved while the effect still exists, then it is stopped.
StepFailure RunBlocks(const ProcessOptions& options, RunInputs& inputs, ChannelJobs& jobs, RunOutputs& outputs,
                      RunOutcome* outcome)
{
    std::string error;
    EffectRunner& runner = jobs.Lead();
    audio::AudioFileInfo outputInfo = inputs.info;
    // The output keeps the input's properties apart from the sample format, which --output-format
    // may replace.
    outputInfo.format = options.outputFormat.value_or(inputs.info.format);
    std::unique_ptr<audio::AudioSink> sink =
        audio::CreateAudioSink(outputs.audio.TemporaryPath(), outputInfo, &error, options.output);
    if (!sink)
        return RunFailure(error);

    // The source is lengthened by the latency and the same number of frames is cut from the start
    // of the output. With 48000 input frames and a latency of 8192, 56192 frames pass through the
    // effect and 48000 are kept. With --keep-latency both amounts are 0 and the output stays
    // delayed.
    const int64_t compensation = options.keepLatency ? 0 : runner.Latency();
    SilenceTailSource paddedSource(*inputs.source, compensation);
    LeadTrimmingSink trimmedSink(*sink, inputs.info.channels, compensation);
    // At 48000 Hz the bar needs more than 480000 frames; exactly ten seconds is still too short.
    const bool longInput = static_cast<double>(inputs.info.frames) > kProgressMinimumSeconds * inputs.info.sampleRate;
    ProgressBar progress(inputs.info.frames + compensation, !options.quiet && longInput);
    const int chunkFrames = ChunkFrames(options.settings.blockLength);
    BlockPipeline pipeline(paddedSource, trimmedSink, chunkFrames, inputs.info.channels,
                           PipelineSlots(runner.Reported()), jobs.Jobs());
    // Sized by the pipeline's own slot count, so it is made after the pipeline, and it must live
    // until Run returns because the stages use its slots.
    PinRing pins = runner.MakeInPlacePinRing(pipeline.SlotCount(), chunkFrames);
    const auto started = std::chrono::steady_clock::now();
    bool written =
        pipeline.Run(jobs.Stages(pins.slots, paddedSource, trimmedSink), [&](int64_t done) { progress.Update(done); });
    // Saved before End, even if the blocks failed. The result is only looked at further down, and
    // error keeps its reason until then because the checks in between build their own messages.
    const bool saved = SaveAfterRun(options, outputs, runner, &error);
    if (inputs.showPresets)
        outcome->channelPresets =
            ChannelPresetsText(inputs.presetList, SaveEffectState(runner.HostSide(), runner.Effect()),
                               inputs.info.channels);
    jobs.End();
    // Finish stands on the left so that it is called even when the pipeline has already failed;
    // the other order would skip it.
    written = sink->Finish() && written;
    // The time covers the blocks, the saving, the stopping of the effect and the finishing of the
    // file, but not the opening of the inputs or the preparation.
    outcome->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    outcome->frames = trimmedSink.FramesKept();
    progress.Finish();
    outcome->samples = {inputs.source->NonFiniteSamples(), sink->ClippedSamples(), sink->PeakLevel()};
    // A read error is reported ahead of a write failure, and both ahead of a failed save.
    // Returning from any of these checks skips the commit.
    if (!inputs.source->ReadError().empty())
        return RunFailure(options.input + ": " + inputs.source->ReadError() + "; nothing was written");
    if (!written)
        return RunFailure("cannot write " + options.output + "; nothing was written");
    if (!saved)
        return RunFailure(error);
    if (!CommitRunOutputs(outputs, &error))
        return RunFailure(error);
    return std::nullopt;
}

// Nothing with --quiet; on standard error when the audio goes to standard
// output.
int Summarise(const ProcessOptions& options, const StandardStreams& streams, const RunInputs& inputs, ChannelJobs& jobs,
              const RunOutcome& outcome)
{
    // The lead runner is still asked here for its reported values and latency, although RunBlocks
    // has already called End on the jobs.
    const EffectRunner& runner = jobs.Lead();
    if (options.quiet) {
        ReportSampleCounts(streams.Shown(options.input), streams.Shown(options.output), outcome.samples, nullptr);
        return 0;
    }
    std::FILE* report = streams.WritesStandardOutput() ? stderr : stdout;
    // Taken from the frames kept, not those processed, so latency padding does not raise the
    // real-time factor: 60 s of audio in 2 s gives 30.0. A measured time of zero prints 0.0
    // instead of dividing.
    const double audioSeconds = static_cast<double>(outcome.frames) / inputs.info.sampleRate;
    std::fprintf(report,
                 "%s -> %s: %s, %d Hz, %s (%.3f s); %s, block %d%s, pin %s, jobs %d; %s, %s; %.3f s, "
                 "real-time factor %.1f\n",
                 streams.Shown(options.input).c_str(), streams.Shown(options.output).c_str(),
                 Counted(inputs.info.channels, "channel").c_str(), inputs.info.sampleRate,
                 Counted(outcome.frames, "frame").c_str(), audioSeconds, AlgorithmText(runner.Reported()).c_str(),
                 options.settings.blockLength, options.blockGiven ? "" : " (default)",
                 PinSampleFormatName(options.settings.pinFormat), jobs.Jobs(),
                 ("latency " + Counted(runner.Latency(), "sample")).c_str(),
                 options.keepLatency ? "kept" : "compensated", outcome.seconds,
                 outcome.seconds > 0 ? audioSeconds / outcome.seconds : 0.0);
    if (inputs.showPresets)
        std::fprintf(report, "channel presets: %s\n", outcome.channelPresets.c_str());
    if (!options.setupOut.empty())
        std::fprintf(report, "setup file: %s\n", options.setupOut.c_str());
    if (!options.stateOut.empty())
        std::fprintf(report, "saved chunk: %s\n", options.stateOut.c_str());
    // The summary's lines already stand on standard error beside the audio.
    ReportSampleCounts(streams.Shown(options.input), streams.Shown(options.output), outcome.samples,
                       streams.WritesStandardOutput() ? nullptr : stdout);
    return 0;
}

}  // namespace

// The order matters. The type for "-" is set before the streams are staged, and staging receives
// pointers to the input and output names before the later steps use them.
int RunProcess(Arguments& arguments)
{
    ProcessOptions options;
    std::string error;
    if (!ParseProcessOptions(arguments, &options, &error))
        return UsageError(error);
    StandardStreams streams;
    if (!options.streamType.empty() && !streams.SetType(options.streamType, &error))
        return UsageError(error);
    if (!streams.StageInput(&options.input, &error))
        return RunFailure(error);
    streams.StageOutput(&options.output);
    RunOutputs outputs;
    if (!OpenRunOutputs(options, &outputs, &error))
        return RunFailure(error);
    // Declared before jobs, so it is destroyed after it and the module is still there when the
    // effect instances go.
    RunInputs inputs;
    if (const StepFailure failure = OpenInputs(options, &inputs))
        return *failure;
    // Both warnings need the input's channel count or format, which is known only once OpenInputs
    // has succeeded.
    WarnAboutChannels(options, inputs.info.channels);
    WarnAboutOutputFormat(options.output, options.outputFormat.value_or(inputs.info.format));
    ChannelJobs jobs;
    if (const StepFailure failure = PrepareEffect(options, inputs, jobs))
        return *failure;
    RunOutcome outcome;
    if (const StepFailure failure = RunBlocks(options, inputs, jobs, outputs, &outcome))
        return *failure;
    // Comes after RunBlocks has committed the outputs, and a failure here means that no summary is
    // printed.
    if (!streams.Deliver(&error))
        return RunFailure(error);
    return Summarise(options, streams, inputs, jobs, outcome);
}

}  // namespace velmora::host::cli
