/*
 * Owns three graph data sets and refills the visible ones from ResponseCurves. Update passes each
 * computed line to the graph's SetCurveData, which copies the points; drawing is left to the
 * graph. The sets are created here but not placed in the graph's slots.
 */
#include "display/response_view.h"

namespace velmora {

namespace {

constexpr platform::Argb kTargetPen = 0xFF252AFE;
constexpr platform::Argb kTargetBrush = 0x787878FF;
constexpr platform::Argb kRealPen = 0xFFFF6600;
constexpr platform::Argb kRealBrush = 0x78FFA66A;
constexpr float kCurvePenWidth = 0.1f;

GraphDataSet* MakeSet(QVGraph& graph, std::int32_t count, const char* name, platform::Argb pen,
                      platform::Argb brush, std::int32_t flags)
{
    GraphDataSet* set = graph.CreateDataSet(count, name);
    set->penColor = pen;
    set->brushColor = brush;
    set->penWidth = kCurvePenWidth;
    set->flags = flags;
    // CreateDataSet made the pen and brush with default colours, so the new ones have to be handed
    // over.
    set->ApplyStyle();
    return set;
}

void Show(QVGraph& graph, GraphDataSet* set, const CurvePoints& points)
{
    graph.SetCurveData(set, points.count, points.x, points.y);
}

}  // namespace

ResponseView::ResponseView(QVGraph& graph) : graph_(graph)
{
    band = MakeSet(graph_, response::kStaircasePoints, "band", kTargetPen, kTargetBrush, GraphDataSet::kFillToZero);
    real = MakeSet(graph_, response::kGridPoints, "real", kRealPen, kRealBrush, GraphDataSet::kOutline);
    smooth = MakeSet(graph_, response::kTargetPoints, "smooth", kTargetPen, kTargetBrush, GraphDataSet::kOutline);
    // The other two sets start visible; this one waits until an owner shows it, which also saves
    // the measuring.
    real->visible = 0;
}

ResponseView::~ResponseView()
{
    QVGraph::FreeDataSet(band);
    QVGraph::FreeDataSet(smooth);
    QVGraph::FreeDataSet(real);
}

// A hidden curve keeps its old points, so call this again after making one visible. A channel out
// of range changes nothing.
void ResponseView::Update(ResponseCurves& curves, DisplayHost& host, int channel, const EqCurve& curve)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    EqualizerState& state = host.Equalizer();
    if (band->visible != 0)
        Show(graph_, band, curves.Band(curve));
    if (smooth->visible != 0)
        Show(graph_, smooth, curves.Smooth(curve));
    // The given curve plays no part here, and measuring may rebuild the response grid in curves.
    if (real->visible != 0)
        Show(graph_, real, curves.Real(state, channel, host.Bracket()));
}

// Passing no y keeps the levels already stored, closing points included, until the next Update of
// a visible curve.
void ResponseView::TakeGridX(const ResponseCurves& curves)
{
    graph_.SetCurveData(real, response::kGridPoints, curves.responseGrid.x, nullptr);
}

}  // namespace velmora
