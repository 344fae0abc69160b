/*
 * Turns band centres and gains into a curve of flat bars. The X and Y builders fill matching index
 * pairs, so both need the same band order, while the gain lookup works the edges out again in Hz.
 */
#include "dsp/response/band_staircase.h"

#include <algorithm>
#include <cmath>

#include "dsp/design/fir_design.h"
#include "dsp/response/pack_to_db.h"

namespace velmora::response {

namespace {

double HalfBand()
{
    // 2^(1/6), about 1.1225: a band centred on 1000 Hz runs from about 890.9 to 1122.5 Hz.
    return std::sqrt(std::pow(2.0, 1.0 / 3.0));
}

}  // namespace

void BuildStaircaseX(const double* bandHz, double* bandX)
{
    const double halfBand = HalfBand();
    for (int32_t i = 0; i < design::kFirBandCount; ++i) {
        bandX[2 * i] = std::log10(bandHz[i] / halfBand + kLogFloor);
        bandX[2 * i + 1] = std::log10(std::min(bandHz[i] * halfBand, kBarTopHz) + kLogFloor);
    }
}

void BuildStaircaseY(const double* gainsDb, double* bandY)
{
    for (int32_t i = 0; i < design::kFirBandCount; ++i) {
        bandY[2 * i] = gainsDb[i];
        bandY[2 * i + 1] = gainsDb[i];
    }
}

double StaircaseGainAt(const double* bandHz, const double* gainsDb, double hz)
{
    const double halfBand = HalfBand();
    // The first match wins, so where rounded centres make two bars overlap, the lower index
    // decides.
    for (int32_t i = 0; i < design::kFirBandCount; ++i) {
        if (hz >= bandHz[i] / halfBand && hz < std::min(bandHz[i] * halfBand, kBarTopHz))
            return gainsDb[i];
    }
    return 0.0;
}

}  // namespace velmora::response
