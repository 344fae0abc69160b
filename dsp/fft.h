#pragma once

#include <cstdint>

#include "dsp/status.h"

namespace velmora {

// Real FFT of N = 2^order samples (order 0..27). The spectrum is packed into N
// values: X0, Re X1, Im X1, ..., Re X(N/2-1), Im X(N/2-1), X(N/2).
struct FftSpec;

// Scaling flags: exactly one of them per plan.
inline constexpr int kFftDivFwdByN = 1, kFftDivInvByN = 2, kFftDivBySqrtN = 4, kFftNoDivide = 8;

// The plan owns its twiddle tables; the hint is stored only.
int32_t FftInitAlloc(FftSpec** spec, int order, int flag, int hint);
// Scratch bytes a transform on this plan needs, 64 bytes of alignment slack
// included; 0 when it needs none. A transform handed a null buffer allocates
// and frees a temporary one itself.
int32_t FftGetBufSize(const FftSpec* spec, int* sizeBytes);
int32_t FftFree(FftSpec* spec);
// src and dst may be the same array.
int32_t FftFwdRealToPack(const double* src, double* dst, const FftSpec* spec, uint8_t* buffer);
int32_t FftFwdRealToPackInPlace(double* srcDst, const FftSpec* spec, uint8_t* buffer);
int32_t FftInvPackToReal(const double* src, double* dst, const FftSpec* spec, uint8_t* buffer);
int32_t FftInvPackToRealInPlace(double* srcDst, const FftSpec* spec, uint8_t* buffer);
// srcDst = src x srcDst in the packed layout; an odd length has no final real value.
int32_t PackMulInPlace(const double* src, double* srcDst, int32_t length);
// One step of overlap-save convolution on a plan of N samples: the window is
// N/2 older samples followed by N/2 newer ones (two separate arrays); its
// forward transform times kernel (packed, as PackMulInPlace multiplies) is
// transformed back, and the second half of the result goes to dst (N/2
// values). The numbers of FftFwdRealToPack, PackMulInPlace and
// FftInvPackToReal on the whole window, to rounding, without their passes
// over the packed spectrum. spectrum: N doubles of work space, left
// undefined; dst overlaps neither it nor the window, except that it may be
// newer itself (the window is read before dst is written).
int32_t FftOverlapSaveStep(const double* older, const double* newer, const double* kernel, double* dst,
                           double* spectrum, const FftSpec* spec, uint8_t* buffer);

}  // namespace velmora
