// Nothing inside Process may allocate, free or take a lock of its own: the
// plug-in's heap and lock imports are counted while the host runs Process
// in every mode (the host's own bracket around Process is not an import of
// the plug-in, so it is not counted).
#include <cstdio>

#include "host/validate/check_table.h"
#include "host/validate/effect_setup.h"
#include "host/validate/import_hooks.h"
#include "host/validate/levels.h"
#include "host/validate/test_signal.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kRealTimeGroup = "real time";

// startBlock is the block length given in the host configuration and the settings; runBlock is the
// length Run then gets. Where they differ, as with 512 and 1500, a buffer sized for the announced
// length would have to grow inside Process, and a heap call for that would be counted.
struct Mode {
    const char* name;
    int32_t algorithm;
    int32_t firLength;
    int32_t startBlock;
    int32_t runBlock;
    PinSampleFormat format;
    bool bypass;
    bool mute;
    bool cuts;
};

const Mode kModes[] = {
    {"FIR, aligned blocks", algorithm::kFir, 1024, 2048, 2048, PinSampleFormat::kFloat64, false, false, false},
    {"FIR, unaligned blocks", algorithm::kFir, 4096, 1000, 1000, PinSampleFormat::kInt16, false, false, false},
    {"FIR, blocks longer than at Start", algorithm::kFir, 256, 512, 1500, PinSampleFormat::kFloat32, false, false,
     false},
    {"biquad with cut filters", algorithm::kBiquad, 4096, 64, 64, PinSampleFormat::kInt32, false, false, true},
    {"bypass, both algorithms' delay lines", algorithm::kBiquad, 4096, 17, 17, PinSampleFormat::kInt8, true, false,
     true},
    {"FIR bypassed", algorithm::kFir, 2048, 512, 512, PinSampleFormat::kFloat64, true, false, false},
    {"mute", algorithm::kFir, 4096, 512, 512, PinSampleFormat::kFloat64, false, true, false},
};

// Every channel gets the zigzag curve, so none is left flat, and the single cuts flag turns on
// both cut filters.
EffectSettings SettingsOf(const Mode& mode)
{
    EffectSettings settings;
    settings.algorithm = mode.algorithm;
    settings.firLength = mode.firLength;
    settings.blockLength = mode.startBlock;
    settings.pinFormat = mode.format;
    settings.bypass = mode.bypass;
    settings.mute = mode.mute;
    settings.highCut = mode.cuts;
    settings.lowCut = mode.cuts;
    settings.curvesDb.fill(ZigzagCurve());
    return settings;
}

std::string CountsText(const ImportCounts& counts)
{
    return std::to_string(counts.heapCalls) + " heap and " + std::to_string(counts.lockCalls) +
           " lock calls, the first " + counts.firstName;
}

}  // namespace

void CheckRealTime(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    const auto started = Clock::now();
    // The first check backs up the second: a count of zero inside Process means something only if
    // the same counters have seen heap calls elsewhere.
    Check hooks(kRealTimeGroup, "the counters see the plug-in's own imports");
    Check process(kRealTimeGroup, "no heap call and no lock inside Process");
    ImportHooks importHooks;
    std::string error;
    const bool installed = importHooks.Install(module, &error);
    hooks.Case(installed && !importHooks.Hooked().empty(),
               installed ? "the plug-in imports none of the counted functions" : error);

    const int blocks = ForLevel<int>(options.level, {40, 100, 300, 1000, 3000});
    for (const Mode& mode : kModes) {
        HostConfig config;
        config.sampleRate = 48000;
        config.blockLength = mode.startBlock;
        config.pinFormatBits = PinFormatBits(mode.format);
        config.sampleType = mode.format == PinSampleFormat::kInt32 ? kSampleTypeInt32 : 0;
        // Making an effect allocates: that shows the counters work.
        ArmImportCounting();
        ValidationEffect effect(module, config);
        const ImportCounts made = DisarmImportCounting();
        // A failed Install is already reported once above, so the modes do not fail this check
        // again for the same reason.
        hooks.Case(!installed || made.heapCalls > 0,
                   std::string(mode.name) + ": constructing the effect made no heap call the counters saw");
        // Settings and Start come before counting is armed again, so what they allocate is not
        // held against Process.
        ApplySettings(effect, SettingsOf(mode));
        effect.Start();
        ChannelBlock input;
        ChannelBlock output;
        for (int b = 0; b < blocks; ++b) {
            // Silence now and then, so that the silent path runs too.
            const int64_t first = static_cast<int64_t>(b) * mode.runBlock;
            // The last argument is the frame where the signal ends, so passing the block's own
            // first frame leaves it silent. With 40 blocks that happens for b = 6, 13, 20, 27 and
            // 34.
            FillSignal(&input, mode.runBlock, first, b % 7 == 6 ? first : INT64_MAX);
            // Armed just around Run, block by block, so that a fault can name its block. Arming
            // has to start the counts from zero, because the construction above has already
            // counted heap calls.
            ArmImportCounting();
            effect.Run(input, &output);
            const ImportCounts counts = DisarmImportCounting();
            process.CaseLazy(counts.heapCalls == 0 && counts.lockCalls == 0, [&] {
                return std::string(mode.name) + ", block " + std::to_string(b) + ": " + CountsText(counts);
            });
        }
        effect.Stop();
    }
    std::string names;
    for (const std::string& name : importHooks.Hooked())
        names += (names.empty() ? "" : " ") + name;
    hooks.Note(names);
    // Both rows report the time of the whole run, as one loop feeds them.
    const double seconds = SecondsSince(started);
    table.Add(hooks.Finish(seconds));
    table.Add(process.Finish(seconds));
}

}  // namespace velmora::host::validate
