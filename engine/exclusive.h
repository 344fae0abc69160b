#pragma once

namespace velmora {

// The host's exclusive section: between Enter and Leave the host runs no
// Process, so coefficients, kernels and buffers that Process uses may change.
class ExclusiveBracket {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;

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
