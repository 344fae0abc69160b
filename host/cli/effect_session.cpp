/*
 * Loads the plug-in and what the options name for it, then starts the effect with that setting.
 * Open or OpenLinked must come first, as they fill the module, slots and chunk bytes that Begin
 * uses. After Begin the effect is left running and the caller must end the runner; Read does both
 * itself.
 */
#include "host/cli/effect_session.h"

#include "host/cli/commands.h"
#include "host/cli/linked_effect.h"
#include "host/cli/run_outputs.h"
#include "host/files/input_file.h"
#include "host/state_chunk.h"

namespace velmora::host::cli {

StepFailure EffectSession::Open(const ProcessOptions& options)
{
    std::string error;
    if (!module_.Open(options.plugin, &error))
        return RunFailure(error);
    // The preset table is loaded just when a named input may need it. With no preset named,
    // FindPresetSlots never searches the list, so an unloaded one does no harm.
    const bool presetsMatter = AnyPresetNamed(options) || !options.setupIn.empty() || !options.stateIn.empty();
    if (presetsMatter && !presetList_.Load(module_, &error))
        return RunFailure(error);
    if (!FindPresetSlots(presetList_, options, &presetSlots_, &error))
        return UsageError(error);
    if (!options.stateIn.empty() && !files::ReadInputFile(options.stateIn, kStateFileMaxBytes, &stateBytes_, &error))
        return RunFailure("--state-in: " + error);
    return std::nullopt;
}

StepFailure EffectSession::OpenLinked(const ProcessOptions& options)
{
    if (const StepFailure failure = Open(options))
        return failure;
    std::string error;
    // An empty folder means that Open had no need of the table. It is loaded now, because Begin
    // passes its folder to the linked effect.
    if (presetList_.Folder().empty() && !presetList_.Load(module_, &error))
        return RunFailure(error);
    UseLinkedEffect(&linked_);
    useLinked_ = true;
    return std::nullopt;
}

StepFailure EffectSession::Begin(const ProcessOptions& options, int32_t sampleRate, int channels)
{
    std::string error;
    EffectRunner::Preparation prepare = Prepare(options, stateBytes_, presetSlots_);
    if (useLinked_) {
        // The folder and the earlier preparation are copied into the new callable before the
        // assignment replaces it. The folder is set first, so that it is in place when the inner
        // preparation selects presets.
        prepare = [folder = presetList_.Folder(), prepare](Host& host, const EffectSlots& effect, std::string* why) {
            UsePresetFolder(LinkedPlugIn(effect), folder);
            return prepare(host, effect, why);
        };
    }
    if (!runner.Begin(useLinked_ ? linked_ : module_, options.settings, sampleRate, channels, &error, prepare))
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
    // Ended before the result is looked at, so a failed read does not leave the effect running.
    runner.End();
    if (!read)
        return RunFailure(error);
    return std::nullopt;
}

}  // namespace velmora::host::cli
