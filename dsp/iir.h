#pragma once

#include <cstdint>

#include "dsp/status.h"

namespace velmora {

// Either a cascade of biquad sections or one general IIR filter, fixed at
// creation; coefficients are stored divided by a0. Filtering is transposed
// direct form II with the delay line carried from call to call.
struct IirState;

// taps: 6 per section (b0, b1, b2, a0, a1, a2), section 0 first; delay line
// 2 values per section or null for silence.
int32_t BiquadInitAlloc(IirState** state, const double* taps, int32_t sections, const double* delayLine);
// taps: b0..bM then a0..aM; delay line M values or null for silence.
int32_t IirInitAlloc(IirState** state, const double* taps, int32_t order, const double* delayLine);
// Same tap layout as at creation; the delay line is kept.
int32_t IirSetTaps(const double* taps, IirState* state);
// The number of delay-line values IirGetDelayLine writes and IirSetDelayLine
// reads: 2 per biquad section, the order for a general filter.
int32_t IirGetDelayLineLength(const IirState* state, int32_t* length);
int32_t IirGetDelayLine(const IirState* state, double* dst);
int32_t IirSetDelayLine(IirState* state, const double* src);  // src null zeroes
int32_t IirFilterInPlace(double* srcDst, int32_t length, IirState* state);
// Runs the states in series over the block, states[0] first, with exactly the
// results of one IirFilterInPlace call per state. Each state is a general IIR
// of order 2 or a biquad cascade.
int32_t IirFilterCascadeInPlace(double* srcDst, int32_t length, IirState* const* states, int32_t count);
int32_t IirFree(IirState* state);

}  // namespace velmora
