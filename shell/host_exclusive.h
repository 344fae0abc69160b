#pragma once

#include "engine/exclusive.h"
#include "shell/qv_effect.h"

namespace velmora {

// The host's exclusive section as the engine sees it: opcode 131 to enter,
// 132 to leave. The host runs no Process in between.
class HostExclusive final : public ExclusiveBracket {
public:
    explicit HostExclusive(QVEffect& effect) : effect_(effect) {}
    void Enter() override { effect_.CallHost(opcode::kEnterExclusive, 0, 0); }
    void Leave() override { effect_.CallHost(opcode::kLeaveExclusive, 0, 0); }

private:
    QVEffect& effect_;
};

}  // namespace velmora
