#include "host/cli/effect_session.h"

#include "host/cli/commands.h"
#include "host/cli/run_outputs.h"
#include "host/files/input_file.h"
#include "host/state_chunk.h"

namespace velmora::host::cli {

StepFailure EffectSession::Open(const ProcessOptions& options)
{
    std::string error;
    if (!module_.Open(options.plugin, &error))
        return RunFailure(error);
    const bool presetsMatter = AnyPresetNamed(options) || !options.setupIn.empty() || !options.stateIn.empty();
    if (presetsMatter && !presetList_.Load(module_, &error))
        return RunFailure(error);
    if (!FindPresetSlots(presetList_, options, &presetSlots_, &error))
        return UsageError(error);
    if (!options.stateIn.empty() && !files::ReadInputFile(options.stateIn, kStateFileMaxBytes, &stateBytes_, &error))
        return RunFailure("--state-in: " + error);
    return std::nullopt;
}

StepFailure EffectSession::Begin(const ProcessOptions& options, int32_t sampleRate, int channels)
{
    std::string error;
    if (!runner.Begin(module_, options.settings, sampleRate, channels, &error,
                      Prepare(options, stateBytes_, presetSlots_)))
        return RunFailure(error);
    return std::nullopt;
}

StepFailure EffectSession::Read(const ProcessOptions& options, int32_t sampleRate, int channels,
                                ReportedSetting* setting)
{
    if (const StepFailure failure = Begin(options, sampleRate, channels))
        return failure;
    std::string error;
    const bool read = ReadReportedSetting(runner, sampleRate, setting, &error);
    runner.End();
    if (!read)
        return RunFailure(error);
    return std::nullopt;
}

}  // namespace velmora::host::cli
