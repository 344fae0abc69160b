#pragma once

#include <cstdint>

namespace velmora {

// Delays the block x of n samples by `length` samples through `line`, which
// holds the last `length` samples of earlier blocks, oldest first. scratch
// holds `length` values. A length of 0 changes nothing.
void DelayThroughLine(double* x, int32_t n, double* line, int32_t length, double* scratch);

}  // namespace velmora
