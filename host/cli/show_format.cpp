/*
 * Writes the effect's setting either as a text for reading or as a JSON document. Both forms take
 * the algorithm, the master gain and mute from the reported parameters, and the switches, groups
 * and curves from the record. SettingText joins blocks that each end their own lines, while
 * SettingJson builds its document in one string. Only the first setting.channels channels appear,
 * so that count must not exceed kEffectChannels.
 */
#include "host/cli/show_format.h"

#include <cstdio>
#include <cstdlib>

#include "engine/channel_state.h"
#include "host/cli/effect_preparation.h"

namespace velmora::host::cli {

namespace {

std::string OnOff(bool on)
{
    return on ? "on" : "off";
}

// A gain as "+1.50" (signed) or as a table cell "    1.50".
std::string GainText(double gainDb, bool cell)
{
    char text[64];
    if (cell)
        std::snprintf(text, sizeof text, "%8.2f", gainDb);
    else
        std::snprintf(text, sizeof text, "%+.2f", gainDb);
    return text;
}

// Channel numbers from 1, "none" for an empty group.
std::string MembersText(const ChannelGroup& group)
{
    std::string text;
    // The count comes from the record, so the loop also stops at kEffectChannels. Members are
    // stored from 0: 0 and 2 print as "1, 3".
    for (int32_t i = 0; i < group.count && i < kEffectChannels; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(group.members[i] + 1);
    return text.empty() ? "none" : text;
}

std::string MembersJson(const ChannelGroup& group)
{
    // An empty group becomes "[]", where the text form says "none".
    std::string text;
    for (int32_t i = 0; i < group.count && i < kEffectChannels; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(group.members[i] + 1);
    return "[" + text + "]";
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote or a backslash would end or alter the JSON string, so each gets a backslash in
        // front.
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // Room for the six characters of the escape and the terminating zero.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Shortest text that reads back as the same double.
std::string JsonNumber(double value)
{
    // Tries ever more digits until the text parses back to the same value: 24.803 needs five,
    // while 1000 already succeeds with one and is written as 1e+03, which JSON allows. Seventeen
    // significant digits are enough for any finite double.
    for (int digits = 1; digits <= 17; ++digits) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            return text;
    }
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string AlgorithmLine(const ShownSetting& setting)
{
    const EffectSettings& reported = setting.reported;
    return "algorithm: " + AlgorithmText(reported) + "; master gain " + GainText(reported.masterGainDb, false) +
           " dB; mute " + OnOff(reported.mute) + ", bypass " + OnOff(setting.record.bypass != 0) + ", high cut " +
           OnOff(setting.record.highCut != 0) + ", low cut " + OnOff(setting.record.lowCut != 0) + "\n";
}

std::string ChannelLines(const ShownSetting& setting)
{
    std::string text;
    for (int c = 0; c < setting.channels; ++c) {
        const std::string& preset = setting.presetNames[static_cast<size_t>(c)];
        text += "channel " + std::to_string(c + 1) + ": preset " + (preset.empty() ? "none" : "\"" + preset + "\"") +
                (setting.record.channels[c].channelBypass != 0 ? ", channel bypass on" : "") + "\n";
    }
    return text;
}

// One row a band, one column a channel.
std::string BandTable(const ShownSetting& setting)
{
    std::string text = "band  centre Hz";
    for (int c = 0; c < setting.channels; ++c) {
        char head[32];
        // Six characters, a space and one digit make eight, the width of GainText's cells, so the
        // headings stand over their columns while channel numbers have one digit.
        std::snprintf(head, sizeof head, "%6s %d", "ch", c + 1);
        text += head;
    }
    text += "   (gain dB)\n";
    for (size_t band = 0; band < kBandCentreHz.size(); ++band) {
        char head[32];
        // Four, one and ten characters make fifteen, as long as "band  centre Hz" above. A change
        // to one width needs the other changed too.
        std::snprintf(head, sizeof head, "%4zu %10s", band + 1, BandCentreText(kBandCentreHz[band]).c_str());
        text += head;
        for (int c = 0; c < setting.channels; ++c)
            text += GainText(setting.record.channels[c].curve[band], true);
        text += "\n";
    }
    return text;
}

}  // namespace

std::string PresetName(const PresetList& list, int32_t slot)
{
    const auto& entries = list.Entries();
    // The sign is tested before the cast, so a negative slot such as -1 gives an empty name, which
    // the text shows as "none" and the JSON as null.
    if (slot < 0 || static_cast<size_t>(slot) >= entries.size())
        return {};
    return entries[static_cast<size_t>(slot)].name;
}

std::string BandCentreText(double hz)
{
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1000 stays "1000" here, unlike
    // in JsonNumber.
    std::snprintf(text, sizeof text, "%g", hz);
    return text;
}

std::string SettingText(const ShownSetting& setting)
{
    return AlgorithmLine(setting) + "groups: A " + MembersText(setting.record.groupA) + "; B " +
           MembersText(setting.record.groupB) + "\n" + ChannelLines(setting) + BandTable(setting);
}

std::string SettingJson(const ShownSetting& setting)
{
    const EffectSettings& reported = setting.reported;
    std::string text =
        "{\n  \"algorithm\": " + JsonString(reported.algorithm == algorithm::kBiquad ? "biquad" : "fir") +
        ",\n  \"firLength\": " + std::to_string(EffectiveFirLength(reported.firLength)) +
        ",\n  \"masterGainDb\": " + JsonNumber(reported.masterGainDb) +
        ",\n  \"mute\": " + (reported.mute ? "true" : "false") +
        ",\n  \"bypass\": " + (setting.record.bypass != 0 ? "true" : "false") +
        ",\n  \"highCut\": " + (setting.record.highCut != 0 ? "true" : "false") +
        ",\n  \"lowCut\": " + (setting.record.lowCut != 0 ? "true" : "false") +
        ",\n  \"groups\": {\"A\": " + MembersJson(setting.record.groupA) +
        ", \"B\": " + MembersJson(setting.record.groupB) + "},\n  \"bandCentresHz\": [";
    for (size_t band = 0; band < kBandCentreHz.size(); ++band)
        text += (band == 0 ? "" : ", ") + JsonNumber(kBandCentreHz[band]);
    text += "],\n  \"channels\": [";
    for (int c = 0; c < setting.channels; ++c) {
        const SetupChannel& channel = setting.record.channels[c];
        const std::string& preset = setting.presetNames[static_cast<size_t>(c)];
        // The separator goes in front of each entry but the first, so no comma is left after the
        // last one.
        text += std::string(c == 0 ? "\n" : ",\n") + "    {\"channel\": " + std::to_string(c + 1) +
                ", \"preset\": " + (preset.empty() ? "null" : JsonString(preset)) +
                ", \"channelBypass\": " + (channel.channelBypass != 0 ? "true" : "false") + ", \"gainsDb\": [";
        for (size_t band = 0; band < kBandCentreHz.size(); ++band)
            text += (band == 0 ? "" : ", ") + JsonNumber(channel.curve[band]);
        text += "]}";
    }
    return text + "\n  ]\n}\n";
}

}  // namespace velmora::host::cli
