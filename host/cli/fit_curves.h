#pragma once

// The four curves of a fit on its grid: the measured response, the target,
// the equalizer's real response with the fitted gains and the corrected
// response (measured plus equalizer).

#include <vector>

#include "host/fit/band_fit.h"

namespace velmora::host::cli {

struct FitCurves {
    std::vector<double> gridHz;
    std::vector<double> measuredDb;
    std::vector<double> targetDb;
    std::vector<double> equalizerDb;
    std::vector<double> correctedDb;
};

// The target is flat when none is given.
FitCurves CurvesOfFit(const BandFit& fit, const std::vector<ResponsePoint>& measured,
                      const std::vector<ResponsePoint>* target);

}  // namespace velmora::host::cli
