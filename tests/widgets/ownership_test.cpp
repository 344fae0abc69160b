/*
 * Counts the living platform objects before and after a block that makes, uses and destroys the
 * widgets and a graph. A leak then shows up as a difference in the kind of object that was left
 * behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "display/graph/qv_graph.h"
#include "tests/widgets/headless_widget_test.h"
#include "widgets/buttons.h"
#include "widgets/list_box.h"
#include "widgets/multi_state_wnd.h"
#include "widgets/sliders.h"
#include "widgets/text_line_fx.h"

namespace velmora::testing {
namespace {

using namespace platform;

class OwnershipTest : public HeadlessWidgetTest {};

// Compares with an earlier count and not with zero, because the fixture's parent window and its
// class are alive throughout.
void ExpectSameObjects(const headless::ObjectCounts& before, const headless::ObjectCounts& after)
{
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_EQ(after.classes, before.classes);
    EXPECT_EQ(after.surfaces, before.surfaces);
    EXPECT_EQ(after.bitmaps, before.bitmaps);
    EXPECT_EQ(after.brushes, before.brushes);
    EXPECT_EQ(after.pens, before.pens);
    EXPECT_EQ(after.fonts, before.fonts);
    EXPECT_EQ(after.canvases, before.canvases);
    EXPECT_EQ(after.canvasPens, before.canvasPens);
    EXPECT_EQ(after.canvasBrushes, before.canvasBrushes);
    EXPECT_EQ(after.pictures, before.pictures);
}

// Every widget, used a little and destroyed, leaves no window, class or
// drawing object behind.
TEST_F(OwnershipTest, EveryWidgetFreesWhatItMade)
{
    const headless::ObjectCounts before = headless::LiveObjects();
    {
        // The widgets live in a block of their own, so that their destructors have run before the
        // second count.
        BtnWnd flat(2, 121, parent->window, 0, 0);
        ChkWnd link(2, 124, parent->window, 30, 0);
        link.SetCheck(1);
        MultiStateWnd channel(108, parent->window, 60, 0, 83, 22);
        channel.SetState(3);
        SliderPngFx band(0, parent->window, {31, 185, 46, 334}, {6, 14, 9, 132}, -18.0f, 18.0f);
        band.SetValue(7.0f);
        SliderFx gain(parent->window, {0, 4, 10, 93}, -12.0f, 12.0f);
        gain.SetValue(-3.0f);
        QVListBox list(300, 100, 12, parent->window, 70);
        list.SetVScroll(true);
        list.ShowPopup(true);
        TextLineFx line(0xFF7878FF, parent->window, {100, 30, 140, 40}, 1);
        std::snprintf(line.fontName, sizeof line.fontName, "%s", "Arial");
        line.fontSize = 8;
        line.SetText(1, "%.1f", 3.5);

        // Declared before the graph, so it is destroyed after it and the surface given to the
        // graph stays valid for the graph's whole life.
        MemorySurface target;
        target.CreateBlank(parent->window, 200, 100);
        QVGraph graph({0, 0, 200, 100}, {2, 2, 198, 98}, target.surface(), 22.0f, 22000.0f, -24.0f, 24.0f);
        GraphDataSet* set = graph.CreateDataSet(10, "set");
        set->flags = 3;
        graph.sets[0] = set;
        graph.Draw(0);
        // The test frees the set itself, so the slot is emptied first and the graph is not left
        // with a pointer to freed memory.
        graph.sets[0] = nullptr;
        QVGraph::FreeDataSet(set);
        headless::Pump();
    }
    // Handles whatever the destructors left in the queue before counting.
    headless::Pump();
    ExpectSameObjects(before, headless::LiveObjects());
}

}  // namespace
}  // namespace velmora::testing
