/*
 * Checks the arguments of vector operations, then does the work through the active kernel table,
 * the C library or a plain loop. Null pointers are tested before the length, and an error returns
 * before anything is written, so outputs keep their old contents. A length counts elements, and 0
 * is an error rather than an empty success.
 */
#include "dsp/vector_ops.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "dsp/detail/kernels.h"

namespace velmora {
namespace {

const detail::Kernels& K()
{
    return detail::ActiveKernels();
}

// The C library's copy of a few kilobytes runs several times slower than
// plain vector loads and stores on some processors, and these copies run
// several times per channel and block; only a move upwards into an
// overlapping range needs it.
void Copy(const double* src, double* dst, int32_t length)
{
    // Compared as integers, since ordering pointers into unrelated arrays is unspecified. Copying
    // 8 doubles from p to p + 1 starts inside the source, where an ascending copy could overwrite
    // elements not yet read. Equal addresses and downward moves go to the kernel.
    const uintptr_t from = reinterpret_cast<uintptr_t>(src), to = reinterpret_cast<uintptr_t>(dst);
    if (to > from && to < from + static_cast<size_t>(length) * sizeof(double))
        std::memmove(dst, src, static_cast<size_t>(length) * sizeof(double));
    else
        K().copy(src, dst, length);
}

}  // namespace

int32_t VecCopy(const double* src, double* dst, int32_t length)
{
    if (src == nullptr || dst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    Copy(src, dst, length);
    return kStsNoErr;
}

int32_t VecAdd(const double* a, const double* b, double* dst, int32_t length)
{
    if (a == nullptr || b == nullptr || dst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    K().add(a, b, dst, length);
    return kStsNoErr;
}

int32_t VecAddInPlace(const double* src, double* srcDst, int32_t length)
{
    if (src == nullptr || srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // srcDst is both first operand and destination, so an add kernel must accept a destination
    // equal to an input.
    K().add(srcDst, src, srcDst, length);
    return kStsNoErr;
}

int32_t VecAddConstInPlace(double value, double* srcDst, int32_t length)
{
    if (srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // Skipping also keeps an element of -0.0, which adding 0 would turn into +0.0. A NaN value
    // differs from 0 and reaches the kernel.
    if (value != 0.0)
        K().addConst(value, srcDst, srcDst, length);
    return kStsNoErr;
}

int32_t VecMulConst(const double* src, double value, double* dst, int32_t length)
{
    if (src == nullptr || dst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    const size_t bytes = static_cast<size_t>(length) * sizeof(double);
    // Multiplying by 0 would leave NaN for NaN and infinite elements; clearing the bytes gives
    // +0.0 throughout. A value of -0.0 compares equal and takes this branch too.
    if (value == 0.0)
        std::memset(dst, 0, bytes);
    else if (value == 1.0)
        Copy(src, dst, length);
    else
        K().mulConst(value, src, dst, length);
    return kStsNoErr;
}

int32_t VecMulConstInPlace(double value, double* srcDst, int32_t length)
{
    if (srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // A factor of 1 changes nothing, so the array is not touched at all.
    if (value == 0.0)
        std::memset(srcDst, 0, static_cast<size_t>(length) * sizeof(double));
    else if (value != 1.0)
        K().mulConst(value, srcDst, srcDst, length);
    return kStsNoErr;
}

int32_t VecLnInPlace(double* srcDst, int32_t length)
{
    if (srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    int32_t status = kStsNoErr;
    // A warning does not stop the loop: -1, 0, 1 becomes NaN, -inf, 0 and returns kStsLnNegArg,
    // because the negative element came first.
    for (int32_t i = 0; i < length; ++i) {
        const double v = srcDst[i];
        // -0.0 compares equal to 0 and becomes -inf as well.
        if (v == 0.0) {
            srcDst[i] = -std::numeric_limits<double>::infinity();
            if (status == kStsNoErr)
                status = kStsLnZeroArg;
        } else if (v < 0.0) {
            srcDst[i] = std::numeric_limits<double>::quiet_NaN();
            if (status == kStsNoErr)
                status = kStsLnNegArg;
        } else {
            // NaN fails both tests above, so it arrives here and stays NaN without a warning.
            srcDst[i] = std::log(v);
        }
    }
    return status;
}

int32_t VecSum(const double* src, int32_t length, double* sum)
{
    if (src == nullptr || sum == nullptr)
        return kStsNullPtrErr;
    // An empty vector is refused rather than summed to 0, so the caller must check the status
    // before using the sum.
    if (length <= 0)
        return kStsSizeErr;
    *sum = K().sum(src, length);
    return kStsNoErr;
}

int32_t VecMinMax(const double* src, int32_t length, double* minimum, double* maximum)
{
    if (src == nullptr || minimum == nullptr || maximum == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    K().minMax(src, length, minimum, maximum);
    return kStsNoErr;
}

int32_t VecCopyFiniteMinMax(const double* src, double* dst, int32_t length, double* minimum, double* maximum)
{
    if (src == nullptr || dst == nullptr || minimum == nullptr || maximum == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // Replaced elements count as 0 in the extremes: 5, NaN, 3 is stored as 5, 0, 3 with minimum 0
    // and maximum 5.
    K().finiteCopyMinMax(src, dst, length, minimum, maximum);
    return kStsNoErr;
}

int32_t VecMinMaxAllFinite(const double* src, int32_t length, double* minimum, double* maximum, bool* allFinite)
{
    if (src == nullptr || minimum == nullptr || maximum == nullptr || allFinite == nullptr)
        return kStsNullPtrErr;
    // On an error *allFinite is not written, so it must not be read as an answer unless the status
    // is kStsNoErr.
    if (length <= 0)
        return kStsSizeErr;
    *allFinite = K().finiteMinMax(src, length, minimum, maximum);
    return kStsNoErr;
}

int32_t VecClampInPlace(double* srcDst, int32_t length, double level)
{
    if (srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // Level 0 is accepted and brings every element except NaN to zero.
    if (level < 0.0)
        return kStsBadLevelErr;
    K().clamp(srcDst, length, level);
    return kStsNoErr;
}

int32_t VecZero(double* dst, int32_t length)
{
    if (dst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    // All-zero bytes are the double 0.0.
    std::memset(dst, 0, static_cast<size_t>(length) * sizeof(double));
    return kStsNoErr;
}

int32_t VecSetInt32(int32_t value, int32_t* dst, int32_t length)
{
    if (dst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    for (int32_t i = 0; i < length; ++i)
        dst[i] = value;
    return kStsNoErr;
}

}  // namespace velmora
