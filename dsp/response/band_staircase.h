#pragma once

#include <cstdint>

namespace velmora::response {

// The "band" curve: every band a bar one third of an octave wide, two points
// a band, 60 in all.
inline constexpr int32_t kStaircasePoints = 60;
inline constexpr double kBarTopHz = 22000.0;

// bandX[2i], bandX[2i+1]: log10 of band i's lower and upper third-octave
// edges, the upper one no higher than 22 kHz. Fixed for the display's life.
void BuildStaircaseX(const double* bandHz, double* bandX);
// bandY[2i] = bandY[2i+1] = gain of band i in dB.
void BuildStaircaseY(const double* gainsDb, double* bandY);
// The staircase at a frequency: the gain of the band whose bar holds hz
// (lower edge included), 0 dB where no bar lies.
double StaircaseGainAt(const double* bandHz, const double* gainsDb, double hz);

}  // namespace velmora::response
