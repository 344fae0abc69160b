#pragma once

#include <cstdint>

namespace velmora {

// Sets flush-to-zero and denormals-are-zero for the current thread for the
// lifetime of the object and restores the previous mode afterwards, so that
// decaying filter tails never fall into the slow denormal range.
class ScopedDenormalsOff {
public:
    ScopedDenormalsOff();
    ~ScopedDenormalsOff();
    ScopedDenormalsOff(const ScopedDenormalsOff&) = delete;
    ScopedDenormalsOff& operator=(const ScopedDenormalsOff&) = delete;

private:
    uint32_t previousMode_;
};

}  // namespace velmora
