/*
 * Reads frequency and gain pairs from text, turns them into a band curve and writes curves back as
 * text. Both parsers cut the text into lines, collect points and pass them to Finish, which checks
 * and orders them; the caller's points are replaced only on success. CurveFromPoints relies on
 * that order, because it interpolates between neighbouring points. Fields are views into the
 * caller's text, which must outlive the parsing.
 */
#include "presets/curve_exchange.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "presets/gain_limits.h"

namespace velmora {
namespace {

constexpr std::string_view kGraphicEqPrefix = "GraphicEQ:";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Lines split at "\n", "\r\n" or "\r", each trimmed.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Running one step past the last character also delivers a final line that has no line end.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        lines.push_back(Trimmed(text.substr(start, i - start)));
        // Skips the second half of "\r\n", which would otherwise count as an extra empty line.
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// Measurement tools start their notes with '*', scripts with '#'.
bool IsSkipped(std::string_view line)
{
    return line.empty() || line.front() == '#' || line.front() == '*';
}

// Folds only A to Z, so the result does not depend on the locale.
bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    }
    return true;
}

// A whole field as a finite number; a decimal comma is read as a point where
// the caller allows it (fields split at semicolons).
std::optional<double> Number(std::string_view field, bool decimalComma)
{
    field = Trimmed(field);
    // std::from_chars does not accept a leading plus sign.
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    std::array<char, 64> copy{};
    if (field.empty() || field.size() >= copy.size())
        return std::nullopt;
    for (size_t i = 0; i < field.size(); ++i)
        copy[i] = decimalComma && field[i] == ',' ? '.' : field[i];
    double value = 0.0;
    const char* end = copy.data() + field.size();
    const auto [ptr, ec] = std::from_chars(copy.data(), end, value);
    // from_chars also reads "inf" and "nan", so the finite test is needed besides the check for
    // leftover characters.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Keeps empty fields, so a column's position holds: "a;;b" gives three fields. SplitAtBlanks below
// treats a run of blanks as one separator and returns no empty field.
std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            fields.push_back(Trimmed(text.substr(start, i - start)));
            start = i + 1;
        }
    return fields;
}

std::vector<std::string_view> SplitAtBlanks(std::string_view text)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

std::string LineError(size_t lineIndex, const std::string& what)
{
    return "line " + std::to_string(lineIndex + 1) + ": " + what;
}

std::optional<ResponsePoint> PointOf(std::string_view frequency, std::string_view gain, bool decimalComma)
{
    const std::optional<double> hz = Number(frequency, decimalComma);
    const std::optional<double> db = Number(gain, decimalComma);
    if (!hz || !db)
        return std::nullopt;
    return ResponsePoint{*hz, *db};
}

// Sorted by frequency, with the points of one frequency averaged into one.
std::vector<ResponsePoint> Ordered(std::vector<ResponsePoint> points)
{
    // The stable sort keeps points of one frequency in input order and puts them side by side for
    // the averaging below.
    std::stable_sort(points.begin(), points.end(),
                     [](const ResponsePoint& a, const ResponsePoint& b) { return a.frequencyHz < b.frequencyHz; });
    std::vector<ResponsePoint> merged;
    size_t i = 0;
    while (i < points.size()) {
        size_t end = i;
        double sumDb = 0.0;
        while (end < points.size() && points[end].frequencyHz == points[i].frequencyHz)
            sumDb += points[end++].gainDb;
        // Two points at 100 Hz with 2 and 4 dB become one with 3 dB. Strictly rising frequencies
        // keep the divisor in InterpolateLogFrequency away from zero.
        merged.push_back({points[i].frequencyHz, sumDb / static_cast<double>(end - i)});
        i = end;
    }
    return merged;
}

bool Finish(std::vector<ResponsePoint> read, std::vector<ResponsePoint>* points, std::string* error)
{
    if (read.empty()) {
        *error = "no frequency and gain pairs found";
        return false;
    }
    // The interpolation takes logarithms of frequency ratios, which needs values above zero.
    for (const ResponsePoint& point : read)
        if (!(point.frequencyHz > 0.0)) {
            *error = "a frequency must be above 0 Hz";
            return false;
        }
    *points = Ordered(std::move(read));
    return true;
}

bool TooLarge(std::string_view text, std::string* error)
{
    // A text of exactly the limit is still accepted; the shift by 20 turns bytes into MiB for the
    // message.
    if (text.size() <= kCurveTextMaxBytes)
        return false;
    *error = "the text is larger than " + std::to_string(kCurveTextMaxBytes >> 20) + " MiB";
    return true;
}

// The shortest text that reads back as the same double.
std::string Exact(double value)
{
    std::array<char, 32> text{};
    const auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() ? std::string(text.data(), end) : std::string("0");
}

}  // namespace

// The first line that is neither blank nor a note decides; a text without such a line counts as a
// table, and its parser then reports that no pairs were found.
CurveTextFormat DetectCurveTextFormat(std::string_view text)
{
    for (std::string_view line : Lines(text))
        if (!IsSkipped(line))
            return StartsWithNoCase(line, kGraphicEqPrefix) ? CurveTextFormat::kGraphicEq : CurveTextFormat::kTable;
    return CurveTextFormat::kTable;
}

// Accepts a single GraphicEQ line with notes and blank lines around it, and stops at the first
// entry that is not exactly two numbers. Errors about an entry carry the line number; those from
// Finish concern the whole text and get the format's name in front.
bool ParseGraphicEq(std::string_view text, std::vector<ResponsePoint>* points, std::string* error)
{
    if (TooLarge(text, error))
        return false;
    const std::vector<std::string_view> lines = Lines(text);
    std::vector<ResponsePoint> read;
    bool seen = false;
    for (size_t l = 0; l < lines.size(); ++l) {
        if (IsSkipped(lines[l]))
            continue;
        // Tested before the general check so that this line gets its own explanation.
        if (StartsWithNoCase(lines[l], "Preamp:")) {
            *error = LineError(l, "a Preamp line is a master gain, not a band curve (give it as --gain)");
            return false;
        }
        if (!StartsWithNoCase(lines[l], kGraphicEqPrefix) || seen) {
            *error = LineError(l, "expected one \"GraphicEQ: f g; f g; ...\" line and comments only");
            return false;
        }
        seen = true;
        for (std::string_view entry : SplitAt(lines[l].substr(kGraphicEqPrefix.size()), ';')) {
            // A semicolon at the end leaves an empty last entry, so "25 0; 40 1.5;" still gives
            // two points.
            if (entry.empty())
                continue;
            const std::vector<std::string_view> fields = SplitAtBlanks(entry);
            const std::optional<ResponsePoint> point =
                fields.size() == 2 ? PointOf(fields[0], fields[1], false) : std::nullopt;
            if (!point) {
                *error = LineError(l, "\"" + std::string(entry) + "\" is not a frequency and a gain");
                return false;
            }
            read.push_back(*point);
        }
    }
    if (!Finish(std::move(read), points, error)) {
        *error = "GraphicEQ: " + *error;
        return false;
    }
    return true;
}

// Reads one pair from each line and chooses the separator line by line. Unlike ParseGraphicEq it
// passes over unreadable lines until the first pair has been found; after that, such a line is an
// error.
bool ParseResponseTable(std::string_view text, std::vector<ResponsePoint>* points, std::string* error)
{
    if (TooLarge(text, error))
        return false;
    const std::vector<std::string_view> lines = Lines(text);
    std::vector<ResponsePoint> read;
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::string_view line = lines[l];
        if (IsSkipped(line))
            continue;
        // A semicolon wins over a comma, because the comma may then be a decimal sign: "31,5;2,25"
        // gives 31.5 Hz and 2.25 dB.
        const bool semicolons = line.find(';') != std::string_view::npos;
        const std::vector<std::string_view> fields = semicolons                                 ? SplitAt(line, ';')
                                                     : line.find(',') != std::string_view::npos ? SplitAt(line, ',')
                                                                                                : SplitAtBlanks(line);
        // Columns after the second (phase, coherence) are not ours to read.
        const std::optional<ResponsePoint> point =
            fields.size() >= 2 ? PointOf(fields[0], fields[1], semicolons) : std::nullopt;
        if (point) {
            read.push_back(*point);
            continue;
        }
        // Lines of names before the first pair are a header.
        if (!read.empty()) {
            *error = LineError(l, "\"" + std::string(line.substr(0, 40)) + "\" is not a frequency and a gain");
            return false;
        }
    }
    return Finish(std::move(read), points, error);
}

bool ParseCurveText(std::string_view text, std::vector<ResponsePoint>* points, std::string* error)
{
    return DetectCurveTextFormat(text) == CurveTextFormat::kGraphicEq ? ParseGraphicEq(text, points, error)
                                                                      : ParseResponseTable(text, points, error);
}

// Needs at least one point, in the strictly rising order that Ordered produces. Outside the
// measured range the nearest end's gain holds, so a single point gives a flat curve.
double InterpolateLogFrequency(const std::vector<ResponsePoint>& points, double frequencyHz)
{
    if (frequencyHz <= points.front().frequencyHz)
        return points.front().gainDb;
    if (frequencyHz >= points.back().frequencyHz)
        return points.back().gainDb;
    // Finds the first point above the frequency. The two returns before it guarantee that such a
    // point exists and that another lies below it.
    const auto above = std::upper_bound(points.begin(), points.end(), frequencyHz,
                                        [](double hz, const ResponsePoint& p) { return hz < p.frequencyHz; });
    const ResponsePoint& high = *above;
    const ResponsePoint& low = *(above - 1);
    // Position on a logarithmic axis: between 100 Hz at 0 dB and 400 Hz at 6 dB, 200 Hz gives t =
    // 0.5 and so 3 dB.
    const double t = std::log(frequencyHz / low.frequencyHz) / std::log(high.frequencyHz / low.frequencyHz);
    return low.gainDb + t * (high.gainDb - low.gainDb);
}

// Samples the response at each band centre without averaging around it, so a narrow peak between
// two centres may leave no trace. The points must not be empty.
EqCurve CurveFromPoints(const std::vector<ResponsePoint>& points, const BandTable& bandCentreHz)
{
    EqCurve curve{};
    for (size_t band = 0; band < curve.size(); ++band)
        curve[band] = SanitizeGain(InterpolateLogFrequency(points, bandCentreHz[band]));
    return curve;
}

// Writes the line ParseGraphicEq reads. Where a point lies exactly on a band centre, t is 0, so
// interpolation returns its gain unchanged.
std::string FormatGraphicEq(const EqCurve& curve, const BandTable& bandCentreHz)
{
    std::string text(kGraphicEqPrefix);
    for (size_t band = 0; band < curve.size(); ++band)
        text += (band == 0 ? " " : "; ") + Exact(bandCentreHz[band]) + " " + Exact(curve[band]);
    return text + "\n";
}

std::string FormatCurveTable(const EqCurve& curve, const BandTable& bandCentreHz)
{
    // ParseResponseTable takes this line of names as a header, since no pair precedes it.
    std::string text = "frequency_hz,gain_db\n";
    for (size_t band = 0; band < curve.size(); ++band)
        text += Exact(bandCentreHz[band]) + "," + Exact(curve[band]) + "\n";
    return text;
}

}  // namespace velmora
