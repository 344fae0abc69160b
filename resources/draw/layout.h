#pragma once

// Where the windows sit on the two faces, in the face's own pixels. The
// pictures are drawn to match these places; the widgets take the same
// numbers from the editor and the display.

#include "dsp/bands.h"

namespace velmora::art::layout {

struct Place {
    int x;
    int y;
};

// Editor face (bitmap 104).
inline constexpr Place kDisplay = {11, 22};
inline constexpr int kDisplayWidth = 490;
inline constexpr int kDisplayHeight = 160;
inline constexpr Place kBypass = {490, 319};
inline constexpr Place kLink = {491, 220};
inline constexpr Place kHighCut = {491, 292};
inline constexpr Place kLowCut = {491, 270};
inline constexpr Place kFlat = {491, 244};
inline constexpr Place kCurve = {493, 201};
inline constexpr Place kLoad = {446, 0};
inline constexpr Place kSave = {474, 0};
inline constexpr Place kChannelButton0 = {0, 196};
inline constexpr int kChannelButtonPitch = 21;  // 22-pixel buttons sharing one row
inline constexpr Place kBandSlider0 = {31, 185};
inline constexpr int kBandSliderPitch = 15;
inline constexpr int kBandSliderWidth = 15;
inline constexpr int kBandSliderHeight = 149;
inline constexpr int kBandTrackTop = 14;  // knob-centre rows inside the slider window
inline constexpr int kBandTrackBottom = 132;
inline constexpr int kBandKnobColumn = 7;  // centre column of the drawn cap in the window
inline constexpr double kBandRangeDb = 18.0;

// Display face (bitmap 102).
inline constexpr int kPlotLeft = 20;
inline constexpr int kPlotTop = 19;
inline constexpr int kPlotRight = 464;
inline constexpr int kPlotBottom = 139;
inline constexpr double kPlotLowHz = 22.0;
inline constexpr double kPlotHighHz = 22000.0;
inline constexpr double kPlotRangeDb = 24.0;
inline constexpr Place kGainSlider = {5, 31};
inline constexpr int kGainTrackTop = 4;
inline constexpr int kGainTrackBottom = 93;
inline constexpr double kGainRangeDb = 12.0;
inline constexpr Place kFftSwitch = {472, 29};
inline constexpr Place kFillSwitch = {472, 50};
inline constexpr Place kSmSwitch = {472, 93};
inline constexpr Place kReSwitch = {472, 114};

// The knob-centre row a slider shows a value at: truncation toward zero,
// as the sliders compute it.
constexpr int KnobRow(double valueDb, double rangeDb, int top, int bottom)
{
    const double height = static_cast<double>(bottom - top);
    return static_cast<int>(bottom - (valueDb + rangeDb) * (height / (2 * rangeDb)));
}

}  // namespace velmora::art::layout
