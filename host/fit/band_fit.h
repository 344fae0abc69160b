#pragma once

// Fitting a channel's 30 band gains to a measurement: the gains whose real
// response (the equalizer's own filters, measured as the display measures
// them, so that neighbouring bands interact as they do in the plug-in) comes
// closest to the wanted correction, target minus measured, in the least
// squares sense on a grid evenly spaced in log frequency. Every octave of the
// grid weighs the same, however densely the measurement was sampled.

#include <vector>

#include "engine/measured_equalizer.h"
#include "presets/curve_exchange.h"
#include "presets/gain_limits.h"

namespace velmora::host {

struct FitRequest {
    EqualizerSetting setting;
    double maxGainDb = kBandGainLimitDb;  // the gains stay within +-maxGainDb (at most the band limit)
};

inline constexpr double kFitLowHz = 20.0;
inline constexpr double kFitHighHz = 20000.0;
inline constexpr int kFitPointsPerOctave = 24;

// 20 Hz to 20 kHz, or to a little below Nyquist at low rates.
std::vector<double> FitGridHz(double sampleRate);

// The points' levels on the grid: at each grid point the mean of the points
// in its cell (within half a grid step of it), where there are any, else the
// log-frequency interpolation of its neighbours. points is sorted and not
// empty.
std::vector<double> LevelsOnGrid(const std::vector<ResponsePoint>& points, const std::vector<double>& gridHz);

struct BandFit {
    EqCurve gainsDb{};
    std::vector<double> gridHz;
    std::vector<double> wantedDb;    // the correction asked for
    std::vector<double> achievedDb;  // the equalizer's real response with gainsDb, as a mean over each cell
    int iterations = 0;
    bool ok = false;  // false when the equalizer's filters could not be made
};

// target may be null: the correction then flattens the measurement.
BandFit FitBands(const std::vector<ResponsePoint>& measured, const std::vector<ResponsePoint>* target,
                 const FitRequest& request);

struct Residual {
    double lowHz = 0.0;  // the first and last grid point it covers
    double highHz = 0.0;
    double rmsDb = 0.0;  // of achieved minus wanted
    double maxDb = 0.0;  // the largest |achieved - wanted|
};

// One row an octave, around 31.25 Hz .. 16 kHz, for the octaves that hold
// grid points (the end rows take in the grid beyond them); and the whole grid.
std::vector<Residual> ResidualByOctave(const BandFit& fit);
Residual WholeResidual(const BandFit& fit);

}  // namespace velmora::host
