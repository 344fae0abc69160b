/*
 * Brings an effect to the setting the options name. Preset names are first turned into slot
 * numbers, so a misspelt name is reported before the effect is started. Prepare then packs the
 * remaining work into a callable for the runner, which applies the saved chunk, the setup file and
 * the presets to the effect it is given. A setup file that fails stops the callable before the
 * presets are selected.
 */
#include "host/cli/effect_preparation.h"

#include "host/effect_setting.h"
#include "host/state_chunk.h"
#include "presets/setup_file.h"

namespace velmora::host::cli {

namespace {

// Each preset goes to its channel made current, as the host's property
// sheet selects one; the current channel is given back afterwards.
void SelectPresets(const EffectSlots& effect, const PresetSlots& slots)
{
    int32_t current = 1;
    effect.GetParameter(parameter::kCurrentChannel, &current);
    for (size_t c = 0; c < kEffectChannels; ++c) {
        if (slots[c] == kNoSlot)
            continue;
        int32_t channel = static_cast<int32_t>(c) + 1;
        // The preset parameter acts on the current channel, so the channel must be set before the
        // slot. Channels count from 1 here: index 0 in the slots is channel 1.
        effect.SetParameter(parameter::kCurrentChannel, &channel);
        int32_t slot = slots[c];
        effect.SetParameter(parameter::kPreset, &slot);
    }
    effect.SetParameter(parameter::kCurrentChannel, &current);
}

}  // namespace

std::string AlgorithmText(const EffectSettings& settings)
{
    if (settings.algorithm == algorithm::kBiquad)
        return "biquad";
    return "FIR " + std::to_string(EffectiveFirLength(settings.firLength));
}

bool AnyPresetNamed(const ProcessOptions& options)
{
    for (const auto& name : options.presets)
        if (name)
            return true;
    return false;
}

bool FindPresetSlots(const PresetList& list, const ProcessOptions& options, PresetSlots* slots, std::string* error)
{
    // A channel without a named preset keeps this value, and SelectPresets passes over it, leaving
    // the channel as the chunk or setup file set it.
    slots->fill(kNoSlot);
    for (size_t c = 0; c < kEffectChannels; ++c) {
        if (!options.presets[c])
            continue;
        (*slots)[c] = list.Find(*options.presets[c]);
        if ((*slots)[c] == kNoSlot) {
            *error = options.presetOptions[c] + ": " + list.MissingPresetText(*options.presets[c]);
            return false;
        }
    }
    return true;
}

std::string ChunkSizeError(const char* consequence)
{
    return "the effect's saved chunk is not " + std::to_string(chunk::kSize) + " bytes; " + consequence;
}

EffectRunner::Preparation Prepare(const ProcessOptions& options, const std::vector<uint8_t>& stateBytes,
                                  const PresetSlots& slots)
{
    // The slots are copied into the callable, while the options and the chunk's bytes are held by
    // reference.
    return [&options, &stateBytes, slots](Host& host, const EffectSlots& effect, std::string* error) {
        if (!options.stateIn.empty())
            LoadEffectState(host, effect, stateBytes);
        if (!options.setupIn.empty()) {
            SetupRecord record;
            // Handed the effect itself, so it must come after the chunk is loaded, and the record
            // is then applied as a whole.
            if (!ReadSetupFileOver(options.setupIn, host, effect, &record, error))
                return false;
            if (!ApplyEffectSetting(host, effect, record)) {
                *error = ChunkSizeError("the setup file cannot be applied");
                return false;
            }
        }
        SelectPresets(effect, slots);
        return true;
    };
}

}  // namespace velmora::host::cli
