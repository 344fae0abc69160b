#pragma once

#include <cstdint>

namespace velmora::response {

// The "smooth" curve's axis: x_j = 1.35 + j/q, j = 0..199, q = 199/2.99, so x
// runs from 1.35 to 4.34 (log10 Hz). Point 0 and point 199 are drawn at 21 Hz
// and 22001 Hz so that the line runs past both edges of the plot.
inline constexpr int32_t kTargetPoints = 200;
inline constexpr double kTargetFirstX = 1.35;
inline constexpr double kTargetSpanX = 2.99;
inline constexpr double kTargetFirstDrawnHz = 21.0;
inline constexpr double kTargetLastDrawnHz = 22001.0;
// ln 2 / 3: positions count third octaves from 1 kHz.
inline constexpr double kThirdOctaveStep = 0.231049060187;

// Position of a frequency in third-octave steps from 1 kHz.
double ThirdOctavePosition(double hz);

// Band `band`'s share of the target at a position: a raised cosine of the
// band's gain spanning one step either side of its centre; band 0 holds its
// gain everywhere below its centre.
double BandShareDb(int32_t band, double centrePosition, double gainDb, double position);

// The target at any frequency: the sum of the 30 bands' shares. It passes
// through each band's gain at its centre and crosses between two centres
// along a half cosine.
double TargetGainDb(const double* bandHz, const double* gainsDb, double hz);

// The 200 points of the "smooth" curve; each band visits only the points its
// share can touch. targetX[0] and targetX[199] are the drawn end points.
void BuildTargetCurve(const double* bandHz, const double* gainsDb, double* targetX, double* targetY);

}  // namespace velmora::response
