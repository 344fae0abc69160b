/*
 * Folds nested sections of one thread into a single pair of host calls, and copies curves under
 * the editor-side lock.
 */
#include "shell/host_exclusive.h"

#include "shell/plugin.h"

namespace velmora {

void HostExclusive::Enter()
{
    if (HeldByThisThread()) {
        ++depth_;
        return;
    }
    effect_.CallHost(opcode::kEnterExclusive, 0, 0);
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
}

void HostExclusive::Leave()
{
    if (!HeldByThisThread())
        return;
    // Enter, Enter, Leave takes the depth through 1, 2, 1; only the second Leave reaches the host.
    if (--depth_ > 0)
        return;
    // Given up before 132: the next holder may be on another thread.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    effect_.CallHost(opcode::kLeaveExclusive, 0, 0);
}

EqCurve HostExclusive::DesignCurve(const ChannelState& channel)
{
    const EditorSeam::Access held = effect_.editor->Lock();
    return channel.curve;
}

bool HostExclusive::HeldByThisThread() const
{
    // Relaxed order is enough: only this thread ever stores its own id.
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace velmora
