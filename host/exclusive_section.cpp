/*
 * Counts nested entries under a recursive mutex and records the owning thread, clearing it before
 * the last unlock, so that Leave can check ownership without locking.
 */
#include "host/exclusive_section.h"

namespace velmora::host {

void ExclusiveSection::Enter()
{
    mutex_.lock();
    if (depth_++ == 0)
        owner_ = std::this_thread::get_id();
}

void ExclusiveSection::Leave()
{
    if (owner_.load() != std::this_thread::get_id())
        return;
    if (--depth_ == 0)
        owner_ = std::thread::id{};
    mutex_.unlock();
}

int ExclusiveSection::Depth() const
{
    return owner_.load() == std::this_thread::get_id() ? depth_ : 0;
}

}  // namespace velmora::host
