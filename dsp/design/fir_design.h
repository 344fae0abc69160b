#pragma once

// Frequency-sampling design of the linear-phase FIR equalizer. The 30 band
// gains become a target curve in dB over the N lowest bins of a 2N-point FFT,
// built from raised-cosine bumps on a logarithmic axis with a step of one
// ninth of an octave; the target becomes an N-tap kernel delayed by N/2.

#include <cstdint>

#include "dsp/bands.h"

namespace velmora {
struct FftSpec;
}

namespace velmora::design {

inline constexpr double kStepRatio = 1.080059738892;  // 2^(1/9)
inline constexpr double kReferenceHz = 1000.0;        // position 0
inline constexpr double kDcPosition = -50.0;          // position of bin 0

// Distance of a frequency from 1 kHz in steps of `stepRatio`.
double LogPosition(double hz, double stepRatio);
// Position of bin k of N bins spanning 0 .. fs/2 (bin k at k·fs/(2N)).
double BinPosition(int32_t bin, int32_t binCount, double sampleRate, double stepRatio);

// One bump of height g at f spanning one step on each side: dst gets all N
// values, zero outside the bump. A sample rate of 0 or less gives an empty bump.
void RaisedCosineBump(double* dst, int32_t binCount, double sampleRate, double centreHz, double stepRatio,
                      double gain);
// A low shelf: g below f, a raised-cosine fall over the next step, 0 above.
void RaisedCosineShelf(double* dst, int32_t binCount, double sampleRate, double edgeHz, double stepRatio,
                       double gain);
// The same shapes added into dst, visiting only the bins they can touch;
// the sum equals adding the full N-value forms.
void AddRaisedCosineBump(double* dst, int32_t binCount, double sampleRate, double centreHz, double stepRatio,
                         double gain);
void AddRaisedCosineShelf(double* dst, int32_t binCount, double sampleRate, double edgeHz, double stepRatio,
                          double gain);

// Target in dB over binCount bins: band 0 as a shelf up to bandHz[0]·B, every
// other band as three bumps at bandHz[i]·B^-1, bandHz[i], bandHz[i]·B; the
// exact sum of those shapes' accumulated forms. binPositions is scratch of
// binCount values, where every bin's position is computed once.
void BuildFirTarget(double* targetDb, int32_t binCount, double sampleRate, const double* bandHz, const double* gainsDb,
                    double* binPositions);

// The target's magnitudes, 10^(dB/20) for each of the binCount bins;
// binPositions is BuildFirTarget's scratch.
void TargetMagnitudes(double* magnitudes, int32_t binCount, double sampleRate, const double* bandHz,
                      const double* gainsDb, double* binPositions);
// N magnitudes in values[0..N) become, in place, the purely real packed
// spectrum of length 2N; the Nyquist value repeats the last magnitude.
void SpreadRealSpectrum(double* values, int32_t binCount);
// A zero-phase response of 2N values becomes N taps centred on tap N/2
// (tap n = h[(n − N/2) mod 2N]), followed by N zeros. scratch holds N/2 values.
void CentreImpulseResponse(double* values, int32_t tapCount, double* scratch);

// The whole design into kernel (2N values, the packed spectrum of the N-tap
// filter padded to 2N). plan is a real FFT of length 2N with the inverse
// scaled by 1/(2N); scratch holds N/2 values; nothing is allocated.
void DesignFirKernel(double* kernel, int32_t tapCount, double sampleRate, const double* bandHz,
                     const double* gainsDb, double* scratch, const FftSpec* plan, uint8_t* fftBuffer);

}  // namespace velmora::design
