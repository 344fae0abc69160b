#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "display/graph/qv_object.h"
#include "widgets/memory_surface.h"
#include "widgets/platform/window.h"

namespace velmora {

class QVGraph;

// Outlines are stroked this many device pixels wide whatever the transform.
// A pen in world units would follow the display's transform (148 px a decade
// across, 2.5 px a dB up) and come out a quarter pixel or many pixels wide
// depending on the slope and the backend.
inline constexpr float kOutlineWidthPx = 1.5f;

// One polyline of a graph in world coordinates (x = log10 Hz, y = dB) with
// its pen, brush, visibility and fill mode. points has room for the line and
// the three points that close the fill polygon.
struct GraphDataSet {
    // flags: bit 0 draws the outline; bits 1 and 2 fill, bit 1 down to
    // y = 0, bit 2 down to the graph's yMin.
    static constexpr std::int32_t kOutline = 1;
    static constexpr std::int32_t kFillToZero = 2;
    static constexpr std::int32_t kFillToBottom = 4;

    GraphDataSet() = default;
    GraphDataSet(const GraphDataSet&) = delete;
    GraphDataSet& operator=(const GraphDataSet&) = delete;

    // Hands penColor and brushColor to the pen and the brush; the pen keeps
    // kOutlineWidthPx, penWidth is the owner's record only.
    void ApplyStyle();

    std::unique_ptr<platform::PointF[]> points;
    std::int32_t count = 0;
    std::int32_t pointTotal = 0;
    platform::Argb penColor = 0;
    platform::Argb brushColor = 0x00969696;
    float penWidth = 0.0f;
    std::int32_t visible = 1;
    std::int32_t flags = 0;
    std::string name;
    platform::CanvasPenHandle pen = nullptr;
    platform::CanvasBrushHandle brush = nullptr;
    std::int32_t nameLength = 0;
    QVGraph* graph = nullptr;
    // The count the set was created with: SetCurveData never writes more.
    std::int32_t capacity = 0;
};

// A retained-mode graph over a rectangle of a drawing surface: Draw restores
// the background under outerRect from the snapshot taken at construction,
// then fills and strokes the visible data sets of the four slots in order,
// anti-aliased and clipped to the plot. The base rect is the plot rectangle.
class QVGraph final : public QVObject {
public:
    static constexpr std::int32_t kSlots = 4;
    static constexpr std::int32_t kKind = 6;

    // xLow/xHigh in Hz (stored as their log10), yLow/yHigh in world units.
    // The snapshot takes the target's format: a surface compatible with the
    // bare screen would hold a monochrome bitmap.
    QVGraph(const platform::Rect& outerRect, const platform::Rect& plotRect, platform::SurfaceHandle targetSurface,
            float xLow, float xHigh, float yLow, float yHigh);
    ~QVGraph() override;

    // Does not repaint any window.
    void Draw(std::int32_t n) override;

    // Points zeroed, visible, pen and brush made; flags are the owner's.
    GraphDataSet* CreateDataSet(std::int32_t count, const char* name);
    // n points (at most the created count); either array may be null, and
    // the closing points follow the flags as they are now.
    void SetCurveData(GraphDataSet* set, std::int32_t n, const double* x, const double* y);
    // The y values of the three points that close the fill polygon, for an
    // owner that changes a set's fill mode without new data.
    static void SetClosingY(GraphDataSet* set, float first, float second, float third);
    static void FreeDataSet(GraphDataSet* set);

    GraphDataSet* sets[kSlots] = {nullptr, nullptr, nullptr, nullptr};
    float yMin = 0.0f;
    float yMax = 0.0f;
    platform::SurfaceHandle targetSurface = nullptr;
    MemorySurface snapshotSurface;
    platform::Rect outerRect{0, 0, 0, 0};
    float xMin = 0.0f;
    float xMax = 0.0f;

private:
    float ScaleX() const;
    float ScaleY() const;
    void UseWorldTransform(platform::CanvasHandle canvas) const;
    void StrokeInDevicePixels(platform::CanvasHandle canvas, const GraphDataSet& set);

    // Room for the longest line of any set made here, in device pixels.
    std::unique_ptr<platform::PointF[]> devicePoints_;
    std::int32_t devicePointCapacity_ = 0;
};

}  // namespace velmora
