#pragma once

#include "engine/channel_state.h"

namespace velmora {

// The host's exclusive section: between Enter and Leave the host runs no
// Process, so coefficients, kernels and buffers that Process uses may change.
class ExclusiveBracket {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    // The curve a design inside the section reads, once per channel. An
    // owner whose curves other threads edit meanwhile copies it under its
    // own lock.
    virtual EqCurve DesignCurve(const ChannelState& channel) { return channel.curve; }

protected:
    ~ExclusiveBracket() = default;
};

class ScopedExclusive {
public:
    explicit ScopedExclusive(ExclusiveBracket& bracket) : bracket_(bracket) { bracket_.Enter(); }
    ~ScopedExclusive() { bracket_.Leave(); }
    ScopedExclusive(const ScopedExclusive&) = delete;
    ScopedExclusive& operator=(const ScopedExclusive&) = delete;

private:
    ExclusiveBracket& bracket_;
};

}  // namespace velmora
