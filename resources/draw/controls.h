#pragma once

#include "resources/draw/surface.h"

#include <string_view>

// Painters for one frame of each control. Each paints over a frame-sized
// surface that already holds the background the control sits on.
namespace velmora::art {

// state: 0 unlit, 1 cyan, 2 yellow, 3 green, 4 red, 5 dark red.
void PaintChannelPad(Surface& frame, int state);
// A key with a lamp bar: the curve, cut and display switches.
void PaintLampKey(Surface& frame, bool on);
void PaintLinkKey(Surface& frame, bool on);
void PaintFlatKey(Surface& frame, bool pressed);
void PaintBypassKey(Surface& frame, bool on);
// The load and save buttons hang from the top edge of the editor.
void PaintTabButton(Surface& frame, std::string_view label);

// The band slider's cap on a transparent 15 × 28 frame; its centre row 14
// is the knob position. "marked" is the look of a band in a selection.
void PaintBandKnob(Surface& frame, bool marked);
void PaintGainKnob(Surface& knob);
// The master-gain slot over the display's background; knobTop and
// knobBottom are the rows the knob centre runs between.
void PaintGainTrack(Surface& track, int knobTop, int knobBottom);

void PaintIcon(Surface& icon);

}  // namespace velmora::art
