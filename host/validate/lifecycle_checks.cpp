// Load, unload, Start and Stop in every order a host may use them, and
// sample-rate and block changes while the effect runs.
#include <memory>

#include "host/validate/check_table.h"
#include "host/validate/levels.h"
#include "host/validate/test_signal.h"
#include "host/validate/validation_effect.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kLifecycleGroup = "lifecycle";
constexpr int kLifecycleBlock = 512;

int LifecycleRepeats(const ValidateOptions& options)
{
    return ForLevel<int>(options.level, {3, 10, 25, 50, 100});
}

// A few blocks of signal; false when an output was not finite or an input
// pin changed.
bool RunSomeBlocks(ValidationEffect& effect, int frames, int blocks, int64_t* frame)
{
    ChannelBlock input;
    ChannelBlock output;
    bool clean = true;
    for (int b = 0; b < blocks; ++b) {
        FillSignal(&input, frames, *frame, INT64_MAX);
        const BlockFaults faults = effect.Run(input, &output);
        clean = clean && !faults.inputChanged && !faults.nonFinite;
        *frame += frames;
    }
    return clean;
}

HostConfig LifecycleConfig(int32_t rate, int32_t block)
{
    HostConfig config;
    config.sampleRate = rate;
    config.blockLength = block;
    return config;
}

void WarmInstances(const PluginModule& module, int repeats, Check& check)
{
    for (int i = 0; i < repeats; ++i) {
        ValidationEffect effect(module, LifecycleConfig(48000, kLifecycleBlock));
        int32_t channel = 0;
        check.Case(effect.Made() && effect.GetInt(parameter::kCurrentChannel, &channel) == 1 && channel == 1,
                   "instance " + std::to_string(i + 1) + " was not made or does not answer");
    }
    // Several alive at once, each running, destroyed in the order made.
    std::vector<std::unique_ptr<ValidationEffect>> alive;
    for (int i = 0; i < 3; ++i) {
        alive.push_back(std::make_unique<ValidationEffect>(module, LifecycleConfig(44100, kLifecycleBlock)));
        alive.back()->Start();
    }
    int64_t frame = 0;
    for (auto& effect : alive)
        check.Case(RunSomeBlocks(*effect, kLifecycleBlock, 2, &frame), "one of three live instances gave a bad block");
}

void StartStopCycles(const PluginModule& module, int repeats, Check& check)
{
    ValidationEffect effect(module, LifecycleConfig(48000, kLifecycleBlock));
    int64_t frame = 0;
    for (int i = 0; i < repeats; ++i) {
        effect.Start();
        check.Case(RunSomeBlocks(effect, kLifecycleBlock, 3, &frame),
                   "a bad block after Start number " + std::to_string(i + 1));
        effect.Stop();
    }
}

// Destroyed while running, and started twice in a row.
void StartWithoutStop(const PluginModule& module, int repeats, Check& check)
{
    for (int i = 0; i < repeats; ++i) {
        ValidationEffect effect(module, LifecycleConfig(48000, kLifecycleBlock));
        effect.Start();
        int64_t frame = 0;
        check.Case(RunSomeBlocks(effect, kLifecycleBlock, 2, &frame), "a bad block before the unload without Stop");
    }
    ValidationEffect twice(module, LifecycleConfig(48000, kLifecycleBlock));
    twice.Start();
    twice.Start();
    int64_t frame = 0;
    check.Case(RunSomeBlocks(twice, kLifecycleBlock, 3, &frame), "a bad block after two Starts without a Stop");
    twice.Stop();
}

void RateChangesWhileRunning(const PluginModule& module, int repeats, Check& check)
{
    const int32_t rates[] = {8000, 22050, 32000, 44100, 48000, 88200, 96000, 192000};
    ValidationEffect effect(module, LifecycleConfig(44100, kLifecycleBlock));
    effect.Start();
    int64_t frame = 0;
    for (int i = 0; i < repeats; ++i) {
        const int32_t rate = rates[static_cast<size_t>(i) % std::size(rates)];
        effect.Slots().SetSampleRate(rate, kSelectSampleRate);
        check.Case(RunSomeBlocks(effect, kLifecycleBlock, 2, &frame),
                   "a bad block after a change to " + std::to_string(rate) + " Hz while running");
    }
    effect.Stop();
}

// The host's block changes through ChangePinType while the effect runs;
// the blocks that follow have the new length.
void BlockChangesWhileRunning(const PluginModule& module, int repeats, Check& check)
{
    const int32_t blocks[] = {1, 17, 64, 512, 1000, 4096, 8192, 10000};
    ValidationEffect effect(module, LifecycleConfig(48000, kLifecycleBlock));
    effect.Start();
    int64_t frame = 0;
    for (int i = 0; i < repeats; ++i) {
        const int32_t block = blocks[static_cast<size_t>(i) % std::size(blocks)];
        effect.SetHostBlock(block);
        PinFormat format{};
        format.SetFormat(PinFormatBits(effect.Format()));
        format.SetBlockLength(block);
        effect.Slots().ChangePinType(&format);
        check.Case(RunSomeBlocks(effect, block, 2, &frame),
                   "a bad block after a change to " + std::to_string(block) + "-sample blocks while running");
    }
    effect.Stop();
}

}  // namespace

void CheckColdLoads(const std::string& pluginPath, const ValidateOptions& options, CheckTable& table)
{
    const auto started = Clock::now();
    Check check(kLifecycleGroup, "load and unload the library, cold");
    for (int i = 0; i < LifecycleRepeats(options); ++i) {
        PluginModule module;
        std::string error;
        if (!check.Case(module.Open(pluginPath, &error), error))
            break;
        {
            ValidationEffect effect(module, LifecycleConfig(48000, kLifecycleBlock));
            effect.Start();
            int64_t frame = 0;
            check.Case(effect.Made() && RunSomeBlocks(effect, kLifecycleBlock, 2, &frame),
                       "the first instance after loading failed");
            effect.Stop();
        }
        module.Close();
    }
    table.Add(check.Finish(SecondsSince(started)));
}

void CheckLifecycle(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    struct Step {
        const char* name;
        void (*run)(const PluginModule&, int, Check&);
    };
    const Step steps[] = {
        {"instances, warm, and three alive at once", WarmInstances},
        {"Start and Stop repeated", StartStopCycles},
        {"Start without Stop, Start twice", StartWithoutStop},
        {"sample-rate changes while running", RateChangesWhileRunning},
        {"block changes while running", BlockChangesWhileRunning},
    };
    for (const Step& step : steps) {
        const auto started = Clock::now();
        Check check(kLifecycleGroup, step.name);
        step.run(module, LifecycleRepeats(options), check);
        table.Add(check.Finish(SecondsSince(started)));
    }
}

}  // namespace velmora::host::validate
