/*
 * The constructor does all the drawing and Save just stores the finished window. Scale and legend
 * are painted on the window's back buffer first, because the graph takes what lies under the plot
 * as its background; then each curve gets a data set and the graph draws them. PlotX and PlotY
 * place the grid with the same limits that are handed to the graph, so lines and curves must keep
 * sharing them. The destructor releases the graph and its sets first and the canvas system last.
 */
#include "host/cli/fit_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "display/graph/qv_graph.h"
#include "host/cli/tool_module.h"
#include "widgets/module.h"
#include "widgets/platform/picture_file.h"

namespace velmora::host::cli {

using namespace platform;

namespace {

constexpr Rect kWindowRect{0, 0, 640, 360};
constexpr Rect kPlotRect{52, 52, 624, 328};
constexpr std::uint32_t kWindowStyle = ws::Popup | ws::Visible;
constexpr double kLowHz = 20.0;
constexpr double kHighHz = 20000.0;
constexpr float kDbStep = 6.0f;
constexpr float kDbReach = 48.0f;
constexpr int kTextPx = 12;

constexpr ColorRef kBackground = MakeColorRef(24, 26, 30);
constexpr ColorRef kGridLine = MakeColorRef(58, 62, 70);
constexpr ColorRef kZeroLine = MakeColorRef(110, 116, 128);
constexpr ColorRef kLabel = MakeColorRef(190, 196, 206);

// The pen holds alpha, red, green and blue from the top byte down.
struct CurveStyle {
    const char* name;
    Argb pen;
};
// Measured, target, equalizer, corrected: the equalizer in the display's own
// orange, the result brightest.
constexpr CurveStyle kStyles[QVGraph::kSlots] = {
    {"measured", 0xFF9AA0AA}, {"target", 0xFF43C46B}, {"equalizer", 0xFFFF6600}, {"corrected", 0xFF7FD4FF}};

// Paired by index with kGridHzText, so a line added here needs its label there.
const double kGridHz[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000};
const char* const kGridHzText[] = {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"};

std::int32_t PlotX(double hz)
{
    // Equal ratios take equal widths: 200 Hz is one of three decades, so t is 1/3 and x is 52 +
    // 190 = 242. The -1 keeps 20 kHz on column 623, the last one inside the plot.
    const double t = std::log10(hz / kLowHz) / std::log10(kHighHz / kLowHz);
    return kPlotRect.left + static_cast<std::int32_t>(std::lround(t * (kPlotRect.right - kPlotRect.left - 1)));
}

std::int32_t PlotY(float db, float lowDb, float highDb)
{
    // Rows grow downwards, so highDb lands on the top row. With a scale of +-12 dB, 0 dB gives t =
    // 0.5 and row 52 + 138 = 190. The limits must differ, which RangeOf ensures.
    const float t = (highDb - db) / (highDb - lowDb);
    return kPlotRect.top +
           static_cast<std::int32_t>(std::lround(t * static_cast<float>(kPlotRect.bottom - kPlotRect.top - 1)));
}

void Line(SurfaceHandle surface, ColorRef colour, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    PenHandle pen = NewPen(ps::Solid, 1, colour);
    const PenHandle previous = Select(surface, pen);
    MovePenTo(surface, x0, y0);
    DrawLineTo(surface, x1, y1);
    // The previous pen goes back first, so the surface is not left holding a deleted one.
    Select(surface, previous);
    Delete(pen);
}

// The scale spans every curve, in whole steps of 6 dB, at least +-12 dB.
void RangeOf(const FitCurves& curves, float* lowDb, float* highDb)
{
    // These starting values also keep the range from being empty. A lowest level of -13.2 dB is
    // -2.2 steps, which floor takes to -3, or -18 dB. A peak of 50 dB would give 54, but the reach
    // holds the scale at 48.
    double low = -12.0;
    double high = 12.0;
    for (const std::vector<double>* values :
         {&curves.measuredDb, &curves.targetDb, &curves.equalizerDb, &curves.correctedDb})
        for (double db : *values) {
            low = std::min(low, db);
            high = std::max(high, db);
        }
    *lowDb = std::max(-kDbReach, kDbStep * std::floor(static_cast<float>(low) / kDbStep));
    *highDb = std::min(kDbReach, kDbStep * std::ceil(static_cast<float>(high) / kDbStep));
}

}  // namespace

FitPicture::FitPicture(const FitCurves& curves, const std::string& title) : title_(title)
{
    SetModuleInstance(ToolModule());
    canvasToken_ = StartCanvasSystem();
    window_ = std::make_unique<BaseWnd>(0, kBackground, kWindowStyle, nullptr, kWindowRect.left, kWindowRect.top,
                                        kWindowRect.right, kWindowRect.bottom);
    FontSpec spec;
    spec.height = -kTextPx;
    spec.face = "Arial";
    font_ = NewFont(spec);
    RangeOf(curves, &lowDb_, &highDb_);
    const SurfaceHandle surface = window_->backBuffer.surface();
    // Without a surface nothing is drawn and graph_ stays null, which the destructor allows for.
    if (surface == nullptr)
        return;
    DrawScale(surface);
    DrawLegend(surface);
    // The graph keeps what lies under the plot now as its background.
    graph_ = std::make_unique<QVGraph>(kPlotRect, kPlotRect, surface, static_cast<float>(kLowHz),
                                       static_cast<float>(kHighHz), lowDb_, highDb_);
    std::vector<double> x;
    for (double hz : curves.gridHz)
        x.push_back(std::log10(hz));
    // Same order as kStyles, since slot picks the name, the colour and the values together.
    const std::vector<double>* values[QVGraph::kSlots] = {&curves.measuredDb, &curves.targetDb, &curves.equalizerDb,
                                                          &curves.correctedDb};
    // One count serves all four curves, so each must have as many values as the grid.
    const auto count = static_cast<std::int32_t>(x.size());
    for (int slot = 0; slot < QVGraph::kSlots; ++slot) {
        GraphDataSet* set = graph_->CreateDataSet(count, kStyles[slot].name);
        set->penColor = kStyles[slot].pen;
        set->flags = GraphDataSet::kOutline;
        set->ApplyStyle();
        graph_->SetCurveData(set, count, x.data(), values[slot]->data());
        graph_->sets[slot] = set;
    }
    graph_->Draw(0);
    Invalidate(window_->window, nullptr, false);
    UpdateNow(window_->window);
}

FitPicture::~FitPicture()
{
    if (graph_ != nullptr)
        for (GraphDataSet*& set : graph_->sets) {
            // Sets are freed and their slots cleared before the graph goes, so its own destruction
            // finds no freed set.
            QVGraph::FreeDataSet(set);
            set = nullptr;
        }
    // Reset by hand, because members are otherwise destroyed after this body, when the canvas
    // system has already stopped.
    graph_.reset();
    window_.reset();
    if (font_ != nullptr)
        Delete(font_);
    StopCanvasSystem(canvasToken_);
}

bool FitPicture::Save(const std::string& path)
{
    return window_->window != nullptr && SaveWindowPicture(window_->window, path.c_str());
}

void FitPicture::DrawText(SurfaceHandle surface, const char* text, Rect rect, unsigned format, ColorRef colour) const
{
    const FontHandle previous = Select(surface, font_);
    SetTextColour(surface, colour);
    SetBackgroundMode(surface, bk::Transparent);
    DrawTextIn(surface, text, -1, &rect, format | dt::SingleLine | dt::NoClip);
    Select(surface, previous);
}

void FitPicture::DrawScale(SurfaceHandle surface) const
{
    char text[16];
    // Steps of 6 dB are exact in float, so the test for 0 is reliable; the small slack keeps the
    // line at highDb_ itself.
    for (float db = lowDb_; db <= highDb_ + 0.01f; db += kDbStep) {
        const std::int32_t y = PlotY(db, lowDb_, highDb_);
        Line(surface, db == 0.0f ? kZeroLine : kGridLine, kPlotRect.left, y, kPlotRect.right, y);
        std::snprintf(text, sizeof text, "%+.0f", static_cast<double>(db));
        DrawText(surface, db == 0.0f ? "0 dB" : text, Rect{0, y - 8, kPlotRect.left - 6, y + 8},
                 dt::Right | dt::VCenter, kLabel);
    }
    for (size_t k = 0; k < std::size(kGridHz); ++k) {
        const std::int32_t x = PlotX(kGridHz[k]);
        Line(surface, kGridLine, x, kPlotRect.top, x, kPlotRect.bottom);
        DrawText(surface, kGridHzText[k], Rect{x - 20, kPlotRect.bottom + 4, x + 20, kPlotRect.bottom + 20},
                 dt::Center | dt::Top, kLabel);
    }
}

void FitPicture::DrawLegend(SurfaceHandle surface) const
{
    DrawText(surface, title_.c_str(), Rect{kPlotRect.left, 6, kPlotRect.right, 22}, dt::Left | dt::Top, kLabel);
    std::int32_t x = kPlotRect.left;
    for (const CurveStyle& style : kStyles) {
        // Unpacks the pen and drops its alpha: 0xFFFF6600 becomes red 255, green 102, blue 0.
        const ColorRef colour =
            MakeColorRef(static_cast<std::uint8_t>(style.pen >> 16), static_cast<std::uint8_t>(style.pen >> 8),
                         static_cast<std::uint8_t>(style.pen));
        // Two one-pixel lines, one below the other, make a thicker sample.
        for (std::int32_t row = 0; row < 2; ++row)
            Line(surface, colour, x, 34 + row, x + 18, 34 + row);
        DrawText(surface, style.name, Rect{x + 24, 27, x + 120, 43}, dt::Left | dt::VCenter, kLabel);
        x += 110;
    }
}

}  // namespace velmora::host::cli
