#pragma once

// The text and JSON forms of the setting `show` reads back from the effect.

#include <array>
#include <string>

#include "host/effect_runner.h"
#include "host/preset_list.h"
#include "presets/setup_file.h"

namespace velmora::host::cli {

struct ShownSetting {
    int channels = kEffectChannels;  // the first channels are shown
    SetupRecord record;              // the effect's whole setting
    EffectSettings reported;         // what the parameters report (mute has no place in the record)
    // Each channel's preset name; empty for none.
    std::array<std::string, kEffectChannels> presetNames;
};

// The name of a preset slot in the table, empty for none or a slot the
// table does not hold.
std::string PresetName(const PresetList& list, int32_t slot);
// A centre frequency as the band table spells it: 24.803, 1000, 20158.
std::string BandCentreText(double hz);

std::string SettingText(const ShownSetting& setting);
std::string SettingJson(const ShownSetting& setting);

}  // namespace velmora::host::cli
