#pragma once

// The numeric kernel: vector operations on doubles, the real FFT with its
// packed spectrum, IIR filter states and the denormal guard.
#include "dsp/denormals.h"
#include "dsp/fft.h"
#include "dsp/iir.h"
#include "dsp/status.h"
#include "dsp/vector_ops.h"
