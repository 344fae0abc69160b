#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace velmora::host {

// The host's 131/132 bracket: a re-entrant lock. Entering waits for a running
// Process to finish; the host holds the same lock around every Process call.
// Nesting from one thread is allowed; a release by a thread that does not
// hold the section is ignored rather than breaking the lock.
class ExclusiveSection {
public:
    void Enter();
    void Leave();
    // How deep the calling thread holds the section (0 when it does not).
    int Depth() const;

private:
    std::recursive_mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // touched only by the owner
};

}  // namespace velmora::host
