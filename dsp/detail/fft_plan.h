#pragma once

#include <cstdint>

#include "dsp/fft.h"

namespace velmora {

// The real transform of N samples runs as a complex transform of M = N/2
// points (even samples as real parts, odd samples as imaginary parts) followed
// by the split into the real spectrum; the inverse runs the same steps
// backwards. The complex transform is a Stockham transform of radix 4 (a
// final radix-8 or radix-2 stage when log2 M is odd; at the 8-lane level
// radix 8 first and wherever it fits), ping-ponging between the scratch
// buffer and the destination, so N doubles of scratch suffice for every order
// up to 27.
struct FftSpec {
    uint32_t id;
    int order;
    int flag;
    int hint;
    int32_t length;      // N
    int32_t halfLength;  // M
    double fwdScale;
    double invScale;
    int bufferBytes;
    // e^(-2 pi i k p / M) for k = 1, 2, 3 and p < M/4, real and imaginary
    // parts apart; a later stage of length M/4^t reads every 4^t-th entry.
    const double* stageRe[3];
    const double* stageIm[3];
    // e^(-2 pi i k / N) for k = 0..M/2.
    const double* splitRe;
    const double* splitIm;
    void* block;
};

}  // namespace velmora
