// Every parameter index: its value after construction, valid values read
// back as written, invalid ones read back inside the range, and writes of
// all kinds every 32 samples while audio runs.
#include <cmath>

#include "host/validate/check_table.h"
#include "host/validate/levels.h"
#include "host/validate/parameter_values.h"
#include "host/validate/test_signal.h"

namespace velmora::host::validate {

namespace {

constexpr const char* kParameterGroup = "parameters";
constexpr int kWriteEveryFrames = 32;

HostConfig ParameterConfig()
{
    HostConfig config;
    config.sampleRate = 48000;
    config.blockLength = kWriteEveryFrames;
    return config;
}

void Defaults(const PluginModule& module, Check& check)
{
    ValidationEffect effect(module, ParameterConfig());
    struct Expected {
        int32_t index;
        int32_t value;
    };
    const Expected ints[] = {
        {parameter::kBypass, 0},           {parameter::kMute, 0},      {parameter::kLinkBands, 0},
        {parameter::kCurrentChannel, 1},   {parameter::kAlgorithm, 0}, {parameter::kPreset, chunk::kNoPreset},
        {parameter::kFirResolution, 4096}, {parameter::kViewBars, 0},  {parameter::kFftFloor, -80}};
    for (const Expected& expected : ints) {
        int32_t got = INT32_MIN;
        effect.GetInt(expected.index, &got);
        check.Case(got == expected.value, "index " + std::to_string(expected.index) + " is " + std::to_string(got) +
                                              ", the default is " + std::to_string(expected.value));
    }
    double gainDb = NAN;
    effect.GetDouble(parameter::kMasterGain, &gainDb);
    check.Case(gainDb == 0.0, "the master gain is " + std::to_string(gainDb) + " dB, the default is 0");
    for (int32_t channel = 1; channel <= kChannels; ++channel) {
        effect.SetInt(parameter::kCurrentChannel, channel);
        CurveDb curve;
        curve.fill(NAN);
        effect.GetCurve(&curve);
        bool flat = true;
        for (double band : curve)
            flat = flat && band == 0.0;
        check.Case(flat, "channel " + std::to_string(channel) + "'s curve is not flat after construction");
    }
}

void RoundTrips(const PluginModule& module, const std::vector<ParameterWrite>& writes, bool exact, Check& check)
{
    ValidationEffect effect(module, ParameterConfig());
    for (const ParameterWrite& write : writes) {
        Apply(effect, write);
        const std::string fault = ReadBackFault(effect, write, exact);
        check.Case(fault.empty(), Describe(write) + ": " + fault);
    }
}

void WritesWhileProcessing(const PluginModule& module, const ValidateOptions& options, Check& check)
{
    ValidationEffect effect(module, ParameterConfig());
    effect.Start();
    std::mt19937 random(options.seed);
    const int blocks = ForLevel<int>(options.level, {800, 5000, 15000, 40000, 100000});
    ChannelBlock input;
    ChannelBlock output;
    for (int b = 0; b < blocks; ++b) {
        const ParameterWrite write = RandomWrite(random);
        Apply(effect, write);
        FillSignal(&input, kWriteEveryFrames, static_cast<int64_t>(b) * kWriteEveryFrames, INT64_MAX);
        const BlockFaults faults = effect.Run(input, &output);
        const std::string fault = ReadBackFault(effect, write, false);
        check.CaseLazy(!faults.nonFinite && !faults.inputChanged && fault.empty(), [&] {
            return "block " + std::to_string(b) + " after " + Describe(write) + ": " +
                   (faults.nonFinite      ? "output not finite"
                    : faults.inputChanged ? "input pin changed"
                                          : fault);
        });
    }
    effect.Stop();
}

}  // namespace

void CheckParameters(const PluginModule& module, const ValidateOptions& options, CheckTable& table)
{
    auto started = Clock::now();
    Check defaults(kParameterGroup, "values after construction are the defaults");
    Defaults(module, defaults);
    table.Add(defaults.Finish(SecondsSince(started)));

    started = Clock::now();
    Check valid(kParameterGroup, "GetParameter gives back every valid value");
    RoundTrips(module, ValidWrites(), true, valid);
    table.Add(valid.Finish(SecondsSince(started)));

    started = Clock::now();
    Check invalid(kParameterGroup, "boundary and non-finite values come back in range");
    RoundTrips(module, InvalidWrites(), false, invalid);
    table.Add(invalid.Finish(SecondsSince(started)));

    started = Clock::now();
    Check during(kParameterGroup, "a write every 32 samples while processing");
    WritesWhileProcessing(module, options, during);
    table.Add(during.Finish(SecondsSince(started)));
}

}  // namespace velmora::host::validate
