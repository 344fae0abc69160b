/*
 * Prints the bundle's Turtle text piece by piece to a stream. Each public writer starts with the
 * shared prefixes and then loops over the variants, so what it writes stands as a file of its own.
 * For a plug-in, the audio, control and band ports are written as one continuous lv2:port list,
 * which makes the order of those calls part of the syntax. Port indexes and symbols come from
 * PortLayout and preset URIs from PresetUri, so the separate files agree with each other.
 */
#include "lv2/turtle_writer.h"

#include <cctype>
#include <cstdio>

#include "engine/equalizer_state.h"
#include "lv2/port_layout.h"
#include "presets/gain_limits.h"

namespace velmora::lv2 {

namespace {

// A prefix used in any of the writers must be declared here or by that writer itself, or the file
// does not parse.
constexpr char kPrefixes[] = "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
                             "@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .\n"
                             "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
                             "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
                             "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                             "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
                             "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
                             "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                             "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
                             "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                             "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
                             "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";

// Fixed notation always has a decimal point and no exponent, so Turtle reads the value as a
// decimal: -1.5 becomes -1.500000.
std::string Decimal(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // An unescaped quote would end the Turtle string early, and a lone backslash would start
        // an escape.
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// One row for each input control. The latency port is missing because it is an output and is
// written by hand in WriteControlPorts.
struct ControlPort {
    Control control;
    const char* symbol;
    const char* name;
    double minimum;
    double maximum;
    double initial;
    const char* properties;  // more Turtle, ending with " ;\n" when not empty
};

constexpr char kToggled[] = "        lv2:portProperty lv2:toggled ;\n";

// The index comes from the control field, so the order of rows only decides the order in the text.
// Symbols identify ports to hosts and in saved sessions, so changing one breaks what refers to it.
// The FIR length has null properties because its choices are generated in WriteFirLengthPoints.
const ControlPort kControlPorts[] = {
    {Control::kEnabled, "enabled", "Enabled", 0, 1, 1,
     "        lv2:designation lv2:enabled ;\n        lv2:portProperty lv2:toggled ;\n"},
    {Control::kGain, "gain", "Master Gain", -kMasterGainLimitDb, kMasterGainLimitDb, 0,
     "        units:unit units:db ;\n"},
    {Control::kAlgorithm, "algorithm", "Algorithm", 0, 1, 0,
     "        lv2:portProperty lv2:integer , lv2:enumeration ;\n"
     "        lv2:scalePoint [ rdfs:label \"FIR Equalizer\" ; rdf:value 0 ] ,\n"
     "            [ rdfs:label \"BiQuad Equalizer\" ; rdf:value 1 ] ;\n"},
    {Control::kFirLength, "fir_length", "FIR Resolution", kFirLengthMin, kFirLengthMax, kFirLengthDefault, nullptr},
    {Control::kMute, "mute", "Mute", 0, 1, 0, kToggled},
    {Control::kHighCut, "high_cut", "High Cut 20 kHz", 0, 1, 0, kToggled},
    {Control::kLowCut, "low_cut", "Low Cut 10 Hz", 0, 1, 0, kToggled},
    {Control::kSameCurve, "same_curve", "Same Curve on Every Channel", 0, 1, 0, kToggled},
};

// Generates one scale point for each selectable length, so the list follows the limits: 256, 512
// and so on up to 16384 gives seven points.
void WriteFirLengthPoints(std::ostream& out)
{
    out << "        lv2:portProperty lv2:integer , lv2:enumeration ;\n        lv2:scalePoint ";
    // The separator goes before every point but the first, as Turtle allows no comma after the
    // last one.
    for (int32_t length = kFirLengthMin; length <= kFirLengthMax; length *= 2)
        out << (length > kFirLengthMin ? " ,\n            " : "") << "[ rdfs:label \"" << length << "\" ; rdf:value "
            << length << " ]";
    out << " ;\n";
}

// Opens a port's block and leaves it open: the caller adds further properties, each ending with a
// semicolon, and then writes the closing bracket. With first set it also begins the lv2:port list;
// otherwise it continues the list with a comma.
void WritePortHead(std::ostream& out, const char* kind, uint32_t index, const std::string& symbol,
                   const std::string& name, bool first)
{
    out << (first ? "    lv2:port [\n" : " , [\n") << "        a " << kind << " ;\n        lv2:index " << index
        << " ;\n        lv2:symbol " << Quoted(symbol) << " ;\n        lv2:name " << Quoted(name) << " ;\n";
}

void WriteRange(std::ostream& out, double minimum, double maximum, double initial)
{
    out << "        lv2:default " << Decimal(initial) << " ;\n        lv2:minimum " << Decimal(minimum)
        << " ;\n        lv2:maximum " << Decimal(maximum) << " ;\n";
}

void WriteAudioPorts(std::ostream& out, const PortLayout& layout)
{
    for (int32_t c = 0; c < layout.Channels(); ++c) {
        const std::string n = std::to_string(c + 1);
        // Only the first input opens the list, so this function has to run before the other port
        // writers and the layout needs at least one channel.
        WritePortHead(out, "lv2:InputPort , lv2:AudioPort", layout.AudioInput(c), "in_" + n, "Input " + n, c == 0);
        out << "    ]";
    }
    for (int32_t c = 0; c < layout.Channels(); ++c) {
        const std::string n = std::to_string(c + 1);
        // Never the first port, since the inputs are already written.
        WritePortHead(out, "lv2:OutputPort , lv2:AudioPort", layout.AudioOutput(c), "out_" + n, "Output " + n, false);
        out << "    ]";
    }
}

void WriteControlPorts(std::ostream& out, const PortLayout& layout)
{
    WritePortHead(out, "lv2:OutputPort , lv2:ControlPort", layout.ControlPort(Control::kLatency), "latency", "Latency",
                  false);
    out << "        lv2:designation lv2:latency ;\n        lv2:portProperty lv2:reportsLatency , lv2:integer ;\n"
        << "        units:unit units:frame ;\n";
    // The upper limit is 3 * 16384 = 49152 frames.
    WriteRange(out, 0, 3 * kFirLengthMax, 0);
    out << "    ]";
    for (const ControlPort& port : kControlPorts) {
        // Mono has no same-curve port; writing it would claim index 2 + 8 = 10, which is mono's
        // first band port.
        if (!layout.Has(port.control))
            continue;
        WritePortHead(out, "lv2:InputPort , lv2:ControlPort", layout.ControlPort(port.control), port.symbol, port.name,
                      false);
        WriteRange(out, port.minimum, port.maximum, port.initial);
        // The FIR length takes its generated points in place of the properties text.
        if (port.control == Control::kFirLength)
            WriteFirLengthPoints(out);
        else if (port.properties != nullptr)
            out << port.properties;
        out << "    ]";
    }
}

void WriteBandPorts(std::ostream& out, const PortLayout& layout)
{
    for (int32_t c = 0; c < layout.Channels(); ++c)
        for (int32_t b = 0; b < kBandCount; ++b) {
            // Channels outside and bands inside gives ascending indexes, the order in which
            // BandPort numbers them.
            WritePortHead(out, "lv2:InputPort , lv2:ControlPort", layout.BandPort(c, b), BandSymbol(layout, c, b),
                          BandName(layout, c, b), false);
            WriteRange(out, -kBandGainLimitDb, kBandGainLimitDb, 0);
            out << "        units:unit units:db ;\n    ]";
        }
}

// Writes one variant's complete description as a single Turtle statement. The features and options
// named here tell hosts what to offer; the map, the options, the fixed length and the two block
// lengths are what ReadHostFeatures looks for.
void WritePlugin(std::ostream& out, const Variant& variant)
{
    const PortLayout layout(variant.channels);
    out << "<" << VariantUri(variant) << ">\n"
        << "    a lv2:Plugin , lv2:EQPlugin ;\n"
        << "    doap:name " << Quoted(variant.name) << " ;\n"
        << "    doap:license <http://usefulinc.com/doap/licenses/proprietary> ;\n"
        << "    lv2:project <" << kPluginUriBase << "> ;\n"
        << "    lv2:minorVersion 1 ;\n    lv2:microVersion 0 ;\n"
        << "    lv2:optionalFeature urid:map , opts:options , bufsz:boundedBlockLength , bufsz:fixedBlockLength ;\n"
        << "    opts:supportedOption bufsz:maxBlockLength , bufsz:nominalBlockLength ;\n"
        << "    lv2:extensionData state:interface ;\n";
    // These three calls share one list: the audio ports open it, the others append with leading
    // commas, and the full stop below ends the whole statement.
    WriteAudioPorts(out, layout);
    WriteControlPorts(out, layout);
    WriteBandPorts(out, layout);
    out << " .\n\n";
}

}  // namespace

// Letters and digits are kept in lower case and every other byte becomes a dash, so "Low Boost"
// ends in "#preset-low-boost". The manifest and the preset file both build the URI here; a host
// can follow the one to the other only while they match.
std::string PresetUri(const std::string& variantUri, const std::string& presetName)
{
    std::string slug;
    for (const char c : presetName)
        slug += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
    return variantUri + "#preset-" + slug;
}

// Gives hosts the short entries they scan first, each pointing with rdfs:seeAlso to the file that
// holds the details. A preset is bound to one plug-in URI, so each is listed once for each
// variant: four presets make twelve entries.
void WriteManifest(std::ostream& out, const std::string& libraryFile, const std::string& pluginFile,
                   const std::vector<CurvePreset>& presets, const std::string& presetsFile)
{
    out << kPrefixes;
    for (const Variant& variant : kVariants) {
        if (!libraryFile.empty())
            out << "<" << VariantUri(variant) << ">\n    a lv2:Plugin ;\n    lv2:binary <" << libraryFile
                << "> ;\n    rdfs:seeAlso <" << pluginFile << "> .\n\n";
        for (const CurvePreset& preset : presets)
            out << "<" << PresetUri(VariantUri(variant), preset.name) << ">\n    a pset:Preset ;\n"
                << "    lv2:appliesTo <" << VariantUri(variant) << "> ;\n    rdfs:seeAlso <" << presetsFile
                << "> .\n\n";
    }
}

void WritePlugins(std::ostream& out)
{
    // The rdf prefix is added only here, because the scale points use rdf:value.
    out << kPrefixes << "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n\n";
    // This is the project that each variant's lv2:project refers to.
    out << "<" << kPluginUriBase
        << ">\n    a doap:Project ;\n    doap:name \"KORALIN-6\" ;\n    doap:maintainer [ foaf:name \"Velmora\" ] "
           ".\n\n";
    for (const Variant& variant : kVariants)
        WritePlugin(out, variant);
}

void WritePresets(std::ostream& out, const std::vector<CurvePreset>& presets)
{
    out << kPrefixes;
    for (const Variant& variant : kVariants) {
        const PortLayout layout(variant.channels);
        for (const CurvePreset& preset : presets) {
            out << "<" << PresetUri(VariantUri(variant), preset.name) << ">\n    a pset:Preset ;\n"
                << "    lv2:appliesTo <" << VariantUri(variant) << "> ;\n    rdfs:label " << Quoted(preset.name)
                << " ;\n    lv2:port ";
            // The same curve goes to every channel, as the value depends on the band alone. A
            // six-channel preset thus holds 6 * 30 = 180 entries. Only band gains are set, so
            // loading a preset leaves the master gain and the switches alone.
            for (int32_t c = 0; c < layout.Channels(); ++c)
                for (int32_t b = 0; b < kBandCount; ++b)
                    out << (c + b > 0 ? " ,\n        " : "") << "[ lv2:symbol " << Quoted(BandSymbol(layout, c, b))
                        << " ; pset:value " << Decimal(preset.gainsDb[static_cast<size_t>(b)]) << " ]";
            out << " .\n\n";
        }
    }
}

}  // namespace velmora::lv2
