#pragma once

#include <cstdint>

#include "widgets/platform/types.h"

namespace velmora {

// Base of the drawable objects: an area of a drawing surface with a kind and
// a state. The operations are in slot order, the destructor first.
class QVObject {
public:
    QVObject(std::int32_t kindIn, const platform::Rect& rectIn, std::int32_t stateIn)
        : kind(kindIn), rect(rectIn), state(stateIn)
    {
    }
    QVObject(const QVObject&) = delete;
    QVObject& operator=(const QVObject&) = delete;

    virtual ~QVObject() = default;
    virtual std::int32_t GetKind() const { return kind; }
    virtual platform::Rect GetRect() const { return rect; }
    virtual std::int32_t GetState() const { return state; }
    // Left and top inclusive, right and bottom exclusive.
    virtual bool HitTest(std::int32_t x, std::int32_t y) const { return platform::Contains(rect, {x, y}); }
    virtual std::int32_t Reserved5(std::int32_t, std::int32_t) { return 0; }
    virtual std::int32_t Reserved6(std::int32_t, std::int32_t) { return 0; }
    // n is ignored; callers pass 0.
    virtual void Draw(std::int32_t) {}

    std::int32_t kind;
    platform::Rect rect;
    std::int32_t state;
};

}  // namespace velmora
