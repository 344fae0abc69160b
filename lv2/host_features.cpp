/*
 * Turns the feature array an LV2 host passes into a HostFeatures, then derives from it the block
 * length the effect is given. ReadHostFeatures gathers the URID map, the options array and the
 * fixed-length flag, and only then has ReadOptions look up the two lengths. Without both a map and
 * options the defaults stay, because option keys are URIDs that only the host's map can produce.
 */
#include "lv2/host_features.h"

#include <cstring>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include "engine/equalizer_state.h"

namespace velmora::lv2 {

namespace {

// FIR lengths are reached by doubling the shortest one, so a count that is no multiple of this is
// no multiple of a longer one either.
constexpr int32_t kNeverAlignedStep = kFirLengthMin;

bool IsFeature(const LV2_Feature* feature, const char* uri)
{
    return feature != nullptr && feature->URI != nullptr && std::strcmp(feature->URI, uri) == 0;
}

// An option's value as a count of frames; 0 when it is not an atom:Int.
int32_t IntOption(const LV2_Options_Option& option, LV2_URID intType)
{
    if (option.type != intType || option.size != sizeof(int32_t) || option.value == nullptr)
        return 0;
    int32_t value = 0;
    std::memcpy(&value, option.value, sizeof value);
    return value;
}

struct AnnouncedLengths {
    int32_t maxBlock = 0;
    int32_t nominalBlock = 0;
};

AnnouncedLengths ReadOptions(const LV2_Options_Option* options, const LV2_URID_Map& map)
{
    AnnouncedLengths lengths;
    const LV2_URID intType = map.map(map.handle, LV2_ATOM__Int);
    const LV2_URID maxKey = map.map(map.handle, LV2_BUF_SIZE__maxBlockLength);
    const LV2_URID nominalKey = map.map(map.handle, LV2_BUF_SIZE__nominalBlockLength);
    // The array ends at an entry with both a zero key and a null value.
    for (const LV2_Options_Option* option = options; option->key != 0 || option->value != nullptr; ++option) {
        // An option about a port or another subject must not pass for the instance's own length.
        if (option->context != LV2_OPTIONS_INSTANCE)
            continue;
        if (option->key == maxKey)
            lengths.maxBlock = IntOption(*option, intType);
        else if (option->key == nominalKey)
            lengths.nominalBlock = IntOption(*option, intType);
    }
    return lengths;
}

}  // namespace

HostFeatures ReadHostFeatures(const LV2_Feature* const* features)
{
    HostFeatures result;
    const LV2_Options_Option* options = nullptr;
    bool fixedLength = false;
    // Features come in any order, so the options are only remembered here and read after the loop,
    // once the map is known.
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr; ++feature) {
        if (IsFeature(*feature, LV2_URID__map))
            result.map = static_cast<const LV2_URID_Map*>((*feature)->data);
        else if (IsFeature(*feature, LV2_OPTIONS__options))
            options = static_cast<const LV2_Options_Option*>((*feature)->data);
        else if (IsFeature(*feature, LV2_BUF_SIZE__fixedBlockLength))
            fixedLength = true;
    }
    if (result.map == nullptr || options == nullptr)
        return result;

    const AnnouncedLengths lengths = ReadOptions(options, *result.map);
    if (lengths.maxBlock > 0)
        result.maxBlock = lengths.maxBlock;
    if (fixedLength) {
        // The fixed count is the nominal length, or the maximum when the
        // host names only that.
        const int32_t fixed = lengths.nominalBlock > 0 ? lengths.nominalBlock : lengths.maxBlock;
        // With a maximum of 1024 and a nominal length of 2048, fixedBlock stays 0 and the count is
        // treated as variable.
        if (fixed > 0 && fixed <= result.maxBlock)
            result.fixedBlock = fixed;
    }
    return result;
}

int32_t EffectBlockLength(const HostFeatures& features)
{
    if (features.fixedBlock > 0)
        return features.fixedBlock;
    // The default 4096 becomes 4097, while 1000 stays as it is.
    return features.maxBlock % kNeverAlignedStep == 0 ? features.maxBlock + 1 : features.maxBlock;
}

}  // namespace velmora::lv2
