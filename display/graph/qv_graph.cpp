/*
 * Draws up to four polylines over a saved background, turning log-frequency and dB points into
 * pixels of the target surface. An owner creates a data set, sets its flags, loads points through
 * SetCurveData and puts the set in a slot; Draw then fills and strokes from the stored points.
 * Fills go through the canvas's world transform, outlines through the same mapping worked out by
 * hand. The owner keeps the sets and frees them with FreeDataSet.
 */
#include "display/graph/qv_graph.h"

#include <cmath>

namespace velmora {

using namespace platform;

namespace {
constexpr const char* kUnnamed = "UNNAMED_SET";
}

void GraphDataSet::ApplyStyle()
{
    SetPenColour(pen, penColor);
    SetPenWidth(pen, kOutlineWidthPx);
    SetBrushColour(brush, brushColor);
}

// xLow must be above 0 for the logarithm and xHigh must differ from xLow, since ScaleX divides by
// their distance in decades.
QVGraph::QVGraph(const Rect& outer, const Rect& plotRect, SurfaceHandle target, float xLow, float xHigh,
                 float yLow, float yHigh)
    : QVObject(kKind, plotRect, 1),
      yMin(yLow),
      yMax(yHigh),
      targetSurface(target),
      outerRect(outer),
      xMin(static_cast<float>(std::log10(xLow))),
      xMax(static_cast<float>(std::log10(xHigh)))
{
    // Whatever the target shows under outerRect now becomes the permanent background, so it has to
    // be painted before the graph is made.
    snapshotSurface.CreateLike(targetSurface, WidthOf(outerRect), HeightOf(outerRect));
    CopyPixels(snapshotSurface.surface(), 0, 0, WidthOf(outerRect), HeightOf(outerRect), targetSurface,
               outerRect.left, outerRect.top);
}

QVGraph::~QVGraph()
{
    snapshotSurface.Release();
}

void QVGraph::Draw(std::int32_t)
{
    // Restoring the background first erases the curves of the previous call; without it they would
    // pile up.
    CopyPixels(targetSurface, outerRect.left, outerRect.top, WidthOf(outerRect), HeightOf(outerRect),
               snapshotSurface.surface(), 0, 0);
    CanvasHandle canvas = NewCanvas(targetSurface);
    SetAntiAlias(canvas, true);
    for (GraphDataSet* set : sets) {
        if (set == nullptr || set->visible == 0)
            continue;
        // The fill comes before the outline so that a set's line lies on top of its own area. The
        // transform is set again for each fill because stroking the set before may have reset it.
        if ((set->flags & (GraphDataSet::kFillToZero | GraphDataSet::kFillToBottom)) != 0) {
            UseWorldTransform(canvas);
            FillPolygon(canvas, set->brush, set->points.get(), set->pointTotal);
        }
        if ((set->flags & GraphDataSet::kOutline) != 0)
            StrokeInDevicePixels(canvas, *set);
    }
    DeleteCanvas(canvas);
}

float QVGraph::ScaleX() const
{
    return static_cast<float>(rect.right - rect.left) / (xMax - xMin);
}

float QVGraph::ScaleY() const
{
    // Negative because dB grows upwards and pixel rows grow downwards.
    return -static_cast<float>(rect.bottom - rect.top) / (yMax - yMin);
}

// World y = 0 lands on the vertical middle of the plot, so yMin and yMax must lie symmetrically
// about 0 to fill it. With a plot from row 19 to 139 and 2.5 px a dB, the middle is 79 and +10 dB
// comes out at row 54.
void QVGraph::UseWorldTransform(CanvasHandle canvas) const
{
    ResetTransform(canvas);
    PrependTranslate(canvas, static_cast<float>(rect.left), static_cast<float>(rect.top + rect.bottom) * 0.5f);
    PrependScale(canvas, ScaleX(), ScaleY());
    PrependTranslate(canvas, -xMin, 0.0f);
    SetClipRect(canvas, {xMin, yMin, xMax - xMin, yMax - yMin});
}

// The line's points go through the world transform here and are stroked
// with no transform, so that the pen keeps its width in pixels.
void QVGraph::StrokeInDevicePixels(CanvasHandle canvas, const GraphDataSet& set)
{
    const float scaleX = ScaleX();
    const float scaleY = ScaleY();
    const float centreY = static_cast<float>(rect.top + rect.bottom) * 0.5f;
    // The shared scratch array is overwritten by every stroke; CreateDataSet has made it at least
    // as long as any set's capacity.
    PointF* device = devicePoints_.get();
    for (std::int32_t i = 0; i < set.count; ++i) {
        device[i].x = static_cast<float>(rect.left) + (set.points[static_cast<std::size_t>(i)].x - xMin) * scaleX;
        device[i].y = centreY + set.points[static_cast<std::size_t>(i)].y * scaleY;
    }
    ResetTransform(canvas);
    // The clip is given again in pixels, as the one for the fill was in world units.
    SetClipRect(canvas, {static_cast<float>(rect.left), static_cast<float>(rect.top),
                         static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top)});
    StrokePolyline(canvas, set.pen, device, set.count);
}

// The caller owns the result and must place it in a slot itself. Set flags before loading data,
// because SetCurveData picks the closing points by them.
GraphDataSet* QVGraph::CreateDataSet(std::int32_t count, const char* name)
{
    auto* set = new GraphDataSet;
    const std::int32_t total = count + 3;
    set->points = std::make_unique<PointF[]>(static_cast<std::size_t>(total));
    set->count = count;
    set->pointTotal = total;
    set->capacity = count;
    set->name = name != nullptr ? name : kUnnamed;
    set->nameLength = static_cast<std::int32_t>(set->name.size()) + 1;
    set->pen = NewCanvasPen(set->penColor, kOutlineWidthPx);
    set->brush = NewCanvasBrush(set->brushColor);
    set->graph = this;
    // The scratch array only grows, and its old contents need no copying.
    if (count > devicePointCapacity_) {
        devicePoints_ = std::make_unique<PointF[]>(static_cast<std::size_t>(count));
        devicePointCapacity_ = count;
    }
    return set;
}

void QVGraph::SetCurveData(GraphDataSet* set, std::int32_t n, const double* x, const double* y)
{
    // A count outside 1..capacity leaves the old line in place, so an empty result does not blank
    // a curve.
    if (n < 1 || n > set->capacity)
        return;
    set->count = n;
    set->pointTotal = n + 3;
    PointF* points = set->points.get();
    if (x != nullptr) {
        for (std::int32_t i = 0; i < n; ++i)
            points[i].x = static_cast<float>(x[i]);
        // The closing points run from below the last point to below the first and back to the
        // first point. For x from 1.3 to 4.3 they have x = 4.3, 1.3, 1.3.
        points[n].x = static_cast<float>(x[n - 1]);
        points[n + 1].x = static_cast<float>(x[0]);
        points[n + 2].x = static_cast<float>(x[0]);
    }
    if (y != nullptr) {
        for (std::int32_t i = 0; i < n; ++i)
            points[i].y = static_cast<float>(y[i]);
        // When both fill bits are set, the bottom one decides.
        if ((set->flags & GraphDataSet::kFillToBottom) != 0) {
            points[n].y = set->graph->yMin;
            points[n + 1].y = set->graph->yMin;
            points[n + 2].y = static_cast<float>(y[0]);
        } else {
            points[n].y = 0.0f;
            points[n + 1].y = 0.0f;
            points[n + 2].y = (set->flags & GraphDataSet::kFillToZero) != 0 ? static_cast<float>(y[0]) : 0.0f;
        }
    }
}

void QVGraph::SetClosingY(GraphDataSet* set, float first, float second, float third)
{
    if (set == nullptr || set->count < 1)
        return;
    PointF* closing = set->points.get() + set->count;
    closing[0].y = first;
    closing[1].y = second;
    closing[2].y = third;
}

// Slots are not cleared here: one that still points to the set must not be drawn afterwards.
void QVGraph::FreeDataSet(GraphDataSet* set)
{
    if (set == nullptr)
        return;
    DeleteCanvasPen(set->pen);
    DeleteCanvasBrush(set->brush);
    delete set;
}

}  // namespace velmora
