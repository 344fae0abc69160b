#pragma once

#include <atomic>
#include <thread>

#include "engine/exclusive.h"

namespace velmora {

class PlugIn;

// The host's exclusive section as the engine sees it: opcode 131 to enter,
// 132 to leave; the host runs no Process in between. Routines that open a
// section call designs that open their own, and the host's behaviour on
// nesting is unknown, so only the outermost Enter and Leave of a thread
// reach the host. Another thread's 131 waits in the host until this
// thread's outermost 132, so the depth is only ever touched by the thread
// that holds the section.
//
// A design inside the section reads each curve under the editor-side lock,
// since the window's thread and the host's edit curves under it.
class HostExclusive final : public ExclusiveBracket {
public:
    explicit HostExclusive(PlugIn& effect) : effect_(effect) {}
    void Enter() override;
    void Leave() override;
    EqCurve DesignCurve(const ChannelState& channel) override;

private:
    bool HeldByThisThread() const;

    PlugIn& effect_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
};

}  // namespace velmora
