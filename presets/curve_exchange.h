#pragma once

// Curves as text that other equalizers and measurement tools read and write:
// the one-line "GraphicEQ: f g; f g; ..." form, and frequency/gain tables
// (CSV with or without a header, comma, semicolon or blank separated). Both
// hold any number of points at any frequencies; a curve of ours is read off
// them at the band centres.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel_state.h"

namespace velmora {

// Larger texts are refused before they are parsed: a dense measurement of
// 100 000 points is about 2 MB.
inline constexpr size_t kCurveTextMaxBytes = 16u << 20;

struct ResponsePoint {
    double frequencyHz;
    double gainDb;
};

enum class CurveTextFormat { kGraphicEq, kTable };

// "GraphicEQ:" when the first line that is neither blank nor a comment begins
// with it (in any case), a table otherwise.
CurveTextFormat DetectCurveTextFormat(std::string_view text);

// The points of the text in ascending frequency; points of equal frequency
// are averaged. Frequencies must be positive and every value finite. False
// with a message naming the line when the text cannot be read; points is then
// untouched.
bool ParseGraphicEq(std::string_view text, std::vector<ResponsePoint>* points, std::string* error);
bool ParseResponseTable(std::string_view text, std::vector<ResponsePoint>* points, std::string* error);
bool ParseCurveText(std::string_view text, std::vector<ResponsePoint>* points, std::string* error);

// The level at frequencyHz, linear in log frequency between the two points
// around it, the end value beyond either end. points is sorted and not empty.
double InterpolateLogFrequency(const std::vector<ResponsePoint>& points, double frequencyHz);

// A channel's curve from points: each band's value at its centre, made safe
// for a channel (SanitizeGain).
EqCurve CurveFromPoints(const std::vector<ResponsePoint>& points, const BandTable& bandCentreHz);

// One line "GraphicEQ: 24.803 0; 31.25 1.5; ..." with a newline, and a table
// "frequency_hz,gain_db" with one band a line. Numbers are written so that
// they read back exactly.
std::string FormatGraphicEq(const EqCurve& curve, const BandTable& bandCentreHz);
std::string FormatCurveTable(const EqCurve& curve, const BandTable& bandCentreHz);

}  // namespace velmora
