/*
 * Paints the two still background pictures, one for the whole editor and one for its display.
 * DrawEditorBase and DrawDisplayBase each create a surface, hand it to the helpers from back to
 * front and return it; the helpers share nothing but that surface, and later ones may cover what
 * earlier ones drew. Positions come partly from the layout constants and partly from fixed numbers
 * here, so a change of layout can need both. Scale lines get their rows from the same KnobRow or
 * PlotRow mapping as the ranges they mark, which keeps marks and values in step.
 */
#include "resources/draw/faces.h"

#include "resources/draw/layout.h"
#include "resources/draw/palette.h"

#include <cmath>
#include <string>

namespace velmora::art {

namespace {

using namespace palette;
using namespace layout;

// angle is in radians and turns the slot, which runs 2.6 pixels to either side of the centre, so
// adding π changes nothing. The shadow lies to the lower right and the highlight to the upper
// left, in keeping with light from the upper left.
void DrawScrew(Surface& s, double cx, double cy, double angle)
{
    cairo_t* cr = s.Cr();
    cairo_arc(cr, cx + 0.5, cy + 0.8, 3.6, 0, 2 * M_PI);
    SetColor(cr, Hex(0x000000), 0.45);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, 3.4, 0, 2 * M_PI);
    cairo_pattern_t* head = cairo_pattern_create_radial(cx - 1.2, cy - 1.2, 0.3, cx, cy, 3.6);
    cairo_pattern_add_color_stop_rgb(head, 0, 0.78, 0.80, 0.83);
    cairo_pattern_add_color_stop_rgb(head, 1, 0.30, 0.32, 0.35);
    cairo_set_source(cr, head);
    cairo_fill(cr);
    cairo_pattern_destroy(head);
    cairo_move_to(cr, cx - 2.6 * std::cos(angle), cy - 2.6 * std::sin(angle));
    cairo_line_to(cr, cx + 2.6 * std::cos(angle), cy + 2.6 * std::sin(angle));
    SetColor(cr, Hex(0x15171A), 0.9);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
}

// A rectangle sunk into the panel: dark upper-left edge, lit lower-right.
void DrawInset(Surface& s, int x0, int y0, int x1, int y1)
{
    // The lit lines start one pixel in, so the upper right and lower left corners stay dark.
    HLine(s, x0, x1, y0, kBezelDark);
    VLine(s, x0, y0, y1, kBezelDark);
    HLine(s, x0 + 1, x1, y1, kBezelLight, 0.8);
    VLine(s, x1, y0 + 1, y1, kBezelLight, 0.8);
}

void DrawLighting(Surface& s)
{
    cairo_t* cr = s.Cr();
    // White fades from 7 percent at the top to nothing at 45 percent of the height, then black
    // grows to 14 percent at the bottom. The paint covers the whole surface, so text or parts
    // drawn earlier would be tinted too.
    cairo_pattern_t* light = cairo_pattern_create_linear(0, 0, 0, s.Height());
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.07);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1, 0, 0, 0, 0.14);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
}

// The bands' centres, written the way a mixing desk prints them.
constexpr const char* kBandLabels[kBandCount] = {
    "25",  "31",  "40",  "50",  "63", "80", "100", "125", "160", "200",
    "250", "315", "400", "500", "630", "800", "1k", "1k2", "1k6", "2k",
    "2k5", "3k2", "4k",  "5k",  "6k3", "8k", "10k", "12k", "16k", "20k"};

void DrawTopBar(Surface& s)
{
    DrawScrew(s, 9, 10, 0.6);
    DrawScrew(s, 508, 10, 2.2);
    DrawText(s, "KORALIN", {Weight::Bold, 13.0}, 19, 15, Align::Left, kTextBright, 1.0, 0.6);
    // The width is measured with the same font and letter spacing as the text drawn above. If one
    // changes and the other does not, the two texts that follow shift out of place.
    const double logoEnd = 19 + TextWidth(s, "KORALIN", {Weight::Bold, 13.0}, 0.6);
    DrawText(s, "-6", {Weight::Bold, 13.0}, logoEnd + 1, 15, Align::Left, kAccent);
    DrawText(s, "30-BAND GRAPHIC EQUALIZER", {Weight::Regular, 7.0}, logoEnd + 20, 14.5,
             Align::Left, kText, 1.0, 0.9);
}

void DrawDisplayBezel(Surface& s)
{
    // The bezel lies one pixel outside the display: x0 and y0 are the last column and row before
    // it, x1 and y1 the first ones after it.
    const int x0 = kDisplay.x - 1;
    const int y0 = kDisplay.y - 1;
    const int x1 = kDisplay.x + kDisplayWidth;
    const int y1 = kDisplay.y + kDisplayHeight;
    FillRect(s, kDisplay.x, kDisplay.y, kDisplayWidth, kDisplayHeight, Hex(0x000000));
    DrawInset(s, x0, y0, x1, y1);
    HLine(s, x0 - 1, x1 + 1, y0 - 1, Hex(0x000000), 0.25);
}

// The labels sit in the rows below the lowest knob position (its cap ends
// at row 330), inside the slider windows, which show this picture behind
// their knobs.
void DrawBandLabel(Surface& s, const char* text, int centreColumn)
{
    constexpr double kBaseline = 339;
    // The width limit is one pixel below the slider pitch, as neighbouring labels are only a pitch
    // apart. The half pixel added below puts the text on the middle of the slot's pixel column.
    const Font font = FittedFont(s, text, {Weight::Bold, 8.5, true}, kBandSliderPitch - 1);
    DrawText(s, text, font, centreColumn + 0.5, kBaseline, Align::Centre, kLabel);
}

// Gives the editor column of a band's slot centre: the first slider's left edge, one pitch per
// band, then the knob's column inside its slider window.
int BandColumn(int band)
{
    return kBandSlider0.x + band * kBandSliderPitch + kBandKnobColumn;
}

// KnobRow counts within the slider window, so the window's top is added to get an editor row.
int BandRow(double db)
{
    return kBandSlider0.y + KnobRow(db, kBandRangeDb, kBandTrackTop, kBandTrackBottom);
}

void DrawSliderBank(Surface& s)
{
    const int left = kBandSlider0.x - 2;
    const int right = kBandSlider0.x + kBandCount * kBandSliderPitch + 3;
    const int top = kBandSlider0.y;
    // The recess starts inside the left and top edge lines and runs to the bottom of the picture,
    // so it has no lower edge line.
    FillBrushed(s, left + 1, top + 1, right - left - 1, s.Height() - top - 1, kMetalRecess, 0.04,
                0x51D3u);
    HLine(s, left, right, top, kBezelDark);
    VLine(s, left, top, s.Height() - 1, kBezelDark);
    VLine(s, right, top + 1, s.Height() - 1, kBezelLight, 0.7);

    const int topRow = BandRow(kBandRangeDb);
    const int bottomRow = BandRow(-kBandRangeDb);
    // Scale lines every 6 dB between the slots; 0 dB a little brighter.
    for (int step = -3; step <= 3; ++step) {
        const double db = 6.0 * step;
        const int row = BandRow(db);
        const double alpha = step == 0 ? 0.75 : (std::abs(step) == 3 ? 0.5 : 0.32);
        const Rgb ink = step == 0 ? kText : kTextDim;
        for (int band = 0; band < kBandCount; ++band) {
            const int cx = BandColumn(band);
            // Between two bands a scale line runs from 3 to 11 columns right of the slot centre.
            // The last band gets a short stub of 3 to 5 columns, matching the stub to the left of
            // band 0, so the scale ends evenly on both sides. Columns up to cx + 2 belong to the
            // slot and its lit edge.
            const int reach = band + 1 < kBandCount ? 11 : 5;
            HLine(s, cx + 3, cx + reach, row, ink, alpha);
            if (band == 0)
                HLine(s, cx - 5, cx - 3, row, ink, alpha);
        }
    }
    for (int band = 0; band < kBandCount; ++band) {
        const int cx = BandColumn(band);
        // The slot runs three rows past the knob's end positions at each end.
        const int y0 = topRow - 3;
        const int y1 = bottomRow + 3;
        VLine(s, cx - 1, y0, y1, kGroove);
        VLine(s, cx, y0, y1, kGrooveInner);
        VLine(s, cx + 1, y0, y1, kGroove);
        VLine(s, cx + 2, y0 + 1, y1, kBezelLight, 0.45);
        HLine(s, cx - 1, cx + 1, y1 + 1, kBezelLight, 0.45);
        DrawBandLabel(s, kBandLabels[band], cx);
    }
}

void DrawChannelColumn(Surface& s)
{
    DrawText(s, "CH", {Weight::Bold, 7.0}, 12, 193, Align::Centre, kLabel, 1.0, 0.5);
    for (int k = 0; k < 6; ++k) {
        // The offset of 11 leads from a pad's top to the row its number is centred on, and the
        // baseline lies three rows lower because text is placed by its baseline. Numbers start at
        // 1 while k starts at 0.
        const int centre = kChannelButton0.y + k * kChannelButtonPitch + 11;
        DrawText(s, std::to_string(k + 1), {Weight::Bold, 8.0}, 26.5, centre + 3, Align::Centre,
                 kText);
    }
    DrawScrew(s, 11, 331, 1.2);
}

// The cut switches show the response they give: a low cut rises from the
// left, a high cut falls to the right.
void DrawCutShape(Surface& s, int top, bool lowCut)
{
    cairo_t* cr = s.Cr();
    const double x0 = 494;
    const double x1 = 509;
    // y grows downwards, so the high level is the smaller number.
    const double high = top + 1.5;
    const double low = top + 6.5;
    if (lowCut) {
        // Each control point shares its height with the nearer end of the curve, so the slope
        // leaves and arrives level and joins the flat part without a kink. The slope takes 7 of
        // the 15 columns; the high cut below is the mirror image.
        cairo_move_to(cr, x0, low);
        cairo_curve_to(cr, x0 + 3, low, x0 + 4, high, x0 + 7, high);
        cairo_line_to(cr, x1, high);
    } else {
        cairo_move_to(cr, x0, high);
        cairo_line_to(cr, x1 - 7, high);
        cairo_curve_to(cr, x1 - 4, high, x1 - 3, low, x1, low);
    }
    SetColor(cr, kText);
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void DrawRightColumn(Surface& s)
{
    const int left = 487;
    const int top = kBandSlider0.y;
    // This fill replaces the metal and whatever else was painted there, so it has to come before
    // the captions and cut shapes.
    FillRect(s, left, top, s.Width() - left, s.Height() - top, kPanel);
    HLine(s, left, s.Width() - 1, top, kBezelDark);
    VLine(s, left, top, s.Height() - 1, kBezelDark);
    // Captions keep two pixels clear of the column's edges.
    const double inner = s.Width() - left - 1;
    const double cx = left + 1 + inner / 2;
    const double room = inner - 4;
    struct Caption {
        const char* text;
        double baseline;
    };
    for (const Caption c : {Caption{"curve", 198}, Caption{"link", 218}, Caption{"by pass", 316}}) {
        const Font font = FittedFont(s, c.text, {Weight::Regular, 8.5, true}, room);
        DrawText(s, c.text, font, cx, c.baseline, Align::Centre, kLabel);
    }
    // The curve levels lie 1.5 and 6.5 rows below the given top, so the low cut's shape ends half
    // a row above its switch and the high cut's one and a half.
    DrawCutShape(s, kLowCut.y - 7, true);
    DrawCutShape(s, kHighCut.y - 8, false);
}

}  // namespace

Surface DrawEditorBase(int width, int height)
{
    // Metal and lighting come first so that the light tints bare metal but not the lettering and
    // parts above it.
    Surface s(width, height);
    FillBrushed(s, 0, 0, width, height, kMetal, 0.05, 0xC0FFEEu);
    DrawLighting(s);
    DrawTopBar(s);
    DrawDisplayBezel(s);
    DrawSliderBank(s);
    DrawChannelColumn(s);
    DrawRightColumn(s);
    return s;
}

namespace {

// The axis is logarithmic, so equal ratios take equal widths: between 22 Hz and 22 kHz, 220 Hz
// falls a third of the way across. hz must be above zero, and values outside the range are not
// clamped.
double PlotX(double hz)
{
    const double decades = std::log10(kPlotHighHz / kPlotLowHz);
    return kPlotLeft + (kPlotRight - kPlotLeft) * std::log10(hz / kPlotLowHz) / decades;
}

// Rows grow downwards, so the gain is subtracted from the centre. With a range of 24 dB, +6 dB
// lies an eighth of the plot's height above the middle, and +24 dB on the top row.
int PlotRow(double db)
{
    const double centre = (kPlotTop + kPlotBottom) * 0.5;
    return static_cast<int>(std::lround(centre - db * (kPlotBottom - kPlotTop) / (2 * kPlotRangeDb)));
}

void DrawScreen(Surface& s)
{
    // The outer frame of the graph is restored from this picture on every
    // draw, so the bezel lives inside (18, 17)-(466, 141).
    FillRect(s, kPlotLeft - 2, kPlotTop - 2, kPlotRight - kPlotLeft + 4, kPlotBottom - kPlotTop + 4,
             kBezelDark);
    HLine(s, kPlotLeft - 1, kPlotRight + 1, kPlotBottom + 1, kBezelLight, 0.6);
    VLine(s, kPlotRight + 1, kPlotTop - 1, kPlotBottom + 1, kBezelLight, 0.6);
    // kPlotRight and kPlotBottom are themselves part of the plot, hence the extra one in width and
    // height.
    cairo_rectangle(s.Cr(), kPlotLeft, kPlotTop, kPlotRight - kPlotLeft + 1,
                    kPlotBottom - kPlotTop + 1);
    VerticalGradientFill(s.Cr(), kPlotTop, kPlotBottom + 1, kScreenTop, kScreenBottom);

    // Lines stand at 1 to 9 times each power of ten, and the range check drops those off the axis.
    // From 22 Hz to 22 kHz that leaves 30 Hz to 20 kHz, with 100, 1000 and 10000 as major lines.
    for (int decade = 10; decade <= 10000; decade *= 10) {
        for (int m = 1; m <= 9; ++m) {
            const double hz = static_cast<double>(decade * m);
            if (hz < kPlotLowHz || hz > kPlotHighHz)
                continue;
            const int col = static_cast<int>(std::lround(PlotX(hz)));
            const bool major = m == 1;
            VLine(s, col, kPlotTop + 1, kPlotBottom - 1, major ? kGridMajor : kGridMinor);
        }
    }
    // 0 dB has its own colour, ±12 dB are major lines, and ±6 and ±18 dB are minor ones. They are
    // drawn after the frequency lines and so cross over them.
    for (int step = -3; step <= 3; ++step) {
        const int row = PlotRow(6.0 * step);
        const Rgb ink = step == 0 ? kGridZero : (step % 2 == 0 ? kGridMajor : kGridMinor);
        HLine(s, kPlotLeft + 1, kPlotRight - 1, row, ink);
    }
    // The plot's edges are the axis ends: 22 Hz, 22 kHz, +24 dB, -24 dB.
    HLine(s, kPlotLeft, kPlotRight, kPlotTop, kGridMajor);
    HLine(s, kPlotLeft, kPlotRight, kPlotBottom, kGridMajor);
    VLine(s, kPlotLeft, kPlotTop, kPlotBottom, kGridMajor);
    VLine(s, kPlotRight, kPlotTop, kPlotBottom, kGridMajor);

    // The gain scale's numbers stand on plates of the screen's own colour
    // that interrupt the grid line, 0 dB included.
    const Font scale = {Weight::Bold, 8.0, true};
    for (int step = -3; step <= 3; ++step) {
        const int db = 6 * step;
        const int row = PlotRow(db);
        // A true minus sign (U+2212), as wide as the plus.
        const std::string text =
            db == 0 ? "0" : (db > 0 ? "+" : "\u2212") + std::to_string(std::abs(db));
        const double width = TextWidth(s, text, scale);
        // The plate covers nine rows centred on the grid line and leaves two columns on either
        // side of the text's rounded width. Its colour takes the gradient as 120 rows high: 60
        // rows below the top gives an even mix.
        FillRect(s, kPlotLeft + 1, row - 4, std::ceil(width) + 4, 9,
                 Mix(kScreenTop, kScreenBottom, (row - kPlotTop) / 120.0));
        DrawText(s, text, scale, kPlotLeft + 3, row + 3, Align::Left, kScreenText);
    }
}

void DrawFrequencyLabels(Surface& s)
{
    struct Label {
        double hz;
        const char* text;
    };
    constexpr Label kLabels[] = {{30, "30"},    {50, "50"},    {100, "100"}, {200, "200"},
                                 {500, "500"},  {1000, "1k"},  {2000, "2k"}, {5000, "5k"},
                                 {10000, "10k"}, {20000, "20k"}};
    for (const Label& label : kLabels) {
        // Rounding the same way as the grid lines and adding half a pixel centres each label on
        // its line's pixel column.
        const double col = std::round(PlotX(label.hz)) + 0.5;
        DrawText(s, label.text, {Weight::Regular, 8.0}, col, 14, Align::Centre, kLabel);
    }
}

// The master-gain read-out's window spans columns 0..21 of rows 19..26 and
// so reaches over the screen's left edge: the frame steps around a dark
// plate there, and the read-out reads on dark glass, clear of the grid.
void DrawGainReadoutPlate(Surface& s)
{
    constexpr int kLeft = 0;
    constexpr int kTop = 18;
    constexpr int kRight = 22;   // first column right of the plate
    constexpr int kBottom = 28;  // first row below it
    // The plate fills columns 0 to 21 and rows 18 to 27, with its lit edges just outside at column
    // 22 and row 28.
    FillRect(s, kLeft, kTop, kRight - kLeft, kBottom - kTop, kBezelDark);
    HLine(s, kLeft, kRight - 1, kBottom, kBezelLight, 0.6);
    VLine(s, kRight, kTop + 1, kBottom, kBezelLight, 0.6);
}

void DrawGainScale(Surface& s)
{
    DrawText(s, "GAIN", {Weight::Bold, 7.0}, 11, 13, Align::Centre, kLabel);
    for (int step = -2; step <= 2; ++step) {
        // The slider's own range and track ends are used here, so each mark lies level with the
        // knob's centre at that gain.
        const int row = kGainSlider.y + KnobRow(6.0 * step, kGainRangeDb, kGainTrackTop,
                                                kGainTrackBottom);
        const int length = step == 0 ? 3 : 2;
        HLine(s, 3 - length, 2, row, step == 0 ? kText : kTextDim);
    }
}

void DrawSwitchLabels(Surface& s)
{
    // The four captions share the first switch's centre line, which relies on the switches
    // standing in one column.
    const double cx = kFftSwitch.x + 8;
    const Font label = {Weight::Regular, 8.0};
    struct Caption {
        Place place;
        const char* text;
    };
    const Caption captions[] = {{kFftSwitch, "FFT"}, {kFillSwitch, "fill"}, {kSmSwitch, "Sm"},
                                {kReSwitch, "Re"}};
    for (const Caption& caption : captions) {
        const Font font = FittedFont(s, caption.text, label, s.Width() - kFftSwitch.x - 1);
        DrawText(s, caption.text, font, cx, caption.place.y + 17.5, Align::Centre, kLabel);
    }
    // A rule between the analyser pair and the curve pair.
    HLine(s, kFftSwitch.x, kFftSwitch.x + 15, 80, kBezelDark);
    HLine(s, kFftSwitch.x, kFftSwitch.x + 15, 81, kBezelLight, 0.6);
}

}  // namespace

Surface DrawDisplayBase(int width, int height)
{
    Surface s(width, height);
    // The plain ground comes first. The read-out's plate has to follow the screen, as it covers
    // part of the screen's left edge.
    FillRect(s, 0, 0, width, height, Hex(0x17191C));
    DrawScreen(s);
    DrawFrequencyLabels(s);
    DrawGainScale(s);
    DrawGainReadoutPlate(s);
    DrawSwitchLabels(s);
    return s;
}

}  // namespace velmora::art
