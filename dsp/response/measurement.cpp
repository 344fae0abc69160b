/*
 * Finds the response of filters by running a test signal through them from rest and turning its
 * spectrum into dB. One buffer holds in turn the time signal, the packed spectrum and the levels.
 * The two measurements differ in their starting signal: a unit impulse, or the kernel's own taps.
 */
#include "dsp/response/measurement.h"

#include "dsp/denormals.h"
#include "dsp/fft.h"
#include "dsp/iir.h"
#include "dsp/response/pack_to_db.h"
#include "dsp/vector_ops.h"

namespace velmora::response {

namespace {

int32_t DelayLineLength(const IirState* state)
{
    int32_t length = 0;
    // A failed query counts as 0 in the total, the save and the restore alike, so their offsets
    // agree.
    return IirGetDelayLineLength(state, &length) == kStsNoErr ? length : 0;
}

void SaveAndClear(IirState* const* states, int32_t count, double* saved)
{
    for (int32_t i = 0; i < count; ++i) {
        IirGetDelayLine(states[i], saved);
        // The lines are packed end to end without stored lengths, so Restore must walk the same
        // states in the same order.
        saved += DelayLineLength(states[i]);
        IirSetDelayLine(states[i], nullptr);
    }
}

void Restore(IirState* const* states, int32_t count, const double* saved)
{
    for (int32_t i = 0; i < count; ++i) {
        IirSetDelayLine(states[i], saved);
        saved += DelayLineLength(states[i]);
    }
}

}  // namespace

int32_t DelayLineTotal(IirState* const* states, int32_t count)
{
    int32_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += DelayLineLength(states[i]);
    return total;
}

void RunFromRestKeepingState(double* buffer, int32_t length, IirState* const* states, int32_t count, double* saved)
{
    // Without states the buffer stays as it is, so a lone unit impulse measures 0 dB in every bin.
    if (count <= 0)
        return;
    SaveAndClear(states, count, saved);
    IirFilterCascadeInPlace(buffer, length, states, count);
    Restore(states, count, saved);
}

void MeasureIirResponseDb(double* buffer, int32_t length, IirState* const* states, int32_t count, double* saved,
                          const FftSpec* plan, uint8_t* fftBuffer)
{
    // A decaying impulse response would otherwise run into the slow
    // denormal range on the window thread; Process runs the same filters
    // with denormals off.
    const ScopedDenormalsOff denormalsOff;
    VecZero(buffer, length);
    buffer[0] = 1.0;
    RunFromRestKeepingState(buffer, length, states, count, saved);
    FftFwdRealToPackInPlace(buffer, plan, fftBuffer);
    PackToDb(buffer, length);
}

void MeasureFirResponseDb(const double* kernel, int32_t firBlock, IirState* const* cuts, int32_t cutCount,
                          double* saved, const FftSpec* plan, uint8_t* fftBuffer, double* buffer)
{
    const ScopedDenormalsOff denormalsOff;
    FftInvPackToReal(kernel, buffer, plan, fftBuffer);
    // Filtering the taps multiplies the two responses; the zero padding behind the taps gives the
    // cuts room to ring out.
    RunFromRestKeepingState(buffer, firBlock, cuts, cutCount, saved);
    FftFwdRealToPackInPlace(buffer, plan, fftBuffer);
    PackToDb(buffer, firBlock);
}

}  // namespace velmora::response
