/*
 * Delays a block in place by trading samples with a line carried between calls.
 */
#include "engine/delay_line.h"

#include <cstring>

namespace velmora {
namespace {

void MoveValues(double* dst, const double* src, int32_t count)
{
    if (count > 0)
        std::memmove(dst, src, static_cast<size_t>(count) * sizeof(double));
}

}  // namespace

void DelayThroughLine(double* x, int32_t n, double* line, int32_t length, double* scratch)
{
    if (length <= 0 || n <= 0)
        return;
    if (n >= length) {
        // The block's end is saved first, because the shift below overwrites it.
        MoveValues(scratch, x + (n - length), length);
        MoveValues(x + length, x, n - length);
        MoveValues(x, line, length);
        MoveValues(line, scratch, length);
        return;
    }
    // With n = 2 and length = 5, line abcde and block xy give ab out and leave cdexy.
    MoveValues(scratch, line, n);
    MoveValues(line, line + n, length - n);
    MoveValues(line + (length - n), x, n);
    MoveValues(x, scratch, n);
}

}  // namespace velmora
