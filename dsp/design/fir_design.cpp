#include "dsp/design/fir_design.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dsp/design/constants.h"
#include "dsp/primitives.h"

namespace velmora::design {
namespace {

// Bin index trunc(value) limited to 0..binCount, so that a huge, infinite or
// NaN bound never reaches an integer conversion.
int32_t TruncatedBin(double value, int32_t binCount)
{
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(binCount))
        return binCount;
    return static_cast<int32_t>(value);
}

double RaisedCosine(double distance)
{
    return 0.5 + 0.5 * std::cos(kPi * distance);
}

// The shapes over any source of bin positions: computed bin by bin for one
// shape alone, or read from the axis a whole target shares.
template <typename PositionOf>
void AddBump(double* dst, int32_t binCount, double sampleRate, double centreHz, double stepRatio, double gain,
             PositionOf positionOf)
{
    if (sampleRate <= 0.0 || binCount <= 0)
        return;
    const double centre = LogPosition(centreHz, stepRatio);
    const double bins = 2.0 * binCount / sampleRate;
    const int32_t first = TruncatedBin(bins * (centreHz / stepRatio), binCount);
    const int32_t last = std::min(TruncatedBin(bins * (centreHz * stepRatio), binCount), binCount - 1);
    for (int32_t k = first; k <= last; ++k) {
        const double distance = positionOf(k) - centre;
        if (std::fabs(distance) < 1.0)
            dst[k] += gain * RaisedCosine(distance);
    }
}

template <typename PositionOf>
void AddShelf(double* dst, int32_t binCount, double sampleRate, double edgeHz, double stepRatio, double gain,
              PositionOf positionOf)
{
    if (sampleRate <= 0.0 || binCount <= 0)
        return;
    const double edge = LogPosition(edgeHz, stepRatio);
    const int32_t last =
        std::min(TruncatedBin(2.0 * binCount * (edgeHz * stepRatio) / sampleRate, binCount), binCount - 1);
    for (int32_t k = 0; k <= last; ++k) {
        const double position = positionOf(k);
        if (position < edge)
            dst[k] += gain;
        else if (position < edge + 1.0)
            dst[k] += gain * RaisedCosine(position - edge);
    }
}

bool AllZero(const double* values, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (values[i] != 0.0)
            return false;
    return true;
}

}  // namespace

double LogPosition(double hz, double stepRatio)
{
    return std::log(hz / kReferenceHz) / std::log(stepRatio);
}

double BinPosition(int32_t bin, int32_t binCount, double sampleRate, double stepRatio)
{
    if (bin == 0)
        return kDcPosition;
    return LogPosition(static_cast<double>(bin) * sampleRate / (2.0 * binCount), stepRatio);
}

void AddRaisedCosineBump(double* dst, int32_t binCount, double sampleRate, double centreHz, double stepRatio,
                         double gain)
{
    AddBump(dst, binCount, sampleRate, centreHz, stepRatio, gain,
            [&](int32_t k) { return BinPosition(k, binCount, sampleRate, stepRatio); });
}

void AddRaisedCosineShelf(double* dst, int32_t binCount, double sampleRate, double edgeHz, double stepRatio,
                          double gain)
{
    AddShelf(dst, binCount, sampleRate, edgeHz, stepRatio, gain,
             [&](int32_t k) { return BinPosition(k, binCount, sampleRate, stepRatio); });
}

void RaisedCosineBump(double* dst, int32_t binCount, double sampleRate, double centreHz, double stepRatio,
                      double gain)
{
    VecZero(dst, binCount);
    AddRaisedCosineBump(dst, binCount, sampleRate, centreHz, stepRatio, gain);
}

void RaisedCosineShelf(double* dst, int32_t binCount, double sampleRate, double edgeHz, double stepRatio,
                       double gain)
{
    VecZero(dst, binCount);
    AddRaisedCosineShelf(dst, binCount, sampleRate, edgeHz, stepRatio, gain);
}

void BuildFirTarget(double* targetDb, int32_t binCount, double sampleRate, const double* bandHz, const double* gainsDb,
                    double* binPositions)
{
    VecZero(targetDb, binCount);
    if (sampleRate <= 0.0 || binCount <= 0)
        return;
    for (int32_t k = 0; k < binCount; ++k)
        binPositions[k] = BinPosition(k, binCount, sampleRate, kStepRatio);
    const auto positionOf = [binPositions](int32_t k) { return binPositions[k]; };
    // A band at 0 dB is skipped: its shape adds only zeros, and adding a zero
    // changes no sum that started at +0.
    if (gainsDb[0] != 0.0)
        AddShelf(targetDb, binCount, sampleRate, bandHz[0] * kStepRatio, kStepRatio, gainsDb[0], positionOf);
    // Three bumps a ninth of an octave apart add up to a plateau; neighbouring
    // bands, a third of an octave apart, interleave into a smooth crossing.
    for (int band = 1; band < kBandCount; ++band) {
        if (gainsDb[band] == 0.0)
            continue;
        for (int step = -1; step <= 1; ++step) {
            const double centreHz = bandHz[band] * std::pow(kStepRatio, step);
            AddBump(targetDb, binCount, sampleRate, centreHz, kStepRatio, gainsDb[band], positionOf);
        }
    }
}

// A flat curve (every effect starts with one) has a target of 0 dB in every
// bin, every bump adding a zero: its magnitudes are exactly 1 without the
// bumps' cosines and logarithms or the powers.
void TargetMagnitudes(double* magnitudes, int32_t binCount, double sampleRate, const double* bandHz,
                      const double* gainsDb, double* binPositions)
{
    if (AllZero(gainsDb, kBandCount)) {
        for (int32_t k = 0; k < binCount; ++k)
            magnitudes[k] = 1.0;
        return;
    }
    BuildFirTarget(magnitudes, binCount, sampleRate, bandHz, gainsDb, binPositions);
    for (int32_t k = 0; k < binCount; ++k)
        magnitudes[k] = std::pow(10.0, magnitudes[k] / 20.0);
}

void SpreadRealSpectrum(double* values, int32_t binCount)
{
    // From the top down, so that no magnitude is overwritten before it moves.
    for (int32_t k = binCount - 1; k >= 1; --k) {
        values[2 * k - 1] = values[k];
        values[2 * k] = 0.0;
    }
    values[2 * binCount - 1] = values[2 * binCount - 3];
}

void CentreImpulseResponse(double* values, int32_t tapCount, double* scratch)
{
    const int32_t half = tapCount / 2;
    const size_t halfBytes = static_cast<size_t>(half) * sizeof(double);
    std::memcpy(scratch, values, halfBytes);
    std::memmove(values, values + 3 * half, halfBytes);
    std::memcpy(values + half, scratch, halfBytes);
    VecZero(values + tapCount, tapCount);
}

void DesignFirKernel(double* kernel, int32_t tapCount, double sampleRate, const double* bandHz,
                     const double* gainsDb, double* scratch, const FftSpec* plan, uint8_t* fftBuffer)
{
    // The upper half holds the bin positions while the target is built; the
    // spreading then writes every value of it.
    TargetMagnitudes(kernel, tapCount, sampleRate, bandHz, gainsDb, kernel + tapCount);
    SpreadRealSpectrum(kernel, tapCount);
    FftInvPackToRealInPlace(kernel, plan, fftBuffer);
    CentreImpulseResponse(kernel, tapCount, scratch);
    FftFwdRealToPackInPlace(kernel, plan, fftBuffer);
}

}  // namespace velmora::design
