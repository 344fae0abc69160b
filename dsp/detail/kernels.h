#pragma once

#include <cstdint>

#include "dsp/detail/fft_plan.h"

namespace velmora::detail {

// One order-2 section in transposed direct form II: taps b0, b1, b2, a1, a2
// (already divided by a0), delay s0, s1.
struct CascadeSection {
    const double* taps;
    double* delay;
};

// The fused cascade runs at most this many sections per pass over the block.
inline constexpr int32_t kCascadeMaxSections = 32;

// The operations that have one implementation per processor level. Arguments
// are already validated; lengths are positive.
struct Kernels {
    // The transforms below take plans of at least this many complex points
    // (N/2); shorter ones run on the portable level.
    int32_t fftMinHalfLength;
    // work: N doubles, 64-byte aligned.
    void (*fftForward)(const FftSpec& spec, const double* src, double* dst, double* work);
    void (*fftInverse)(const FftSpec& spec, const double* src, double* dst, double* work);
    // spectrum: N doubles of ping-pong space; dst: N/2 doubles.
    void (*fftOverlapSave)(const FftSpec& spec, const double* older, const double* newer, const double* kernel,
                           double* dst, double* spectrum, double* work);
    void (*packMul)(const double* src, double* srcDst, int32_t length);
    // count is 1..kCascadeMaxSections.
    void (*cascade)(double* srcDst, int32_t length, const CascadeSection* sections, int32_t count);
    // Front to back, so dst may also lie below an overlapping src.
    void (*copy)(const double* src, double* dst, int32_t length);
    void (*add)(const double* a, const double* b, double* dst, int32_t length);
    void (*addConst)(double value, const double* src, double* dst, int32_t length);
    void (*mulConst)(double value, const double* src, double* dst, int32_t length);
    double (*sum)(const double* src, int32_t length);
    void (*minMax)(const double* src, int32_t length, double* minimum, double* maximum);
    void (*finiteCopyMinMax)(const double* src, double* dst, int32_t length, double* minimum, double* maximum);
    bool (*finiteMinMax)(const double* src, int32_t length, double* minimum, double* maximum);
    void (*clamp)(double* srcDst, int32_t length, double level);
};

const Kernels& PortableKernels();
const Kernels& Sse2Kernels();
const Kernels& Avx2Kernels();
const Kernels& Avx512Kernels();
// The table of the active level.
const Kernels& ActiveKernels();

}  // namespace velmora::detail
