/*
 * Builds plans for real Fourier transforms of 2^order samples and runs forward, inverse and
 * overlap-save transforms on them. FftInitAlloc puts the plan and its twiddle tables in one heap
 * block and stamps an id, which the later calls check before they use the plan. The four transform
 * entry points all go through Transform, which works orders 0 to 2 out directly and passes longer
 * ones, with aligned scratch, to a kernel table chosen by length. The transforms only read the
 * plan, and their scratch comes from the caller or a temporary allocation.
 */
#include "dsp/fft.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "dsp/detail/fft_plan.h"
#include "dsp/detail/kernels.h"

namespace velmora {
namespace {

constexpr uint32_t kFftSpecId = 0x46465452;  // "RTFF"
// At order 27 the scratch takes 2^27 * 8 + 64 = 1073741888 bytes, which still fits the int
// bufferBytes; order 28 would need more than 2^31.
constexpr int kOrderMax = 27;
constexpr int kAlignment = 64;

// Rounds up to the next multiple of 64, so 100 becomes 128 and 128 stays. This can skip up to 63
// bytes, which is why each block aligned here is sized with kAlignment bytes to spare.
double* AlignUp(void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<double*>((address + kAlignment - 1) & ~uintptr_t{kAlignment - 1});
}

// e^(-2 pi i k / n), reduced to the first octant so that the values at
// multiples of n/8 are as exact as the sine and cosine allow (and at
// multiples of n/4 exactly 0 and +-1).
void Twiddle(int64_t k, int64_t n, double& re, double& im)
{
    // For k = 3, n = 8 the quadrant is 12 / 8 = 1 and r is 4, so the angle is pi/4 and c = s =
    // 0.707. Case 1 then gives cr = -0.707, ci = 0.707, and the result is -0.707 - 0.707i.
    k %= n;
    const int64_t quadrant = 4 * k / n;
    const int64_t r = 4 * k - quadrant * n;  // angle within the quadrant: (pi/2) r / n
    const double halfPi = 1.5707963267948966;
    double c, s;
    // Past the middle of the quadrant the complementary angle is used with sine and cosine
    // swapped, so the library functions only see angles from 0 to pi/4.
    if (2 * r <= n) {
        const double angle = halfPi * static_cast<double>(r) / static_cast<double>(n);
        c = std::cos(angle);
        s = std::sin(angle);
    } else {
        const double angle = halfPi * static_cast<double>(n - r) / static_cast<double>(n);
        c = std::sin(angle);
        s = std::cos(angle);
    }
    double cr, ci;
    // Each quadrant multiplies c + i s by another factor of i, which only swaps and negates the
    // parts and so adds no rounding.
    switch (quadrant) {
    case 0:
        cr = c, ci = s;
        break;
    case 1:
        cr = -s, ci = c;
        break;
    case 2:
        cr = -c, ci = -s;
        break;
    default:
        cr = s, ci = -c;
        break;
    }
    re = cr;
    // The switch built e^(+i angle); negating the imaginary part gives the negative exponent of
    // the forward transform.
    im = -ci;
}

bool ValidSpec(const FftSpec* spec)
{
    return spec->id == kFftSpecId;
}

// Transforms of 1, 2 and 4 samples, written out.
void ForwardTiny(const FftSpec& spec, const double* src, double* dst)
{
    // Each branch loads its inputs before it stores a result, so src and dst may be the same
    // array. With scale 1, the samples 1, 2, 3, 4 give 10, -2, 2, -2, packed as X0, Re X1, Im X1,
    // X2.
    const double s = spec.fwdScale;
    if (spec.length == 1) {
        dst[0] = s * src[0];
    } else if (spec.length == 2) {
        const double x0 = src[0], x1 = src[1];
        dst[0] = s * (x0 + x1);
        dst[1] = s * (x0 - x1);
    } else {
        const double x0 = src[0], x1 = src[1], x2 = src[2], x3 = src[3];
        dst[0] = s * ((x0 + x2) + (x1 + x3));
        dst[1] = s * (x0 - x2);
        dst[2] = s * (x3 - x1);
        dst[3] = s * ((x0 + x2) - (x1 + x3));
    }
}

void InverseTiny(const FftSpec& spec, const double* src, double* dst)
{
    // The bin X1 stands for its conjugate X3 as well, hence the factors of 2. With scale 1, the
    // packed 10, -2, 2, -2 gives 4, 8, 12, 16, which is N times the samples 1, 2, 3, 4.
    const double s = spec.invScale;
    if (spec.length == 1) {
        dst[0] = s * src[0];
    } else if (spec.length == 2) {
        const double x0 = src[0], x1 = src[1];
        dst[0] = s * (x0 + x1);
        dst[1] = s * (x0 - x1);
    } else {
        const double x0 = src[0], re1 = src[1], im1 = src[2], x2 = src[3];
        dst[0] = s * ((x0 + x2) + 2.0 * re1);
        dst[1] = s * ((x0 - x2) - 2.0 * im1);
        dst[2] = s * ((x0 + x2) - 2.0 * re1);
        dst[3] = s * ((x0 - x2) + 2.0 * im1);
    }
}

const detail::Kernels& KernelsForLength(const FftSpec& spec)
{
    // Shorter transforms leave the vector levels too little to work on.
    const detail::Kernels& active = detail::ActiveKernels();
    return spec.halfLength >= active.fftMinHalfLength ? active : detail::PortableKernels();
}

enum class Direction { kForward, kInverse };

int32_t Transform(Direction direction, const double* src, double* dst, const FftSpec* spec, uint8_t* buffer)
{
    // The null test has to come before ValidSpec, which reads through the pointer.
    if (src == nullptr || dst == nullptr || spec == nullptr)
        return kStsNullPtrErr;
    if (!ValidSpec(spec))
        return kStsContextMatchErr;
    // Zero scratch bytes marks orders 0 to 2, which have no twiddle entries; the buffer argument
    // is ignored for them.
    if (spec->bufferBytes == 0) {
        if (direction == Direction::kForward)
            ForwardTiny(*spec, src, dst);
        else
            InverseTiny(*spec, src, dst);
        return kStsNoErr;
    }
    void* temporary = nullptr;
    if (buffer == nullptr) {
        temporary = std::malloc(static_cast<size_t>(spec->bufferBytes));
        if (temporary == nullptr)
            return kStsMemAllocErr;
        buffer = static_cast<uint8_t*>(temporary);
    }
    // A caller's buffer must hold the full bufferBytes, since aligning it may use up part of the
    // slack.
    double* work = AlignUp(buffer);
    const detail::Kernels& kernels = KernelsForLength(*spec);
    if (direction == Direction::kForward)
        kernels.fftForward(*spec, src, dst, work);
    else
        kernels.fftInverse(*spec, src, dst, work);
    // temporary is still null when the caller supplied the buffer, and freeing null does nothing.
    std::free(temporary);
    return kStsNoErr;
}

}  // namespace

// On success the caller owns the plan and releases it with FftFree. Once spec itself is known to
// be non-null, every failure leaves *spec null.
int32_t FftInitAlloc(FftSpec** spec, int order, int flag, int hint)
{
    if (spec == nullptr)
        return kStsNullPtrErr;
    *spec = nullptr;
    if (order < 0 || order > kOrderMax)
        return kStsFftOrderErr;
    // Comparing whole values rather than testing bits also rejects combinations such as 1 | 2.
    if (flag != kFftDivFwdByN && flag != kFftDivInvByN && flag != kFftDivBySqrtN && flag != kFftNoDivide)
        return kStsFftFlagErr;

    const int64_t length = int64_t{1} << order;
    const int64_t half = length / 2;
    // The complex stages' table (three rows of M/4) and the split table (M/2+1).
    const int64_t stageEntries = order >= 3 ? half / 4 : 0;
    // Order 3 has N = 8 and M = 4, so one stage entry per row and three split entries: 6 * 1 + 2 *
    // 3 = 12 doubles, or 96 bytes of tables.
    const int64_t splitEntries = order >= 3 ? half / 2 + 1 : 0;
    const uint64_t tableBytes = static_cast<uint64_t>(6 * stageEntries + 2 * splitEntries) * sizeof(double);
    const uint64_t totalBytes = sizeof(FftSpec) + kAlignment + tableBytes;
    if (totalBytes > SIZE_MAX)
        return kStsMemAllocErr;
    void* block = std::malloc(static_cast<size_t>(totalBytes));
    if (block == nullptr)
        return kStsMemAllocErr;

    FftSpec* s = static_cast<FftSpec*>(block);
    std::memset(s, 0, sizeof(FftSpec));
    s->order = order;
    s->flag = flag;
    s->hint = hint;
    s->length = static_cast<int32_t>(length);
    s->halfLength = static_cast<int32_t>(half);
    const double n = static_cast<double>(length);
    // A forward and an inverse transform without scaling multiply the data by N. The first three
    // flags make the two scales multiply to 1/N, for N = 16 as 1/16 and 1 or as 1/4 and 1/4; with
    // kFftNoDivide the factor N remains.
    s->fwdScale = flag == kFftDivFwdByN ? 1.0 / n : flag == kFftDivBySqrtN ? 1.0 / std::sqrt(n) : 1.0;
    s->invScale = flag == kFftDivInvByN ? 1.0 / n : flag == kFftDivBySqrtN ? 1.0 / std::sqrt(n) : 1.0;
    // The complex transform works on N doubles of scratch.
    s->bufferBytes = order >= 3 ? static_cast<int>(length * static_cast<int64_t>(sizeof(double)) + kAlignment) : 0;

    // The tables follow the plan in the same block: real and imaginary rows for k = 1, 2, 3 in
    // turn, then the two split rows.
    double* table = AlignUp(static_cast<uint8_t*>(block) + sizeof(FftSpec));
    for (int k = 0; k < 3; ++k) {
        double* re = table + (2 * k) * stageEntries;
        double* im = re + stageEntries;
        // The largest index is 3 * (M/4 - 1), still below M, so the three rows cover less than one
        // full turn.
        for (int64_t p = 0; p < stageEntries; ++p)
            Twiddle((k + 1) * p, half, re[p], im[p]);
        s->stageRe[k] = re;
        s->stageIm[k] = im;
    }
    double* splitRe = table + 6 * stageEntries;
    double* splitIm = splitRe + splitEntries;
    for (int64_t k = 0; k < splitEntries; ++k)
        Twiddle(k, length, splitRe[k], splitIm[k]);
    s->splitRe = splitRe;
    s->splitIm = splitIm;
    s->block = block;
    // The id is set only after the scales and tables are filled in; until here the memset has kept
    // it 0, which ValidSpec rejects.
    s->id = kFftSpecId;
    *spec = s;
    return kStsNoErr;
}

int32_t FftGetBufSize(const FftSpec* spec, int* sizeBytes)
{
    if (spec == nullptr || sizeBytes == nullptr)
        return kStsNullPtrErr;
    if (!ValidSpec(spec))
        return kStsContextMatchErr;
    *sizeBytes = spec->bufferBytes;
    return kStsNoErr;
}

int32_t FftFree(FftSpec* spec)
{
    if (spec == nullptr)
        return kStsNullPtrErr;
    if (!ValidSpec(spec))
        return kStsContextMatchErr;
    spec->id = 0;
    // block is the address of the plan itself, so this one call releases the plan and its tables,
    // and spec dangles afterwards.
    std::free(spec->block);
    return kStsNoErr;
}

int32_t FftFwdRealToPack(const double* src, double* dst, const FftSpec* spec, uint8_t* buffer)
{
    return Transform(Direction::kForward, src, dst, spec, buffer);
}

int32_t FftFwdRealToPackInPlace(double* srcDst, const FftSpec* spec, uint8_t* buffer)
{
    return Transform(Direction::kForward, srcDst, srcDst, spec, buffer);
}

int32_t FftInvPackToReal(const double* src, double* dst, const FftSpec* spec, uint8_t* buffer)
{
    return Transform(Direction::kInverse, src, dst, spec, buffer);
}

int32_t FftInvPackToRealInPlace(double* srcDst, const FftSpec* spec, uint8_t* buffer)
{
    return Transform(Direction::kInverse, srcDst, srcDst, spec, buffer);
}

int32_t FftOverlapSaveStep(const double* older, const double* newer, const double* kernel, double* dst,
                           double* spectrum, const FftSpec* spec, uint8_t* buffer)
{
    if (older == nullptr || newer == nullptr || kernel == nullptr || dst == nullptr || spectrum == nullptr ||
        spec == nullptr)
        return kStsNullPtrErr;
    if (!ValidSpec(spec))
        return kStsContextMatchErr;
    const int32_t half = spec->halfLength;
    // For N = 1 half is 0: nothing is taken from older, and one value is read from newer and one
    // written to dst. That is why the second part is counted as length - half and not as half.
    if (spec->bufferBytes == 0) {
        // The tiny transforms, one after the other.
        std::memcpy(spectrum, older, static_cast<size_t>(half) * sizeof(double));
        std::memcpy(spectrum + half, newer, static_cast<size_t>(spec->length - half) * sizeof(double));
        ForwardTiny(*spec, spectrum, spectrum);
        // kernel is already a packed spectrum, not a list of filter taps. The product carries both
        // the forward and the inverse scale of the plan.
        detail::PortableKernels().packMul(kernel, spectrum, spec->length);
        InverseTiny(*spec, spectrum, spectrum);
        // Only the second half is kept, because the circular convolution wraps around into the
        // first. The window was copied into spectrum beforehand, so dst may be newer.
        std::memcpy(dst, spectrum + half, static_cast<size_t>(spec->length - half) * sizeof(double));
        return kStsNoErr;
    }
    void* temporary = nullptr;
    if (buffer == nullptr) {
        temporary = std::malloc(static_cast<size_t>(spec->bufferBytes));
        if (temporary == nullptr)
            return kStsMemAllocErr;
        buffer = static_cast<uint8_t*>(temporary);
    }
    KernelsForLength(*spec).fftOverlapSave(*spec, older, newer, kernel, dst, spectrum, AlignUp(buffer));
    std::free(temporary);
    return kStsNoErr;
}

// Works without a plan, so the length may be any positive number. The active level is used
// directly, without the minimum length that the transforms apply.
int32_t PackMulInPlace(const double* src, double* srcDst, int32_t length)
{
    if (src == nullptr || srcDst == nullptr)
        return kStsNullPtrErr;
    if (length <= 0)
        return kStsSizeErr;
    detail::ActiveKernels().packMul(src, srcDst, length);
    return kStsNoErr;
}

}  // namespace velmora
