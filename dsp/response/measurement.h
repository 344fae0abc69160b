#pragma once

// Measuring the magnitude response of running filters by an impulse and an
// FFT without disturbing them: every delay line a measurement touches is
// saved first and restored afterwards, so the audio those filters run on
// continues as if nothing had happened. Callers hold the host's exclusive
// section around a measurement of filters a running Process uses.

#include <cstdint>

namespace velmora {
struct FftSpec;
struct IirState;
}  // namespace velmora

namespace velmora::response {

// The biquad response is the FFT of an impulse response this long.
inline constexpr int32_t kImpulseLength = 16384;

// Sum of the delay-line lengths of the states: what `saved` must hold below.
int32_t DelayLineTotal(IirState* const* states, int32_t count);

// Runs the states in series over buffer, states[0] first, each starting from
// silence, and leaves every state's delay line as it was; saved holds
// DelayLineTotal values. One fused pass over all the states.
void RunFromRestKeepingState(double* buffer, int32_t length, IirState* const* states, int32_t count, double* saved);

// Levels in dB of bins 0 .. length/2 - 1 of the impulse response of the
// states, in buffer[0 .. length/2). plan is a real FFT of `length` points.
void MeasureIirResponseDb(double* buffer, int32_t length, IirState* const* states, int32_t count, double* saved,
                          const FftSpec* plan, uint8_t* fftBuffer);

// Levels in dB of bins 0 .. N - 1 of an FIR kernel (the packed spectrum of N
// taps padded to firBlock = 2N values) followed by the cut states, in
// buffer[0 .. N). plan is the kernel's FFT of firBlock points with its
// inverse scaled by 1/firBlock; buffer holds firBlock values.
void MeasureFirResponseDb(const double* kernel, int32_t firBlock, IirState* const* cuts, int32_t cutCount,
                          double* saved, const FftSpec* plan, uint8_t* fftBuffer, double* buffer);

}  // namespace velmora::response
