#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "display/graph/qv_graph.h"
#include "widgets/platform/headless/test_driver.h"
#include "widgets/platform/window.h"

namespace velmora::testing {
namespace {

using namespace platform;

// The display's geometry: a 490 x 160 surface, the graph's outer and plot
// rectangles, 22 Hz .. 22 kHz by -24 .. +24 dB.
constexpr Rect kOuter{18, 17, 466, 141};
constexpr Rect kPlot{20, 19, 464, 139};
constexpr std::uint32_t kPaper = 0xFFFFFFFF;
constexpr std::uint32_t kFrame = 0xFF203040;
constexpr Argb kPen = 0xFF0000FF;
constexpr Argb kBrush = 0xFF00FF00;

class GraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        headless::Reset();
        token = StartCanvasSystem();
        target.CreateBlank(nullptr, 490, 160);
        Fill({0, 0, 490, 160}, MakeColorRef(255, 255, 255));
        Fill({18, 17, 466, 141}, MakeColorRef(0x20, 0x30, 0x40));
        Fill(kPlot, MakeColorRef(255, 255, 255));
        graph = std::make_unique<QVGraph>(kOuter, kPlot, target.surface(), 22.0f, 22000.0f, -24.0f, 24.0f);
    }

    void TearDown() override
    {
        for (GraphDataSet* set : graph->sets)
            QVGraph::FreeDataSet(set);
        graph.reset();
        target.Release();
        StopCanvasSystem(token);
        headless::Reset();
    }

    void Fill(const Rect& rect, ColorRef color)
    {
        BrushHandle brush = NewSolidBrush(color);
        FillWithBrush(target.surface(), rect, brush);
        Delete(brush);
    }

    // A flat line at levelDb across the whole axis in slot 0. Its pen is
    // 1.5 pixels wide: a line at kLineDb (row 49, pixel centres on whole
    // coordinates as GDI+ has them) covers that row whole.
    GraphDataSet* FlatLine(double levelDb, std::int32_t flags)
    {
        GraphDataSet* set = graph->CreateDataSet(2, "line");
        set->flags = flags;
        set->penColor = kPen;
        set->brushColor = kBrush;
        set->penWidth = 0.1f;
        set->ApplyStyle();
        const double x[2] = {std::log10(22.0), std::log10(22000.0)};
        const double y[2] = {levelDb, levelDb};
        graph->SetCurveData(set, 2, x, y);
        graph->sets[0] = set;
        return set;
    }

    std::uint32_t Pixel(std::int32_t x, std::int32_t y) { return headless::SurfacePixels(target.surface()).At(x, y); }

    // The device row of a level: 0 dB is the plot's centre, 2.5 rows a dB.
    static std::int32_t RowOf(double levelDb) { return static_cast<std::int32_t>(79.0 - levelDb * 2.5); }
    static constexpr double kLineDb = 12.0;

    // Pen ink summed down column x (or along row y): the line's width in
    // pixels across that cut. Blue pen on white paper: the red channel falls
    // with the coverage.
    double InkAcross(std::int32_t x, std::int32_t y)
    {
        double ink = 0.0;
        for (std::int32_t i = 0; i < (x >= 0 ? 160 : 490); ++i) {
            const std::uint32_t pixel = x >= 0 ? Pixel(x, i) : Pixel(i, y);
            if (x >= 0 ? !Contains(kPlot, {x, i}) : !Contains(kPlot, {i, y}))
                continue;
            ink += (255.0 - static_cast<double>((pixel >> 16) & 0xFF)) / 255.0;
        }
        return ink;
    }

    std::uintptr_t token = 0;
    MemorySurface target;
    std::unique_ptr<QVGraph> graph;
};

TEST_F(GraphTest, StoresItsRangesAndKind)
{
    EXPECT_FLOAT_EQ(graph->xMin, static_cast<float>(std::log10(22.0)));
    EXPECT_FLOAT_EQ(graph->xMax, static_cast<float>(std::log10(22000.0)));
    EXPECT_EQ(graph->GetKind(), 6);
    EXPECT_EQ(graph->GetState(), 1);
    EXPECT_TRUE(graph->HitTest(20, 19));
    EXPECT_FALSE(graph->HitTest(464, 100));
}

TEST_F(GraphTest, FlagsChooseOutlineAndFill)
{
    struct Case {
        std::int32_t flags;
        std::uint32_t onLine;  // 0: the fill's own edge runs there, not read
        std::uint32_t belowLineAboveZero;
        std::uint32_t belowZero;
    };
    const Case cases[] = {
        {1, kPen, kPaper, kPaper},
        {2, 0, kBrush, kPaper},
        {5, kPen, kBrush, kBrush},
        {4, 0, kBrush, kBrush},
    };
    for (const Case& c : cases) {
        FlatLine(kLineDb, c.flags);
        graph->Draw(0);
        if (c.onLine != 0) {
            EXPECT_EQ(Pixel(240, RowOf(kLineDb)), c.onLine) << c.flags;
        }
        EXPECT_EQ(Pixel(240, RowOf(6.0)), c.belowLineAboveZero) << c.flags;
        EXPECT_EQ(Pixel(240, RowOf(-12.0)), c.belowZero) << c.flags;
        EXPECT_EQ(Pixel(240, RowOf(18.0)), kPaper) << c.flags;
        QVGraph::FreeDataSet(graph->sets[0]);
        graph->sets[0] = nullptr;
    }
}

TEST_F(GraphTest, ClosingPointsFollowTheFlags)
{
    GraphDataSet* set = graph->CreateDataSet(3, nullptr);
    EXPECT_EQ(set->name, "UNNAMED_SET");
    EXPECT_EQ(set->nameLength, 12);
    EXPECT_EQ(set->pointTotal, 6);
    const double x[3] = {1.5, 2.5, 4.0};
    const double y[3] = {3.0, -2.0, 5.0};
    struct Case {
        std::int32_t flags;
        float closing[3];
    };
    for (const Case& c : {Case{1, {0, 0, 0}}, Case{2, {0, 0, 3}}, Case{4, {-24, -24, 3}}, Case{6, {-24, -24, 3}}}) {
        set->flags = c.flags;
        graph->SetCurveData(set, 3, x, y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(set->points[static_cast<std::size_t>(3 + i)].y, c.closing[i]) << c.flags << " " << i;
    }
    EXPECT_EQ(set->points[3].x, 4.0f);
    EXPECT_EQ(set->points[4].x, 1.5f);
    EXPECT_EQ(set->points[5].x, 1.5f);
    QVGraph::FreeDataSet(set);
}

TEST_F(GraphTest, NullArraysLeaveTheirCoordinateAlone)
{
    GraphDataSet* set = graph->CreateDataSet(3, "partial");
    set->flags = 2;
    const double x[3] = {1.5, 2.5, 4.0};
    const double y[3] = {3.0, -2.0, 5.0};
    graph->SetCurveData(set, 3, x, y);
    const double newY[3] = {7.0, 8.0, 9.0};
    graph->SetCurveData(set, 3, nullptr, newY);
    EXPECT_EQ(set->points[1].x, 2.5f);
    EXPECT_EQ(set->points[1].y, 8.0f);
    EXPECT_EQ(set->points[5].y, 7.0f);
    const double newX[2] = {2.0, 3.0};
    graph->SetCurveData(set, 2, newX, nullptr);
    EXPECT_EQ(set->count, 2);
    EXPECT_EQ(set->pointTotal, 5);
    EXPECT_EQ(set->points[0].x, 2.0f);
    EXPECT_EQ(set->points[0].y, 7.0f);
    EXPECT_EQ(set->points[2].x, 3.0f);
    EXPECT_EQ(set->points[2].y, 9.0f);  // y untouched: the old third point
    QVGraph::FreeDataSet(set);
}

TEST_F(GraphTest, HiddenSetIsNotDrawnButKeepsItsPoints)
{
    GraphDataSet* set = FlatLine(kLineDb, 5);
    set->visible = 0;
    graph->Draw(0);
    EXPECT_EQ(Pixel(240, RowOf(kLineDb)), kPaper);
    EXPECT_EQ(Pixel(240, RowOf(-12.0)), kPaper);
    EXPECT_EQ(set->points[0].y, static_cast<float>(kLineDb));
    set->visible = 1;
    graph->Draw(0);
    EXPECT_EQ(Pixel(240, RowOf(kLineDb)), kPen);
}

// At the display's transform (148 px a decade, 2.5 px a dB) every outline is
// kOutlineWidthPx wide, flat, steep or diagonal, whatever penWidth says.
// Anti-aliased coverage sums to the width within 0.15 px (the ends and the
// rasteriser's coverage rounding).
TEST_F(GraphTest, OutlinesKeepTheirWidthInPixels)
{
    struct Case {
        const char* name;
        double dbPerDecade;  // the line's slope in world units
        bool cutAlongRow;
        double expectedPx;   // the pen's width across the cut
    };
    const double diagonal = 148.0 / 2.5;  // one pixel up for one pixel across
    const Case cases[] = {{"flat", 0.0, false, 1.5},
                          {"diagonal", diagonal, false, 1.5 * std::sqrt(2.0)},
                          {"steep", 20.0 * diagonal, true, 1.5 * std::hypot(1.0, 1.0 / 20.0)}};
    for (const Case& c : cases) {
        GraphDataSet* set = graph->CreateDataSet(2, c.name);
        set->flags = 1;
        set->penColor = kPen;
        set->penWidth = 0.1f;
        set->ApplyStyle();
        // Through the plot's centre, running past its edges.
        const double middle = 0.5 * (graph->xMin + graph->xMax);
        const double halfSpan = c.dbPerDecade == 0.0 ? 2.0 : 30.0 / c.dbPerDecade;
        const double x[2] = {middle - halfSpan, middle + halfSpan};
        const double y[2] = {c.dbPerDecade == 0.0 ? 0.3 : -30.0, c.dbPerDecade == 0.0 ? 0.3 : 30.0};
        graph->SetCurveData(set, 2, x, y);
        graph->sets[1] = set;
        graph->Draw(0);
        const double ink = c.cutAlongRow ? InkAcross(-1, 79) : InkAcross(242, 0);
        EXPECT_NEAR(ink, c.expectedPx, 0.15) << c.name;
        graph->sets[1] = nullptr;
        QVGraph::FreeDataSet(set);
    }
}

TEST_F(GraphTest, LinesAreCutAtThePlotAndTheFrameIsRestored)
{
    GraphDataSet* set = graph->CreateDataSet(2, "steep");
    set->flags = 1;
    set->penColor = kPen;
    set->penWidth = 2.0f;
    set->ApplyStyle();
    const double x[2] = {1.0, 5.0};
    const double y[2] = {-40.0, 40.0};
    graph->SetCurveData(set, 2, x, y);
    graph->sets[2] = set;
    graph->Draw(0);
    const headless::Image picture = headless::SurfacePixels(target.surface());
    int inked = 0;
    for (std::int32_t py = 0; py < 160; ++py) {
        for (std::int32_t px = 0; px < 490; ++px) {
            const bool inPlot = Contains(kPlot, {px, py});
            const bool inFrame = Contains(kOuter, {px, py}) && !inPlot;
            if (inFrame) {
                EXPECT_EQ(picture.At(px, py), kFrame) << px << "," << py;
            } else if (!inPlot) {
                EXPECT_EQ(picture.At(px, py), kPaper) << px << "," << py;
            }
            inked += inPlot && picture.At(px, py) != kPaper ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 200);
    // A second draw erases the first picture before drawing.
    set->visible = 0;
    graph->Draw(0);
    EXPECT_EQ(Pixel(240, 79), kPaper);
}

}  // namespace
}  // namespace velmora::testing
