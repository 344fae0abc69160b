#pragma once

#include <cstdint>

#include "dsp/status.h"

namespace velmora {

// dst = src; the two may overlap in any way.
int32_t VecCopy(const double* src, double* dst, int32_t length);
int32_t VecAdd(const double* a, const double* b, double* dst, int32_t length);
int32_t VecAddInPlace(const double* src, double* srcDst, int32_t length);
// value 0 leaves srcDst untouched.
int32_t VecAddConstInPlace(double value, double* srcDst, int32_t length);
// value 1 copies, value 0 zero-fills (NaN and infinite elements included).
int32_t VecMulConst(const double* src, double value, double* dst, int32_t length);
int32_t VecMulConstInPlace(double value, double* srcDst, int32_t length);
// Zero becomes -inf (warning kStsLnZeroArg), a negative element a quiet NaN
// (kStsLnNegArg); the first one met decides the warning.
int32_t VecLnInPlace(double* srcDst, int32_t length);
int32_t VecSum(const double* src, int32_t length, double* sum);
int32_t VecMinMax(const double* src, int32_t length, double* minimum, double* maximum);
// dst = src with every NaN and infinite element made 0, and the smallest and
// largest element of dst: one pass where a copy and VecMinMax take two.
// src and dst are the same array or do not overlap.
int32_t VecCopyFiniteMinMax(const double* src, double* dst, int32_t length, double* minimum, double* maximum);
// The smallest and largest element, and in *allFinite whether no element is
// NaN or infinite (the extremes mean nothing otherwise); reads src only.
int32_t VecMinMaxAllFinite(const double* src, int32_t length, double* minimum, double* maximum, bool* allFinite);
// Limits every element to [-level, +level]; NaN stays NaN.
int32_t VecClampInPlace(double* srcDst, int32_t length, double level);
int32_t VecZero(double* dst, int32_t length);
int32_t VecSetInt32(int32_t value, int32_t* dst, int32_t length);

}  // namespace velmora
