/*
 * Builds a smooth curve through the band gains by summing one raised cosine per band. Frequencies
 * are first turned into third-octave positions, where each share has the same width. TargetGainDb
 * evaluates the sum at one frequency, and BuildTargetCurve adds the same shares band by band over
 * a fixed axis.
 */
#include "dsp/response/target_curve.h"

#include <algorithm>
#include <cmath>

#include "dsp/design/constants.h"
#include "dsp/design/fir_design.h"

namespace velmora::response {

namespace {

constexpr double kPointsPerDecade = (kTargetPoints - 1) / kTargetSpanX;
constexpr double kPositionOriginHz = 1000.0;

double TargetX(int32_t j)
{
    return kTargetFirstX + j / kPointsPerDecade;
}

// The target-axis index (unrounded) of a position.
double TargetIndexOf(double position)
{
    // Undoes ThirdOctavePosition and then the axis formula: position 0 is 1 kHz, log10 is 3, and
    // the index is about 109.8.
    return kPointsPerDecade * (std::log10(kPositionOriginHz * std::exp(position * kThirdOctaveStep)) - kTargetFirstX);
}

double RaisedCosine(double gainDb, double distance)
{
    // Full gain at distance 0, half at 0.5, nothing at 1. For centres one step apart the two
    // weights add up to 1, so equal gains give a flat line.
    return gainDb * (0.5 + 0.5 * std::cos(design::kPi * distance));
}

}  // namespace

double ThirdOctavePosition(double hz)
{
    // 2000 Hz gives 3 and 500 Hz gives -3.
    return std::log(hz / kPositionOriginHz) / kThirdOctaveStep;
}

double BandShareDb(int32_t band, double centrePosition, double gainDb, double position)
{
    const double distance = position - centrePosition;
    if (band == 0) {
        if (distance < 0.0)
            return gainDb;
        return distance < 1.0 ? RaisedCosine(gainDb, distance) : 0.0;
    }
    return std::fabs(distance) < 1.0 ? RaisedCosine(gainDb, distance) : 0.0;
}

double TargetGainDb(const double* bandHz, const double* gainsDb, double hz)
{
    const double position = ThirdOctavePosition(hz);
    double sum = 0.0;
    for (int32_t band = 0; band < design::kFirBandCount; ++band)
        sum += BandShareDb(band, ThirdOctavePosition(bandHz[band]), gainsDb[band], position);
    return sum;
}

void BuildTargetCurve(const double* bandHz, const double* gainsDb, double* targetX, double* targetY)
{
    for (int32_t j = 0; j < kTargetPoints; ++j) {
        targetX[j] = TargetX(j);
        targetY[j] = 0.0;
    }
    for (int32_t band = 0; band < design::kFirBandCount; ++band) {
        const double centre = ThirdOctavePosition(bandHz[band]);
        // Band 0 reaches down to the first point; the others start one step below their centre.
        const int32_t first = band == 0 ? 0 : std::max(0, static_cast<int32_t>(std::floor(TargetIndexOf(centre - 1.0))));
        // Rounding outwards avoids missing a point, and BandShareDb gives 0 to those beyond the
        // share. A 1 kHz centre visits points 103 to 117.
        const int32_t last =
            std::min(static_cast<int32_t>(std::ceil(TargetIndexOf(centre + 1.0))), kTargetPoints - 1);
        for (int32_t j = first; j <= last; ++j)
            targetY[j] += BandShareDb(band, centre, gainsDb[band], ThirdOctavePosition(std::pow(10.0, targetX[j])));
    }
    // Moved only now, because the loop above reads targetX as the frequency; the end gains still
    // belong to the regular axis.
    targetX[0] = std::log10(kTargetFirstDrawnHz);
    targetX[kTargetPoints - 1] = std::log10(kTargetLastDrawnHz);
}

}  // namespace velmora::response
