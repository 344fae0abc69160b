#pragma once

// A whole equalizer setting, as a setup file holds it, read from and given
// to a running effect through the contract alone: what has a parameter index
// through GetParameter and SetParameter, everything else (preset indices,
// channel-bypass flags, groups, cut filters, display switches) through the
// effect's own saved chunk.

#include <string>

#include "host/host.h"
#include "presets/setup_file.h"

namespace velmora::host {

// The effect's present setting; false when its chunk is not the expected
// size (the record then holds only what the parameters give).
bool ReadEffectSetting(Host& host, const EffectSlots& effect, SetupRecord* record);

// The parameters in the setup file's order (current channel, algorithm,
// resolution, each channel's curve, bypass, link, master gain, analyser
// floor), then the chunk fields through LoadState. False when the effect's
// chunk is not the expected size; the parameters are written all the same.
bool ApplyEffectSetting(Host& host, const EffectSlots& effect, const SetupRecord& record);

// A setup file over the effect's present setting, so that a file that ends
// early keeps the rest; false with a reason for a missing or foreign file.
bool ReadSetupFileOver(const std::string& path, Host& host, const EffectSlots& effect, SetupRecord* record,
                       std::string* error);

}  // namespace velmora::host
