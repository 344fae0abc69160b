/*
 * Paints single frames of the editor's controls with cairo, in layers from back to front. The key
 * painters lay down a shared cap and then put a lamp, sign or text on it; the lamp, link, flat and
 * bypass keys move that content down one row when pressed or on. Nothing is kept between calls
 * except what stays in the surface's cairo context, so colour and line width have to be set before
 * each stroke. A cairo stroke or fill empties the path, which is why outline and body share one
 * through the preserving stroke.
 */
#include "resources/draw/controls.h"

#include "resources/draw/palette.h"

#include <algorithm>
#include <cmath>

namespace velmora::art {

namespace {

using namespace palette;

// A rounded key cap filling the rectangle, outline on its outermost pixels.
void DrawKeyCap(Surface& s, double x, double y, double w, double h, bool pressed)
{
    cairo_t* cr = s.Cr();
    // Half a pixel of inset puts the one-pixel stroke on whole pixels: for x = 0 and w = 20 the
    // path runs from 0.5 to 19.5 and the stroke covers columns 0 and 19.
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - 1, h - 1, 2.0);
    SetColor(cr, kKeyOutline);
    cairo_set_line_width(cr, 1.0);
    // The path is kept because the gradient fills the same shape. That fill reaches the middle of
    // the stroke, so it blends into the inner half of the outline.
    cairo_stroke_preserve(cr);
    if (pressed)
        VerticalGradientFill(cr, y, y + h, Hex(0x222428), Hex(0x34373C));
    else
        VerticalGradientFill(cr, y, y + h, kKeyTop, kKeyBottom);
    // The edge lines stop short of the rounded corners: a key 20 wide at x = 0 gets them from
    // column 2 to column 17.
    const int left = static_cast<int>(x) + 2;
    const int right = static_cast<int>(x + w) - 3;
    if (pressed) {
        HLine(s, left, right, static_cast<int>(y) + 1, Hex(0x000000), 0.45);
    } else {
        HLine(s, left, right, static_cast<int>(y) + 1, Hex(0x6A7079), 0.9);
        HLine(s, left, right, static_cast<int>(y + h) - 2, Hex(0x000000), 0.25);
    }
}

// A lamp window: dark glass when off, a glowing colour when on.
void DrawLamp(Surface& s, double x, double y, double w, double h, Rgb color, bool lit)
{
    cairo_t* cr = s.Cr();
    // This surround reaches one pixel beyond the window on each side. It has to come first, as the
    // window then covers its middle and leaves a glow or a dark rim.
    RoundedRectPath(cr, x - 1, y - 1, w + 2, h + 2, 1.5);
    if (lit)
        SetColor(cr, color, 0.45);
    else
        SetColor(cr, Hex(0x000000), 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, x, y, w, h);
    if (lit)
        VerticalGradientFill(cr, y, y + h, Mix(color, Hex(0xFFFFFF), 0.55), Lighter(color, 0.08));
    else
        VerticalGradientFill(cr, y, y + h, Lighter(kLedOff, 0.04), Lighter(kLedOff, -0.06));
}

// Strokes the current path and leaves it empty, so a caller that needs the shape twice must copy
// it first, as PaintLinkKey does. The round cap and join stay set in the context afterwards.
void StrokePath(cairo_t* cr, Rgb color, double alpha, double width)
{
    SetColor(cr, color, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

}  // namespace

// state indexes kLamps directly without a range check, so the caller has to pass 0 to 5. State 0
// skips the halo and the glow; state 5 gets a fainter halo and a darker core and rim than the
// other lit states.
void PaintChannelPad(Surface& frame, int state)
{
    const double w = frame.Width();
    const double h = frame.Height();
    // The pads stack with one shared row; that row is the same dark line at
    // the top and the bottom of every frame.
    HLine(frame, 0, frame.Width() - 1, 0, kKeyOutline);
    HLine(frame, 0, frame.Width() - 1, frame.Height() - 1, kKeyOutline);
    // The cap is inset by one pixel so that it does not cover the shared rows drawn just above.
    DrawKeyCap(frame, 1, 1, w - 2, h - 2, false);
    const Rgb lamp = kLamps[state];
    const bool lit = state != 0;
    cairo_t* cr = frame.Cr();
    const double lx = 5;
    const double ly = 5;
    const double lw = w - 10;
    const double lh = h - 10;
    if (lit) {
        RoundedRectPath(cr, lx - 2, ly - 2, lw + 4, lh + 4, 3.0);
        SetColor(cr, lamp, state == 5 ? 0.18 : 0.30);
        cairo_fill(cr);
    }
    // The dark well reaches half a pixel outside the lamp area and the window below stays half a
    // pixel inside it, which leaves a one-pixel dark rim.
    RoundedRectPath(cr, lx - 0.5, ly - 0.5, lw + 1, lh + 1, 2.0);
    SetColor(cr, Hex(0x050607));
    cairo_fill(cr);
    RoundedRectPath(cr, lx + 0.5, ly + 0.5, lw - 1, lh - 1, 1.5);
    if (lit) {
        // The inner circle sits one pixel above the centre, so the brightest spot is slightly
        // high. The outer radius of 0.7 widths about reaches the corners of a square window, which
        // lie 0.71 widths from the centre.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2 - 1, 0.5, w / 2, h / 2, lw * 0.7);
        const Rgb core = Lighter(lamp, state == 5 ? 0.06 : 0.30);
        const Rgb rim = Mix(lamp, Hex(0x000000), state == 5 ? 0.35 : 0.18);
        cairo_pattern_add_color_stop_rgb(glow, 0, core.r, core.g, core.b);
        cairo_pattern_add_color_stop_rgb(glow, 1, rim.r, rim.g, rim.b);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        // The context holds its own reference to its source pattern, so this drops just the one
        // created here.
        cairo_pattern_destroy(glow);
    } else {
        VerticalGradientFill(cr, ly, ly + lh, Hex(0x30343B), Hex(0x1E2126));
    }
    // A glass reflection over the upper half.
    cairo_rectangle(cr, lx + 1, ly + 1, lw - 2, 1);
    SetColor(cr, Hex(0xFFFFFF), lit ? 0.40 : 0.10);
    cairo_fill(cr);
}

void PaintLampKey(Surface& frame, bool on)
{
    const double w = frame.Width();
    const double h = frame.Height();
    DrawKeyCap(frame, 0, 0, w, h, on);
    // The bar is placed on whole pixels so its edges stay sharp: on a 20 × 14 key it is 11 × 3 at
    // column 5 and row 6, or row 7 when on.
    const double lampW = std::round(w * 0.55);
    const double lampH = h >= 13 ? 3 : 2;
    const double top = std::round((h - lampH) / 2) + (on ? 1 : 0);
    DrawLamp(frame, std::round((w - lampW) / 2), top, lampW, lampH, kAccent, on);
}

void PaintLinkKey(Surface& frame, bool on)
{
    const double w = frame.Width();
    const double h = frame.Height();
    DrawKeyCap(frame, 0, 0, w, h, on);
    const double shift = on ? 1 : 0;
    cairo_t* cr = frame.Cr();
    // Two chain links, drawn at 45 degrees around the face's centre.
    const double cx = w / 2;
    const double cy = 10 + shift;
    const Rgb ink = on ? kAccentGlow : kText;
    for (int link = 0; link < 2; ++link) {
        // The first link goes to the lower left and the second to the upper right, along the
        // links' own axis. Their centres are about 6.5 pixels apart and each is 8.4 long, so they
        // overlap by about 1.9 pixels.
        const double offset = link == 0 ? -2.3 : 2.3;
        cairo_save(cr);
        cairo_translate(cr, cx + offset, cy - offset);
        cairo_rotate(cr, -M_PI / 4);
        RoundedRectPath(cr, -4.2, -2.1, 8.4, 4.2, 2.1);
        // Restoring takes off the rotation and shift but keeps the path, which cairo does not save
        // with the rest of its state. The strokes below therefore work on the rotated shape in
        // plain frame coordinates.
        cairo_restore(cr);
        if (on) {
            cairo_save(cr);
            // The wide glow stroke uses up the path, so a copy is put back for the ink stroke that
            // goes over it. The copy belongs to this code and has to be destroyed.
            cairo_path_t* path = cairo_copy_path(cr);
            StrokePath(cr, kAccent, 0.35, 3.0);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
            cairo_restore(cr);
        }
        StrokePath(cr, ink, 1.0, 1.25);
    }
    DrawLamp(frame, std::round(w / 2 - 4), h - 5 + shift, 8, 2, kAccent, on);
}

void PaintFlatKey(Surface& frame, bool pressed)
{
    const double w = frame.Width();
    const double h = frame.Height();
    DrawKeyCap(frame, 0, 0, w, h, pressed);
    const double shift = pressed ? 1 : 0;
    cairo_t* cr = frame.Cr();
    // A level line with two end marks: the flat curve the key sets.
    cairo_move_to(cr, 4.5, 6.5 + shift);
    // y = 6.5 is the middle of pixel row 6, so the one-pixel line fills that row without blurring;
    // pressed, it fills row 7.
    cairo_line_to(cr, w - 4.5, 6.5 + shift);
    StrokePath(cr, pressed ? kAccentGlow : kText, 1.0, 1.0);
    DrawText(frame, "flat", {Weight::Bold, 7.0}, w / 2, 15 + shift, Align::Centre,
             pressed ? kAccentGlow : kTextBright);
}

void PaintBypassKey(Surface& frame, bool on)
{
    const double w = frame.Width();
    const double h = frame.Height();
    DrawKeyCap(frame, 0, 0, w, h, on);
    const double shift = on ? 1 : 0;
    cairo_t* cr = frame.Cr();
    const double cx = w / 2;
    const double cy = h / 2 + shift - 0.5;
    const Rgb ink = on ? Lighter(kWarning, 0.15) : kText;
    if (on) {
        cairo_arc(cr, cx, cy, 6.0, 0, 2 * M_PI);
        SetColor(cr, kWarning, 0.22);
        cairo_fill(cr);
    }
    // The power sign: an open ring with a bar through its gap.
    cairo_arc(cr, cx, cy + 0.5, 4.2, -M_PI / 2 + 0.75, 3 * M_PI / 2 - 0.75);
    // The arc leaves 0.75 radians open on each side of the top, a gap of about 86 degrees.
    // Stroking here empties the path, so the bar's stroke does not paint the ring a second time.
    StrokePath(cr, ink, 1.0, 1.4);
    cairo_move_to(cr, cx, cy - 4.8);
    cairo_line_to(cr, cx, cy - 0.2);
    StrokePath(cr, ink, 1.0, 1.4);
}

void PaintTabButton(Surface& frame, std::string_view label)
{
    const double w = frame.Width();
    const double h = frame.Height();
    cairo_t* cr = frame.Cr();
    // Square top corners run off the editor's edge; the bottom is rounded.
    cairo_new_path(cr);
    // The outline starts and ends on the top edge and is not closed, so the stroke draws no line
    // there; a fill closes the shape by itself.
    cairo_move_to(cr, 0.5, 0);
    cairo_line_to(cr, 0.5, h - 3.5);
    // Angles grow clockwise because y points down. Going back from π to π/2 turns the lower left
    // corner from (0.5, h - 3.5) to (3.5, h - 0.5).
    cairo_arc_negative(cr, 3.5, h - 3.5, 3.0, M_PI, M_PI / 2);
    cairo_line_to(cr, w - 3.5, h - 0.5);
    cairo_arc_negative(cr, w - 3.5, h - 3.5, 3.0, M_PI / 2, 0);
    cairo_line_to(cr, w - 0.5, 0);
    SetColor(cr, kKeyOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke_preserve(cr);
    VerticalGradientFill(cr, 0, h, Hex(0x2F3237), Hex(0x42464D));
    HLine(frame, 2, frame.Width() - 3, frame.Height() - 2, Hex(0x676D76), 0.6);
    DrawText(frame, label, {Weight::Bold, 7.5}, w / 2, 9.5, Align::Centre, kTextBright);
}

void PaintBandKnob(Surface& frame, bool marked)
{
    cairo_t* cr = frame.Cr();
    // The cap is 13 pixels wide: the slider draws the frame one pixel right
    // of its window's edge and cuts the frame's last column off.
    constexpr double kW = 13;
    // The cap covers rows 1 to 26 of the 28. Row 0 is left for the glow of a marked band, row 27
    // for that glow and the shadow.
    constexpr double kTop = 1;
    constexpr double kBottom = 27;
    // Soft shadow below and to the right.
    RoundedRectPath(cr, 1, kTop + 1, kW, kBottom - kTop, 2.5);
    SetColor(cr, Hex(0x000000), 0.45);
    cairo_fill(cr);
    if (marked) {
        RoundedRectPath(cr, -0.5, kTop - 1, kW + 1, kBottom - kTop + 2, 3.0);
        SetColor(cr, kAccent, 0.55);
        cairo_fill(cr);
    }
    RoundedRectPath(cr, 0.5, kTop + 0.5, kW - 1, kBottom - kTop - 1, 2.0);
    SetColor(cr, marked ? Hex(0x1C2040) : Hex(0x111214));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* body = cairo_pattern_create_linear(0, kTop, 0, kBottom);
    const Rgb top = marked ? Hex(0xB9C0FF) : Hex(0xD4D8DD);
    const Rgb middle = marked ? Hex(0x7D86E8) : Hex(0x9DA3AA);
    const Rgb bottom = marked ? Hex(0x4A52A8) : Hex(0x61676F);
    cairo_pattern_add_color_stop_rgb(body, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(body, 0.5, middle.r, middle.g, middle.b);
    cairo_pattern_add_color_stop_rgb(body, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    // Grip ridges above and below the centre line.
    for (int row : {5, 8, 20, 23}) {
        HLine(frame, 2, 10, row, Hex(0x000000), 0.35);
        HLine(frame, 2, 10, row + 1, Hex(0xFFFFFF), 0.35);
    }
    // The centre line marks the value: row 14 is the knob position.
    HLine(frame, 1, 11, 13, Hex(0x000000), 0.55);
    HLine(frame, 1, 11, 14, marked ? Hex(0xFFFFFF) : Hex(0xF6F7F9));
    HLine(frame, 1, 11, 15, Hex(0x000000), 0.55);
    // A highlight down the left side reads as a rounded cap.
    VLine(frame, 1, 3, 25, Hex(0xFFFFFF), 0.25);
}

void PaintGainKnob(Surface& knob)
{
    // The dark fill covers the whole knob and the gradient starts one pixel in, so a dark border
    // remains. Rows 2 and 3 below do not follow the height; row 3 is the middle of a knob seven
    // rows high.
    const int w = knob.Width();
    const int h = knob.Height();
    FillRect(knob, 0, 0, w, h, Hex(0x0E0F11));
    cairo_rectangle(knob.Cr(), 1, 1, w - 2, h - 2);
    VerticalGradientFill(knob.Cr(), 1, h - 1, Hex(0xD2D6DB), Hex(0x777D85));
    // Row 3 is the knob's centre row, the one its value is read at.
    HLine(knob, 1, w - 2, 3, Hex(0xFFFFFF));
    HLine(knob, 1, w - 2, 2, Hex(0x5E646C), 0.7);
}

void PaintGainTrack(Surface& track, int knobTop, int knobBottom)
{
    const int cx = track.Width() / 2;
    // Slot between the knob's end positions, two pixels of overshoot.
    const int top = knobTop - 2;
    // With knobTop 10 and knobBottom 90 the slot runs from row 8 to 92 and its end lines land on 7
    // and 93, so the track needs three rows beyond each end position.
    const int bottom = knobBottom + 2;
    VLine(track, cx - 1, top, bottom, kGroove);
    VLine(track, cx, top, bottom, kGrooveInner);
    VLine(track, cx + 1, top, bottom, kGroove);
    VLine(track, cx + 2, top + 1, bottom, kBezelLight, 0.5);
    HLine(track, cx - 1, cx + 1, top - 1, kBezelDark, 0.6);
    HLine(track, cx - 1, cx + 1, bottom + 1, kBezelLight, 0.5);
}

void PaintIcon(Surface& icon)
{
    // The width serves as the size in both directions, so the icon has to be square.
    const double size = icon.Width();
    cairo_t* cr = icon.Cr();
    const double r = size / 5;
    RoundedRectPath(cr, 0.5, 0.5, size - 1, size - 1, r);
    SetColor(cr, kKeyOutline);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke_preserve(cr);
    VerticalGradientFill(cr, 0, size, Hex(0x4A4E55), Hex(0x1F2125));
    // Five slider caps along a smiling curve, over their slots.
    const int bars = size >= 24 ? 5 : 3;
    const double margin = size * 0.2;
    const double span = size - 2 * margin;
    const double levels5[] = {0.74, 0.48, 0.34, 0.50, 0.78};
    const double levels3[] = {0.72, 0.30, 0.74};
    const double* levels = bars == 5 ? levels5 : levels3;
    const double slotTop = size * 0.2;
    const double slotBottom = size * 0.8;
    // The lower limits keep the caps visible in small icons. At size 32 the five caps are 4 high
    // and 3 wide, centred at columns 8, 12, 16, 20 and 24, which leaves one pixel between them.
    const double capH = std::max(2.0, std::round(size * 0.11));
    const double capW = std::max(3.0, std::round(span / bars * 0.9));
    for (int i = 0; i < bars; ++i) {
        const double x = std::round(margin + span * (i + 0.5) / bars);
        cairo_rectangle(cr, x - 0.5, slotTop, 1, slotBottom - slotTop);
        SetColor(cr, Hex(0x07080A));
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    // Slots, curve and caps take separate passes so that the curve lies over the slots and the
    // caps over the curve. Levels count up from the slot's bottom: at size 32, level 0.34 gives
    // 25.6 - 19.2 × 0.34, about 19.
    for (int i = 0; i < bars; ++i) {
        const double x = std::round(margin + span * (i + 0.5) / bars);
        const double y = slotBottom - (slotBottom - slotTop) * levels[i];
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    StrokePath(cr, kAccentGlow, 1.0, std::max(1.0, size / 14));
    for (int i = 0; i < bars; ++i) {
        const double x = std::round(margin + span * (i + 0.5) / bars);
        const double y = std::round(slotBottom - (slotBottom - slotTop) * levels[i]);
        RoundedRectPath(cr, x - capW / 2, y - capH / 2, capW, capH, 0.8);
        VerticalGradientFill(cr, y - capH / 2, y + capH / 2, Hex(0xE4E7EB), Hex(0x8C939B));
    }
}

}  // namespace velmora::art
