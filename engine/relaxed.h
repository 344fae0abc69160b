#pragma once

#include <atomic>

namespace velmora {

// A setting that Process reads while another thread may write it outside the
// host's exclusive section (mute, master gain, the cut and channel-bypass
// switches). A relaxed atomic: no ordering is needed, since each block takes
// whatever value is current, but the access is no data race. Reads and
// writes look like those of the plain value.
template <typename T>
class Relaxed {
public:
    static_assert(std::atomic<T>::is_always_lock_free, "Process must never take a lock");

    constexpr Relaxed(T value = T{}) noexcept : value_(value) {}
    Relaxed(const Relaxed& other) noexcept : value_(other.Load()) {}
    Relaxed& operator=(const Relaxed& other) noexcept
    {
        Store(other.Load());
        return *this;
    }
    Relaxed& operator=(T value) noexcept
    {
        Store(value);
        return *this;
    }
    operator T() const noexcept { return Load(); }

    T Load() const noexcept { return value_.load(std::memory_order_relaxed); }
    void Store(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> value_;
};

}  // namespace velmora
