// A second thread writes parameters while the host's thread runs Process
// through the exclusive section, as a host's property sheet and its audio
// thread do.
#include <atomic>
#include <thread>

#include "host/validate/check_table.h"
#include "host/validate/levels.h"
#include "host/validate/parameter_values.h"
#include "host/validate/test_signal.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kThreadGroup = "threads";
constexpr int kThreadBlock = 64;

// What the writer sends: the values a property sheet sends, and the gains
// and curves an automation lane sends, but no pin-format records, which a
// host changes only between runs of its audio thread.
ParameterWrite SheetWrite(std::mt19937& random)
{
    for (;;) {
        ParameterWrite write = RandomWrite(random);
        if (write.kind != ValueKind::kPinFormat)
            return write;
    }
}

}  // namespace

void CheckThreads(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    const auto started = Clock::now();
    Check check(kThreadGroup, "parameters written from a second thread while Process runs");
    const int writes = ForLevel<int>(options.level, {1000, 10000, 30000, 60000, 100000});
    HostConfig config;
    config.sampleRate = 48000;
    config.blockLength = kThreadBlock;
    ValidationEffect effect(module, config);
    // The writer starts from small FIR designs, so that 10^5 writes finish.
    effect.SetInt(parameter::kFirResolution, 256);
    effect.Start();

    std::atomic<bool> writing{true};
    std::thread writer([&] {
        std::mt19937 random(options.seed + 3);
        for (int w = 0; w < writes; ++w)
            Apply(effect, SheetWrite(random));
        writing.store(false);
    });
    ChannelBlock input;
    ChannelBlock output;
    int64_t blocks = 0;
    // A few blocks at least, should the writer finish first.
    while (writing.load() || blocks < 16) {
        FillSignal(&input, kThreadBlock, blocks * kThreadBlock, INT64_MAX);
        const BlockFaults faults = effect.Run(input, &output);
        check.CaseLazy(!faults.nonFinite && !faults.inputChanged, [&] {
            return "block " + std::to_string(blocks) +
                   (faults.nonFinite ? ": output not finite" : ": an input pin changed");
        });
        ++blocks;
    }
    writer.join();
    effect.Stop();
    check.Note(std::to_string(writes) + " writes against " + std::to_string(blocks) + " blocks");
    table.Add(check.Finish(SecondsSince(started)));
}

}  // namespace velmora::host::validate
