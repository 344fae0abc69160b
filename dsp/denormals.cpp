#include "dsp/denormals.h"

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace velmora {
namespace {

#if defined(__SSE2__)
// MXCSR bits: flush-to-zero (15) and denormals-are-zero (6).
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
#endif

}  // namespace

ScopedDenormalsOff::ScopedDenormalsOff()
{
#if defined(__SSE2__)
    previousMode_ = _mm_getcsr();
    _mm_setcsr(previousMode_ | kFlushToZero | kDenormalsAreZero);
#else
    previousMode_ = 0;
#endif
}

ScopedDenormalsOff::~ScopedDenormalsOff()
{
#if defined(__SSE2__)
    // Only the two modes go back; exception flags raised meanwhile stay.
    constexpr uint32_t modes = kFlushToZero | kDenormalsAreZero;
    _mm_setcsr((_mm_getcsr() & ~modes) | (previousMode_ & modes));
#endif
}

}  // namespace velmora
