/*
 * Turns the command line and curve files into a ProcessOptions, checking numbers against their
 * ranges on the way. ParseProcessOptions first runs ParseSettingOptions and then takes the file
 * names from what is left. Curve text on the command line goes through SplitGains and
 * CurveFromFields, while ReadCurveFile first lets HoldsCurveLines decide between our own curve
 * lines and another tool's format. Where options overlap, the later lookup overwrites the earlier
 * one, so the order of the blocks in ParseSettingOptions is part of the behaviour.
 */
#include "host/cli/process_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/equalizer_state.h"
#include "host/files/input_file.h"
#include "presets/curve_exchange.h"
#include "presets/gain_limits.h"

namespace velmora::host::cli {

namespace {

// 1048576, which fits the int32_t that the block length is stored in.
constexpr int64_t kBlockLengthMax = 1 << 20;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

// The whole text must be one finite number, blanks around it aside. Both limits are themselves
// accepted, and value is written only on success.
bool ParseNumber(const std::string& option, const std::string& text, double low, double high, double* value,
                 std::string* error)
{
    const std::string trimmed = Trimmed(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // The end pointer must have reached the terminator, so "3dB" fails at the "d". The words "inf"
    // and "nan" do parse, and isfinite turns them away.
    if (trimmed.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(parsed)) {
        *error = option + ": '" + text + "' is not a number";
        return false;
    }
    if (parsed < low || parsed > high) {
        std::ostringstream reason;
        reason << option << ": " << parsed << " is outside " << low << " .. " << high;
        *error = reason.str();
        return false;
    }
    *value = parsed;
    return true;
}

bool ParseInteger(const std::string& option, const std::string& text, int64_t low, int64_t high, int64_t* value,
                  std::string* error)
{
    const std::string trimmed = Trimmed(text);
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed: "010" is ten, and "0x10" stops at the "x" and is refused, as is "1.5".
    // Overflow shows as ERANGE, not as a value clamped to the type's limit.
    const long long parsed = std::strtoll(trimmed.c_str(), &end, 10);
    if (trimmed.empty() || *end != '\0' || errno == ERANGE) {
        *error = option + ": '" + text + "' is not a whole number";
        return false;
    }
    if (parsed < low || parsed > high) {
        *error = option + ": " + std::to_string(parsed) + " is outside " + std::to_string(low) + " .. " +
                 std::to_string(high);
        return false;
    }
    *value = parsed;
    return true;
}

namespace {

// Fields between commas (an empty field is kept, and is an error later); in
// a curve file blanks separate as well, and runs of separators count once.
std::vector<std::string> SplitGains(const std::string& text, bool blanksSeparate)
{
    std::vector<std::string> fields;
    std::string field;
    // True once the current field holds something other than a blank.
    bool pending = false;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t';
        if (c == ',' || (blanksSeparate && blank)) {
            // In a curve file a separator with nothing before it is dropped, so "1, 2" gives two
            // fields: the comma ends "1" and the blank after it is skipped. On the command line
            // "1,,2" gives three fields, the middle one empty.
            if (blanksSeparate && !pending)
                continue;
            fields.push_back(field);
            field.clear();
            pending = false;
        } else {
            field += c;
            pending = pending || !blank;
        }
    }
    // On the command line the last field is kept even when empty, so a trailing comma after 30
    // gains makes 31 fields and the curve is refused. In a curve file a trailing separator adds
    // nothing.
    if (!blanksSeparate || pending)
        fields.push_back(field);
    return fields;
}

bool CurveFromFields(const std::vector<std::string>& fields, CurveDb* curve, std::string* error)
{
    if (fields.size() != kBandCount) {
        *error = "a curve has 30 gains, this one has " + std::to_string(fields.size());
        return false;
    }
    // Filled apart from the caller's curve, which therefore keeps its old gains when a band fails
    // to parse.
    CurveDb parsed{};
    for (size_t band = 0; band < kBandCount; ++band)
        if (!ParseNumber("band " + std::to_string(band + 1), fields[band], -kBandGainLimitDb, kBandGainLimitDb,
                         &parsed[band], error))
            return false;
    *curve = parsed;
    return true;
}

}  // namespace

bool ParseCurve(const std::string& text, CurveDb* curve, std::string* error)
{
    return CurveFromFields(SplitGains(text, false), curve, error);
}

namespace {

// Rows of other tools' tables hold a frequency, a gain and perhaps a phase
// or two; a longer first line is one of our own curve lines (and an error
// unless it holds 30 gains), as is a file of comments alone.
constexpr size_t kTableColumnsMax = 4;

// The first line that is neither empty nor a comment decides for the whole file. "1000 -3.5" has
// two fields and is read as a table row; a line of 30 gains, or of 5, is taken as a curve line.
bool HoldsCurveLines(const std::string& text)
{
    if (DetectCurveTextFormat(text) == CurveTextFormat::kGraphicEq)
        return false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed[0] != '#')
            return SplitGains(trimmed, true).size() > kTableColumnsMax;
    }
    // Without a data line the file goes to ReadCurveLines, which finds no curves, and
    // ReadCurveFile then reports a count of 0.
    return true;
}

bool ReadExchangedCurve(const std::string& path, const std::string& text, CurveDb* curve, std::string* error)
{
    std::vector<ResponsePoint> points;
    if (!ParseCurveText(text, &points, error)) {
        *error = path + ": " + *error;
        return false;
    }
    // The limit applies to the value interpolated at a band centre, not to the file's own points,
    // so a larger gain between two centres can pass. The bands are written as they are checked, so
    // after a failure the curve may be partly filled.
    for (size_t band = 0; band < kBandCount; ++band) {
        const double gainDb = InterpolateLogFrequency(points, kBandCentreHz[band]);
        if (std::fabs(gainDb) > kBandGainLimitDb) {
            *error = path + ": " + std::to_string(gainDb) + " dB at " + std::to_string(kBandCentreHz[band]) +
                     " Hz (band " + std::to_string(band + 1) + ") is outside -18..18";
            return false;
        }
        (*curve)[band] = gainDb;
    }
    return true;
}

bool ReadCurveLines(const std::string& path, const std::string& text, std::vector<CurveDb>* read, std::string* error)
{
    std::istringstream file(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(file, line)) {
        // Counted before empty lines and comments are skipped, so an error names the line as an
        // editor shows it.
        ++lineNumber;
        const std::string trimmed = Trimmed(line);
        if (trimmed.empty() || trimmed[0] == '#')
            continue;
        CurveDb curve;
        if (!CurveFromFields(SplitGains(trimmed, true), &curve, error)) {
            *error = path + ":" + std::to_string(lineNumber) + ": " + *error;
            return false;
        }
        read->push_back(curve);
    }
    return true;
}

}  // namespace

bool ReadCurveFile(const std::string& path, std::array<CurveDb, kEffectChannels>* curves, std::string* error,
                   size_t* curvesRead)
{
    // Read as a whole under a size limit, since the text is examined once to find its format and
    // then again to parse it.
    std::vector<uint8_t> bytes;
    if (!files::ReadInputFile(path, static_cast<int64_t>(kCurveTextMaxBytes), &bytes, error)) {
        *error = "--curves: " + *error;
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    std::vector<CurveDb> read;
    if (HoldsCurveLines(text)) {
        if (!ReadCurveLines(path, text, &read, error))
            return false;
    } else {
        // The other formats give a single curve, which the code below then spreads over all
        // channels.
        read.emplace_back();
        if (!ReadExchangedCurve(path, text, &read.back(), error))
            return false;
    }
    if (read.empty() || read.size() > kEffectChannels) {
        *error = path + ": a curve file holds 1 to 6 curves, this one " + std::to_string(read.size());
        return false;
    }
    // One curve goes to every channel. With three curves, channels 1 to 3 take them in order and 4
    // to 6 get a default curve, so whatever the array held before is replaced in full.
    for (size_t c = 0; c < kEffectChannels; ++c)
        (*curves)[c] = read.size() == 1 ? read[0] : (c < read.size() ? read[c] : CurveDb{});
    if (curvesRead != nullptr)
        *curvesRead = read.size();
    return true;
}

// May have changed some of the options when it returns false, so a caller should not use them
// after a failure.
bool ParseSettingOptions(Arguments& arguments, ProcessOptions* options, std::string* error)
{
    EffectSettings& settings = options->settings;
    options->plugin = arguments.Value("--plugin", DefaultPluginPath());
    if (auto text = arguments.Optional("--algorithm")) {
        if (*text == "fir")
            settings.algorithm = algorithm::kFir;
        else if (*text == "biquad")
            settings.algorithm = algorithm::kBiquad;
        else {
            *error = "--algorithm: '" + *text + "' is neither fir nor biquad";
            return false;
        }
    }
    // Shared by the integer options below. Their ranges are checked before the narrowing casts, so
    // the casts lose nothing.
    int64_t integer = 0;
    if (auto text = arguments.Optional("--fir-length")) {
        if (!ParseInteger("--fir-length", *text, kFirLengthMin, kFirLengthMax, &integer, error))
            return false;
        settings.firLength = static_cast<int32_t>(integer);
    }
    // Set whether or not --block is given; blockGiven alone tells the two cases apart, even if the
    // user asks for the default length.
    settings.blockLength = kDefaultBlockLength;
    if (auto text = arguments.Optional("--block")) {
        if (!ParseInteger("--block", *text, 1, kBlockLengthMax, &integer, error))
            return false;
        settings.blockLength = static_cast<int32_t>(integer);
        options->blockGiven = true;
    }
    if (auto text = arguments.Optional("--jobs")) {
        if (!ParseInteger("--jobs", *text, 1, kEffectChannels, &integer, error))
            return false;
        options->jobs = static_cast<int>(integer);
    }
    if (auto text = arguments.Optional("--gain")) {
        if (!ParseNumber("--gain", *text, -kMasterGainLimitDb, kMasterGainLimitDb, &settings.masterGainDb, error))
            return false;
    }
    // The curve options go from general to specific: --curve fills all channels, --curves then
    // replaces all of them, and --curve-N last changes a single channel.
    if (auto text = arguments.Optional("--curve")) {
        CurveDb curve;
        if (!ParseCurve(*text, &curve, error)) {
            *error = "--curve: " + *error;
            return false;
        }
        settings.curvesDb.fill(curve);
    }
    if (auto path = arguments.Optional("--curves")) {
        if (!ReadCurveFile(*path, &settings.curvesDb, error, &options->curveFileCurves))
            return false;
        options->curvesIn = *path;
    }
    // Channels are counted from 1 in the option names and from 0 in the arrays, so --curve-3 sets
    // index 2.
    for (int c = 1; c <= kEffectChannels; ++c) {
        const std::string option = "--curve-" + std::to_string(c);
        if (auto text = arguments.Optional(option)) {
            if (!ParseCurve(*text, &settings.curvesDb[static_cast<size_t>(c - 1)], error)) {
                *error = option + ": " + *error;
                return false;
            }
            options->curveOptionGiven[static_cast<size_t>(c - 1)] = true;
        }
    }
    if (auto text = arguments.Optional("--pin-format")) {
        if (!ParsePinSampleFormat(*text, &settings.pinFormat)) {
            *error = "--pin-format: '" + *text + "' is not int8, int16, int32, float32 or float64";
            return false;
        }
    }
    if (auto text = arguments.Optional("--output-format")) {
        audio::SampleFormat format;
        if (!audio::ParseSampleFormat(*text, &format)) {
            *error = "--output-format: '" + *text + "' is not pcm16, pcm24, pcm32, float32 or float64";
            return false;
        }
        options->outputFormat = format;
    }
    // Names only are stored here, as the preset table is not loaded yet. The option is kept with
    // each name, and --preset-N below replaces both for its channel.
    if (auto name = arguments.Optional("--preset")) {
        options->presets.fill(*name);
        options->presetOptions.fill("--preset");
    }
    for (size_t c = 0; c < kEffectChannels; ++c) {
        const std::string option = "--preset-" + std::to_string(c + 1);
        if (auto name = arguments.Optional(option)) {
            options->presets[c] = *name;
            options->presetOptions[c] = option;
        }
    }
    options->stateIn = arguments.Value("--state-in");
    options->setupIn = arguments.Value("--setup");
    options->setupOut = arguments.Value("--save-setup");
    options->stateOut = arguments.Value("--state-out");
    settings.mute = arguments.Flag("--mute");
    settings.bypass = arguments.Flag("--bypass");
    settings.highCut = arguments.Flag("--high-cut");
    settings.lowCut = arguments.Flag("--low-cut");
    options->quiet = arguments.Flag("--quiet");
    options->keepLatency = arguments.Flag("--keep-latency");
    options->streamType = arguments.Value("--type");
    // Asked after the last lookup, so that an error recorded by any of them ends the parse.
    if (arguments.Error()) {
        *error = arguments.ErrorText();
        return false;
    }
    return true;
}

bool ParseProcessOptions(Arguments& arguments, ProcessOptions* options, std::string* error, size_t fileCount)
{
    if (!ParseSettingOptions(arguments, options, error))
        return false;
    *error = LeftoverError(arguments, fileCount);
    if (!error->empty())
        return false;
    // The indexes below rely on LeftoverError having accepted the command line for this fileCount.
    // With a count of 1 the output name stays empty.
    const std::vector<std::string> files = arguments.Positional();
    if (fileCount > 0)
        options->input = files[0];
    if (fileCount > 1)
        options->output = files[1];
    return true;
}

}  // namespace velmora::host::cli
