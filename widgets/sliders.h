#pragma once

#include <cstdint>

#include "widgets/shared_picture.h"
#include "widgets/slider_base.h"

namespace velmora {

// The band slider: a knob from PNG 127 (two frames, alpha-blended) over the
// piece of the editor's background (bitmap 104) that lies behind the window.
// Reports WN_VALUECHANGED, WN_DRAG, WN_FOCUSLOST and SHIFT; a mouse move with
// only the left button down sets the knob to the pointer (paint-drag) while
// `armed`.
class SliderPngFx final : public SliderBase<SliderPngFx> {
public:
    // windowRect in the parent's client coordinates; its left and top are
    // also the point of bitmap 104 under the window's top-left corner.
    SliderPngFx(std::int32_t id, platform::WindowHandle parentWindow, const platform::Rect& windowRect,
                const platform::Rect& track, float minValue, float maxValue);
    ~SliderPngFx();

    void Redraw();

    static constexpr bool kBandSlider = true;
    static WindowClassUsage windowClass;

    platform::Rect windowRect{0, 0, 0, 0};
    // Cleared by the owner: the next mouse move outside a drag only sets it
    // back to 1 instead of paint-dragging.
    std::int32_t armed = 1;
    // Shared with every band slider; only ever drawn from.
    SharedPngPicture knobImage;

private:
    friend class SliderBase<SliderPngFx>;
    void CreateKnobSurface();
};

// The master-gain slider: knob bitmap 118 copied over track bitmap 119, the
// window fixed at (5, 31) in its parent and as large as bitmap 119.
class SliderFx final : public SliderBase<SliderFx> {
public:
    SliderFx(platform::WindowHandle parentWindow, const platform::Rect& track, float minValue, float maxValue);
    ~SliderFx();

    void Redraw();

    static constexpr bool kBandSlider = false;
    static constexpr platform::Point kPlacement{5, 31};
    static WindowClassUsage windowClass;

    MemorySurface knobSurface;

private:
    friend class SliderBase<SliderFx>;
    void CreateKnobSurface();
};

}  // namespace velmora
