/*
 * Brings the measurement and the target onto the fit's own frequency grid, so that index j means
 * the same frequency in each curve and the corrected level is a plain sum in dB.
 */
#include "host/cli/fit_curves.h"

namespace velmora::host::cli {

FitCurves CurvesOfFit(const BandFit& fit, const std::vector<ResponsePoint>& measured,
                      const std::vector<ResponsePoint>* target)
{
    FitCurves curves;
    curves.gridHz = fit.gridHz;
    curves.measuredDb = LevelsOnGrid(measured, fit.gridHz);
    curves.targetDb = target != nullptr ? LevelsOnGrid(*target, fit.gridHz) : std::vector<double>(fit.gridHz.size());
    curves.equalizerDb = fit.achievedDb;
    for (size_t j = 0; j < fit.gridHz.size(); ++j)
        curves.correctedDb.push_back(curves.measuredDb[j] + fit.achievedDb[j]);
    return curves;
}

}  // namespace velmora::host::cli
