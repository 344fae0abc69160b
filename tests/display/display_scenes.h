#pragma once

// The display in the states its golden pictures show, built on whichever
// window system the program runs over and captured with `capture`.

#include <vector>

#include "tests/widgets/gallery/gallery.h"

namespace velmora::testing {

// "display_flat": a flat curve with the smooth and measured lines.
// "display_strong": a strong curve with bars, the smooth and the measured
// line, biquad algorithm with both cut filters.
// "display_sine": the analyser, filled, on a 1 kHz sine at half scale.
// "display_pink": the analyser on pink noise with the smooth line.
// Needs the canvas system running and the widget test set-up done.
std::vector<gallery::Page> RenderDisplayScenes(const gallery::Capture& capture);

}  // namespace velmora::testing
