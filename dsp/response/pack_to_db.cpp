#include "dsp/response/pack_to_db.h"

#include <cmath>

namespace velmora::response {

void PackToDb(double* buffer, int32_t length)
{
    if (length < 2)
        return;
    buffer[0] = 20.0 * std::log10(std::fabs(buffer[0]) + kLogFloor);
    // Bin k reads values 2k-1 and 2k, never below k: increasing k is safe in place.
    for (int32_t k = 1; k < length / 2; ++k) {
        const double re = buffer[2 * k - 1];
        const double im = buffer[2 * k];
        buffer[k] = 20.0 * std::log10(std::sqrt(re * re + im * im) + kLogFloor);
    }
}

}  // namespace velmora::response
